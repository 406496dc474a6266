#include "platform/kit/fonts.h"

#include <QFontInfo>

#include <map>
#include <tuple>

namespace tangxi::kit {
namespace {

// Installed by scripts/deps.sh: fonts-wqy-microhei, fonts-wqy-zenhei,
// fonts-arphic-uming.
constexpr char kSans[] = "WenQuanYi Micro Hei";
constexpr char kHeavy[] = "WenQuanYi Zen Hei";
constexpr char kSerif[] = "AR PL UMing CN";

using Key = std::tuple<std::string, int, bool, bool>;

QFont Build(const FontData& data) {
  FaceMapping face = MapFace(data.face);
  QFont font(face.family);
  font.setPixelSize(data.pixelSize > 0 ? data.pixelSize : 12);
  font.setWeight(data.bold ? face.boldWeight : face.weight);
  font.setUnderline(data.underline);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  // Resolving now keeps the face look-up out of the first paint.
  (void)QFontInfo(font).family();
  return font;
}

}  // namespace

FaceMapping MapFace(std::string_view stored) {
  if (stored == "微软雅黑" || stored == "Microsoft YaHei")
    return {kSans};
  // No light CJK weight is installed. The one light face of the window data
  // is always set bold, and a light face made bold comes out at about the
  // regular weight, which is what it gets here.
  if (stored == "微软雅黑 Light" || stored == "Microsoft YaHei Light") {
    return {kSans, QFont::Normal, QFont::Normal};
  }
  if (stored == "宋体" || stored == "SimSun" || stored == "新宋体")
    return {kSerif};
  // A heavy display face: the broad Zen Hei made bold at every weight.
  if (stored == "方正粗黑宋简体")
    return {kHeavy, QFont::Bold, QFont::Black};
  return {kSans};
}

const QFont& ResolveFont(const FontData& data) {
  static std::map<Key, QFont> cache;
  Key key{data.face, data.pixelSize, data.bold, data.underline};
  auto it = cache.find(key);
  if (it == cache.end())
    it = cache.emplace(key, Build(data)).first;
  return it->second;
}

const QFont& DefaultFont() {
  static const FontData data{"微软雅黑", 12, false, false};
  return ResolveFont(data);
}

const QFont& ClassicFont() {
  static const FontData data{"宋体", 12, false, false};
  return ResolveFont(data);
}

}  // namespace tangxi::kit
