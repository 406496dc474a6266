/*
 * Converts between GBK bytes and QString through UTF-16; QChar and char16_t both hold one UTF-16
 * code unit, so buffers are reinterpreted, not converted twice.
 */
#include "platform/kit/text.h"

#include "platform/win32/gbk.h"

namespace tangxi::kit {

QString FromGbk(const Text& text) {
  std::u16string u16 = GbkToUtf16(text);
  return QString(reinterpret_cast<const QChar*>(u16.data()), static_cast<qsizetype>(u16.size()));
}

Text ToGbk(const QString& text) {
  return Utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size())));
}

}  // namespace tangxi::kit
