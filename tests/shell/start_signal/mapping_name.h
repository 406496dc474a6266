// The POSIX name of the start signal's shared memory: "/" and the GBK
// full-width form of Movra-TK, written out byte by byte so that the test does
// not lean on the program's own conversion.
#pragma once

#include <string>

inline std::string StartSignalMappingName() {
  std::string name = "/";
  for (char c : std::string("Movra-TK")) {
    name += static_cast<char>(0xA3);
    name += static_cast<char>(0x80 + c);
  }
  return name;
}
