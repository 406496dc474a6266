#include "platform/kit/pictures.h"

#include <QByteArray>

namespace tangxi::kit {

std::shared_ptr<const QImage> DecodePicture(std::span<const std::uint8_t> bytes) {
  QImage image = QImage::fromData(QByteArray::fromRawData(
      reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  if (image.isNull())
    return nullptr;
  return std::make_shared<const QImage>(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

bool ProbePicture(std::span<const std::uint8_t> bytes, std::string* why) {
  if (DecodePicture(bytes) == nullptr) {
    *why = "not a PNG, JPEG or ICO picture";
    return false;
  }
  return true;
}

}  // namespace tangxi::kit
