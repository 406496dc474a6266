/*
 * Resolves GBK names to the program's embedded PNG files and returns each one as a ByteSet over
 * the embedded bytes. Portrait looks in kPortraits and, on a miss, goes through kPortraitAliases
 * to a name that is there. ItemIcon looks only in kItemIcons, and the two fixed pictures go
 * straight to their paths. Every lookup ends in Embedded, and an unknown name or a missing file
 * ends the run through FatalRuntimeError with a UTF-8 message. The tables are constant, so nothing
 * is cached or shared between calls.
 */
#include "catalogue/picture_constants.h"

#include <string>

#include "platform/runtime/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/win32/gbk.h"

namespace tangxi {
namespace {

// Names must be unique: Find returns the first exact match, so a later duplicate could never be
// reached. A path is checked only when its picture is asked for, not at start-up.
constexpr PictureConstantEntry kPortraits[] = {
    {"皮城女警", "pictures/constants/portrait_01.png"},
    {"日女", "pictures/constants/portrait_02.png"},
    {"波比", "pictures/constants/portrait_03.png"},
    {"卡牌大师", "pictures/constants/portrait_04.png"},
    {"佐伊", "pictures/constants/portrait_05.png"},
    {"狐狸", "pictures/constants/portrait_06.png"},
    {"安妮", "pictures/constants/portrait_07.png"},
    {"辛德拉", "pictures/constants/portrait_08.png"},
    {"锐雯", "pictures/constants/portrait_09.png"},
    {"维克托", "pictures/constants/portrait_10.png"},
    {"风女", "pictures/constants/portrait_11.png"},
    {"刀妹", "pictures/constants/portrait_12.png"},
    {"艾克", "pictures/constants/portrait_13.png"},
    {"薇恩", "pictures/constants/portrait_14.png"},
    {"机器人", "pictures/constants/portrait_15.png"},
    {"卢锡安", "pictures/constants/portrait_16.png"},
    {"剑姬", "pictures/constants/portrait_17.png"},
    {"铁男", "pictures/constants/portrait_18.png"},
    {"泰坦", "pictures/constants/portrait_19.png"},
    {"巴德", "pictures/constants/portrait_20.png"},
    {"烬", "pictures/constants/portrait_21.png"},
    {"提莫", "pictures/constants/portrait_22.png"},
    {"兰博", "pictures/constants/portrait_23.png"},
    {"船长", "pictures/constants/portrait_24.png"},
    {"梦魇", "pictures/constants/portrait_25.png"},
    {"卡尔玛", "pictures/constants/portrait_26.png"},
    {"纳尔", "pictures/constants/portrait_27.png"},
    {"猴子", "pictures/constants/portrait_28.png"},
    {"璐璐", "pictures/constants/portrait_29.png"},
    {"锤石", "pictures/constants/portrait_30.png"},
    {"石头人", "pictures/constants/portrait_31.png"},
    {"伊泽瑞尔", "pictures/constants/portrait_32.png"},
    {"皮城执法官", "pictures/constants/portrait_33.png"},
    {"金克丝", "pictures/constants/portrait_34.png"},
    {"索拉卡", "pictures/constants/portrait_35.png"},
    {"龙王", "pictures/constants/portrait_36.png"},
    {"寒冰", "pictures/constants/portrait_37.png"},
    {"炸弹人", "pictures/constants/portrait_38.png"},
    {"慎", "pictures/constants/portrait_39.png"},
    {"亚索", "pictures/constants/portrait_40.png"},
    {"劫", "pictures/constants/portrait_41.png"},
    {"剑圣", "pictures/constants/portrait_42.png"},
    {"小鱼人", "pictures/constants/portrait_43.png"},
    {"俄洛伊", "pictures/constants/portrait_44.png"},
    {"大嘴", "pictures/constants/portrait_45.png"},
    {"蛇女", "pictures/constants/portrait_46.png"},
    {"厄加特", "pictures/constants/portrait_47.png"},
    {"泽拉斯", "pictures/constants/portrait_48.png"},
    {"洛", "pictures/constants/portrait_49.png"},
    {"赵信", "pictures/constants/portrait_50.png"},
    {"诺手", "pictures/constants/portrait_51.png"},
    {"杰斯", "pictures/constants/portrait_52.png"},
    {"皇子", "pictures/constants/portrait_53.png"},
    {"妮寇", "pictures/constants/portrait_54.png"},
    {"逆羽", "pictures/constants/portrait_55.png"},
    {"男枪", "pictures/constants/portrait_56.png"},
};

// Hover texts that name a champion otherwise than its portrait does.
struct PortraitAlias {
  // The name a hover text uses, matched byte for byte like every name here.
  const char* text;
  // Must be a name in kPortraits itself: the target is looked up there once and never goes through
  // the aliases again.
  const char* portrait;
};

// Several texts may share one portrait, as 伊泽 and EZ do. A text that is already in kPortraits
// never reaches this table, since the direct match is tried first.
constexpr PortraitAlias kPortraitAliases[] = {
    {"卡牌", "卡牌大师"}, {"瑞雯", "锐雯"},   {"魔腾", "梦魇"},
    {"伊泽", "伊泽瑞尔"}, {"EZ", "伊泽瑞尔"}, {"蛇女人", "蛇女"},
};

// The icons are the item chart's own cell pictures, stored once.
constexpr PictureConstantEntry kItemIcons[] = {
    {"拳套", "pictures/items/component_1.png"},
    {"暴风大剑", "pictures/items/component_2.png"},
    {"反曲之弓", "pictures/items/component_3.png"},
    {"无用大棒", "pictures/items/component_4.png"},
    {"女神之泪", "pictures/items/component_5.png"},
    {"巨人腰带", "pictures/items/component_6.png"},
    {"锁子甲", "pictures/items/component_7.png"},
    {"负极斗篷", "pictures/items/component_8.png"},
    {"金铲铲", "pictures/items/component_9.png"},
    {"窃贼手套", "pictures/items/combined_1_1.png"},
    {"无尽之刃", "pictures/items/combined_1_2.png"},
    {"最后的轻语", "pictures/items/combined_1_3.png"},
    {"伏击之爪", "pictures/items/combined_1_6.png"},
    {"静止法衣", "pictures/items/combined_1_7.png"},
    {"水银", "pictures/items/combined_1_8.png"},
    {"巨人杀手", "pictures/items/combined_2_3.png"},
    {"朔极之矛", "pictures/items/combined_2_5.png"},
    {"守护天使", "pictures/items/combined_2_7.png"},
    {"破败王者之刃", "pictures/items/combined_2_9.png"},
    {"疾射火炮", "pictures/items/combined_3_3.png"},
    {"鬼索的狂暴之刃", "pictures/items/combined_3_4.png"},
    {"泰坦的坚决", "pictures/items/combined_3_7.png"},
    {"卢安娜的飓风", "pictures/items/combined_3_8.png"},
    {"灭世者的死亡之帽", "pictures/items/combined_4_4.png"},
    {"莫雷洛秘典", "pictures/items/combined_4_6.png"},
    {"钢铁烈阳之匣", "pictures/items/combined_4_7.png"},
    {"离子火花", "pictures/items/combined_4_8.png"},
    {"蓝霸符", "pictures/items/combined_5_5.png"},
    {"冰霜之心", "pictures/items/combined_5_7.png"},
    {"能量圣杯", "pictures/items/combined_5_8.png"},
    {"狂徒铠甲", "pictures/items/combined_6_6.png"},
    {"红霸符", "pictures/items/combined_6_7.png"},
    {"圣盾使的胸甲", "pictures/items/combined_6_9.png"},
    {"棘刺背心", "pictures/items/combined_7_7.png"},
    {"巨龙之爪", "pictures/items/combined_8_8.png"},
};

// An empty lookup result counts as missing, so a zero-byte file would also end the run. The
// message is built in GBK, because its literal is GBK, and then converted.
ByteSet Embedded(std::string_view path) {
  const auto bytes = FindEmbeddedFile(path);
  if (bytes.empty()) {
    FatalRuntimeError(GbkToUtf8("内置图片 " + std::string(path) + " 不在程序中"));
  }
  return ByteSet::Borrow(bytes);
}

// A linear scan with exact comparison and no case folding or trimming, so EZ and ez differ; it
// takes at most 56 steps for portraits. It returns null when nothing matches.
const PictureConstantEntry* Find(std::span<const PictureConstantEntry> table,
                                 std::string_view name) {
  for (const PictureConstantEntry& entry : table) {
    if (name == entry.name) {
      return &entry;
    }
  }
  return nullptr;
}

// The literals of this file are GBK like every text of the program; the
// error box takes UTF-8.
[[noreturn]] void Unknown(const char* role, std::string_view name) {
  // `role` is one of the GBK literals 英雄头像 or 装备图标, and `name` is the name as it was asked for,
  // not an alias target.
  FatalRuntimeError(GbkToUtf8(std::string("没有名为 ") + std::string(name) + " 的" + role));
}

}  // namespace

// For 卡牌 the direct Find misses, the first alias matches and finds 卡牌大师, so portrait_04.png comes
// back. The loop goes on over the later aliases, but the null test keeps a found entry from being
// replaced. For 锐雯 the direct match wins before any alias is read.
ByteSet Portrait(std::string_view champion) {
  const PictureConstantEntry* entry = Find(kPortraits, champion);
  for (const PortraitAlias& alias : kPortraitAliases) {
    if (entry == nullptr && champion == alias.text) {
      entry = Find(kPortraits, alias.portrait);
    }
  }
  // Also reached when an alias matched but its target is missing from kPortraits; the message then
  // names the text that was asked for.
  if (entry == nullptr) {
    Unknown("英雄头像", champion);
  }
  return Embedded(entry->path);
}

// There are no aliases here, so the name must be spelt as in the item chart: 水银 finds
// combined_1_8.png, and any other spelling is fatal.
ByteSet ItemIcon(std::string_view item) {
  const PictureConstantEntry* entry = Find(kItemIcons, item);
  if (entry == nullptr) {
    Unknown("装备图标", item);
  }
  return Embedded(entry->path);
}

// Fixed paths. Each call does the embedded lookup again, so a missing file is fatal only when the
// picture is asked for.
ByteSet RecipePlus() {
  return Embedded("pictures/constants/recipe_plus.png");
}

ByteSet DefaultPromptIcon() {
  return Embedded("pictures/constants/default_prompt_icon.png");
}

// Spans over the constant arrays, valid for the whole run, in the same order that Find scans.
std::span<const PictureConstantEntry> PortraitTable() {
  return kPortraits;
}

std::span<const PictureConstantEntry> ItemIconTable() {
  return kItemIcons;
}

}  // namespace tangxi
