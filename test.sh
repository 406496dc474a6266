#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every
# test with CTest. An optional argument names the preset: debug (the
# default), release or asan.
set -euo pipefail
cd "$(dirname "$0")"

preset="${1:-debug}"
scripts/deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"
