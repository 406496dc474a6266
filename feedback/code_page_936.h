// GBK texts to and from the UTF-16 the HTTP layer takes and returns, always
// with code page 936 whatever the machine's ANSI code page is.
#pragma once

#include <cstdint>

#include "platform/runtime/types.h"

namespace tangxi {

// The text as UTF-16 little-endian units ending with one zero unit (none when
// `withoutTerminator` is set). The empty text gives the empty byte set.
ByteSet AnsiToWide(const Text& text, bool withoutTerminator = false);

// UTF-16 units (an odd last byte ignored) back to GBK, up to the first zero
// unit; characters GBK cannot hold become "?".
Text WideToAnsi(const ByteSet& wide);

// The address of the text's first byte; the text is not copied.
const char* TextAddress(const Text& text);

// The address of the byte set's first byte; null for the empty byte set.
const std::uint8_t* BytesDataAddress(const ByteSet& bytes);

}  // namespace tangxi
