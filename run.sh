#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it. Without a display
# it says so and runs the program under a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target tangxi

program=build/release/app/tangxi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running Tangxi under a virtual display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$program" "$@"
fi
exec "$program" "$@"
