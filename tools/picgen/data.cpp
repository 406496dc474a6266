/*
 * Static tables of traits, champions, items and lineup pages for the picture generator, with
 * lookups by name. Each table is a function-local static built on first use, so the references and
 * spans handed out stay valid for the life of the program. A name that is not found prints a
 * message to stderr and exits with status 2, so a typo in a table stops generation instead of
 * drawing something wrong. Champion colours come from each champion's position in its table. A
 * page's active traits are counted from its champions plus its emblems. Strip traits come from a
 * fixed list, keyed by window name.
 */
#include "data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace picgen {
namespace {

using enum Trait;

// Breakpoints are listed in ascending order, and ActiveTraits reads front() as the lowest, so
// every list must be non-empty.
const std::vector<TraitInfo>& Traits() {
  static const std::vector<TraitInfo> traits = {
      {Astro, "宇航员", {3}},
      {Battlecast, "战地机甲", {2, 4, 6, 8}},
      {Celestial, "星神", {2, 4, 6}},
      {Chrono, "未来战士", {2, 4, 6, 8}},
      {Cybernetic, "源计划", {3, 6}},
      {DarkStar, "暗星", {2, 4, 6, 8}},
      {MechPilot, "银河机神", {3}},
      {Rebel, "奥德赛", {3, 6, 9}},
      {SpacePirate, "太空海盗", {2, 4}},
      {StarGuardian, "星之守护者", {3, 6, 9}},
      {Void, "虚空", {3}},
      {Paragon, "圣者", {1}},
      {Starship, "星舰", {1}},
      {Blademaster, "剑士", {3, 6, 9}},
      {Blaster, "强袭枪手", {2, 4}},
      {Brawler, "斗士", {2, 4}},
      {Demolitionist, "爆破专家", {2}},
      {Infiltrator, "刺客", {2, 4, 6}},
      {ManaReaver, "破法战士", {2, 4}},
      {Mercenary, "雇佣兵", {1}},
      {Mystic, "秘术师", {2, 4}},
      {Protector, "圣盾使", {2, 4, 6}},
      {Sniper, "狙神", {2, 4}},
      {Sorcerer, "法师", {2, 4, 6, 8}},
      {Vanguard, "重装战士", {2, 4, 6}},
  };
  return traits;
}

// Order matters: ChampionColour derives each colour from the position in this vector. The third
// field runs 1 to 56 in list order, and the last two entries carry 0.
const std::vector<Champion>& ChampionList() {
  static const std::vector<Champion> champions = {
      {"皮城女警", {Chrono, Sniper}, 1},
      {"日女", {Cybernetic, Vanguard}, 2},
      {"波比", {StarGuardian, Vanguard}, 3},
      {"卡牌大师", {Chrono, Sorcerer}, 4},
      {"佐伊", {StarGuardian, Sorcerer}, 5},
      {"狐狸", {StarGuardian, Sorcerer}, 6},
      {"安妮", {MechPilot, Sorcerer}, 7},
      {"辛德拉", {StarGuardian, Sorcerer}, 8},
      {"锐雯", {Chrono, Blademaster}, 9},
      {"维克托", {Battlecast, Sorcerer}, 10},
      {"风女", {StarGuardian, Paragon}, 11},
      {"刀妹", {Cybernetic, ManaReaver, Blademaster}, 12},
      {"艾克", {Cybernetic, Infiltrator}, 13},
      {"薇恩", {Cybernetic, Sniper}, 14},
      {"机器人", {Chrono, Brawler}, 15},
      {"卢锡安", {Cybernetic, Blaster}, 16},
      {"剑姬", {Cybernetic, Blademaster}, 17},
      {"铁男", {DarkStar, Vanguard}, 18},
      {"泰坦", {Astro, Vanguard}, 19},
      {"巴德", {Astro, Mystic}, 20},
      {"烬", {DarkStar, Sniper}, 21},
      {"提莫", {Astro, Sniper}, 22},
      {"兰博", {MechPilot, Demolitionist}, 23},
      {"船长", {SpacePirate, Mercenary, Demolitionist}, 24},
      {"梦魇", {Battlecast, Infiltrator}, 25},
      {"卡尔玛", {DarkStar, Mystic}, 26},
      {"纳尔", {Astro, Brawler}, 27},
      {"猴子", {Chrono, Vanguard}, 28},
      {"璐璐", {Celestial, Mystic}, 29},
      {"锤石", {Chrono, ManaReaver}, 30},
      {"石头人", {Rebel, Brawler}, 31},
      {"伊泽瑞尔", {Chrono, Blaster}, 32},
      {"皮城执法官", {Cybernetic, Brawler}, 33},
      {"金克丝", {Rebel, Blaster}, 34},
      {"索拉卡", {StarGuardian, Mystic}, 35},
      {"龙王", {Rebel, Starship}, 36},
      {"寒冰", {Celestial, Sniper}, 37},
      {"炸弹人", {Rebel, Demolitionist}, 38},
      {"慎", {Chrono, Blademaster}, 39},
      {"亚索", {Rebel, Blademaster}, 40},
      {"劫", {Rebel, Infiltrator}, 41},
      {"剑圣", {Rebel, Blademaster}, 42},
      {"小鱼人", {MechPilot, Infiltrator}, 43},
      {"俄洛伊", {Battlecast, Brawler}, 44},
      {"大嘴", {Battlecast, Blaster}, 45},
      {"蛇女", {Battlecast, Mystic}, 46},
      {"厄加特", {Battlecast, Protector}, 47},
      {"泽拉斯", {DarkStar, Sorcerer}, 48},
      {"洛", {Celestial, Protector}, 49},
      {"赵信", {Celestial, Protector}, 50},
      {"诺手", {SpacePirate, ManaReaver}, 51},
      {"杰斯", {SpacePirate, Vanguard}, 52},
      {"皇子", {DarkStar, Protector}, 53},
      {"妮寇", {StarGuardian, Protector}, 54},
      {"逆羽", {Celestial, Blademaster}, 55},
      {"男枪", {SpacePirate, Blaster}, 56},
      // Named by the never-opened 我不是锤神 page only; no constant.
      {"光辉", {DarkStar, Sorcerer}, 0},
      {"大眼睛", {Void, Sorcerer}, 0},
  };
  return champions;
}

// Maps another spelling found in hover text to the champion name used for the portrait.
struct HoverAlias {
  const char* text;
  const char* portrait;
};

// Each portrait must be an exact ChampionList name, or ChampionNamed exits. For example, "EZ" and
// "伊泽" both resolve to 伊泽瑞尔.
constexpr HoverAlias kHoverAliases[] = {
    {"卡牌", "卡牌大师"}, {"瑞雯", "锐雯"},   {"魔腾", "梦魇"},
    {"伊泽", "伊泽瑞尔"}, {"EZ", "伊泽瑞尔"}, {"蛇女人", "蛇女"},
};

// %.*s prints the view by length, since a string_view need not end in a null. [[noreturn]] lets
// the lookups end without a return statement.
[[noreturn]] void Unknown(const char* what, std::string_view name) {
  std::fprintf(stderr, "picgen: no %s named %.*s\n", what, static_cast<int>(name.size()),
               name.data());
  std::exit(2);
}

// The nine base entries carry 0 and then 1 to 9, in the order of ComponentColour's table. Each
// combined entry carries two of those numbers, lower one first; for example, 暴风大剑 is 2 and 无尽之刃 is
// 1,2.
const std::vector<Item>& ItemList() {
  using enum Corners;
  static const std::vector<Item> items = {
      {"拳套", "拳", 0, 1, 64, Square},           {"暴风大剑", "剑", 0, 2, 64, Rounded},
      {"反曲之弓", "弓", 0, 3, 64, Square},       {"无用大棒", "棒", 0, 4, 64, Rounded},
      {"女神之泪", "泪", 0, 5, 64, Rounded},      {"巨人腰带", "带", 0, 6, 64, Rounded},
      {"锁子甲", "甲", 0, 7, 64, Square},         {"负极斗篷", "篷", 0, 8, 64, Rounded},
      {"金铲铲", "铲", 0, 9, 64, Square},         {"窃贼手套", "窃贼", 1, 1, 64, Square},
      {"无尽之刃", "无尽", 1, 2, 64, Square},     {"最后的轻语", "轻语", 1, 3, 64, Square},
      {"珠光护手", "珠光", 1, 4, 64, Square},     {"正义之手", "正义", 1, 5, 64, Square},
      {"伏击之爪", "伏击", 1, 6, 64, Square},     {"静止法衣", "法衣", 1, 7, 64, Square},
      {"水银", "水银", 1, 8, 64, Square},         {"暗星之心", "暗星", 1, 9, 64, Square},
      {"死亡之刃", "死亡", 2, 2, 64, Square},     {"巨人杀手", "巨杀", 2, 3, 64, Square},
      {"海克斯科技枪", "科技", 2, 4, 64, Square}, {"朔极之矛", "朔极", 2, 5, 64, Square},
      {"基克的先驱", "先驱", 2, 6, 64, Square},   {"守护天使", "天使", 2, 7, 64, Square},
      {"饮血剑", "饮血", 2, 8, 64, Square},       {"破败王者之刃", "破败", 2, 9, 64, Square},
      {"疾射火炮", "火炮", 3, 3, 64, Square},     {"鬼索的狂暴之刃", "鬼索", 3, 4, 64, Square},
      {"斯塔缇克电刃", "电刃", 3, 5, 64, Square}, {"兹若特传送门", "传送", 3, 6, 64, Square},
      {"泰坦的坚决", "坚决", 3, 7, 59, Square},   {"卢安娜的飓风", "飓风", 3, 8, 64, Square},
      {"刺客的利爪", "利爪", 3, 9, 64, Square},   {"灭世者的死亡之帽", "帽子", 4, 4, 64, Square},
      {"卢登的回声", "卢登", 4, 5, 64, Square},   {"莫雷洛秘典", "秘典", 4, 6, 64, Square},
      {"钢铁烈阳之匣", "烈阳", 4, 7, 64, Square}, {"离子火花", "离子", 4, 8, 64, Square},
      {"战地机甲镀板", "镀板", 4, 9, 64, Square}, {"蓝霸符", "蓝霸", 5, 5, 128, Square},
      {"救赎", "救赎", 5, 6, 64, Square},         {"冰霜之心", "冰心", 5, 7, 64, Square},
      {"能量圣杯", "圣杯", 5, 8, 58, Square},     {"星之守护者的挂坠", "挂坠", 5, 9, 64, Square},
      {"狂徒铠甲", "狂徒", 6, 6, 64, Rounded},    {"红霸符", "红霸", 6, 7, 64, Square},
      {"灵风", "灵风", 6, 8, 64, Square},         {"圣盾使的胸甲", "胸甲", 6, 9, 64, Square},
      {"棘刺背心", "棘刺", 7, 7, 59, Square},     {"折剑者", "折剑", 7, 8, 64, Square},
      {"奥德赛勋章", "勋章", 7, 9, 64, Square},   {"巨龙之爪", "龙爪", 8, 8, 64, Square},
      {"星神法球", "法球", 8, 9, 64, Square},     {"自然之力", "自然", 9, 9, 64, Square},
  };
  return items;
}

// A subset of ItemList's names, kept in ItemList's order.
constexpr const char* kItemIconNames[] = {
    "拳套",           "暴风大剑",   "反曲之弓",     "无用大棒",         "女神之泪",
    "巨人腰带",       "锁子甲",     "负极斗篷",     "金铲铲",           "窃贼手套",
    "无尽之刃",       "最后的轻语", "伏击之爪",     "静止法衣",         "水银",
    "巨人杀手",       "朔极之矛",   "守护天使",     "破败王者之刃",     "疾射火炮",
    "鬼索的狂暴之刃", "泰坦的坚决", "卢安娜的飓风", "灭世者的死亡之帽", "莫雷洛秘典",
    "钢铁烈阳之匣",   "离子火花",   "蓝霸符",       "冰霜之心",         "能量圣杯",
    "狂徒铠甲",       "红霸符",     "圣盾使的胸甲", "棘刺背心",         "巨龙之爪",
};

// Every champion name on a page must appear in ChampionList, because ActiveTraits resolves each
// name with ChampionNamed, which exits on an unknown name. The five pages that fill the two pairs
// after the flag, and leave the later fields empty, are exactly the five windows StripTraits
// knows.
const std::vector<LineupPage>& PageList() {
  static const std::vector<LineupPage> pages = {
      {"AstroVanguardWindow",
       "宇航员重装战士",
       {"泰坦", "卡尔玛", "纳尔", "烬", "提莫", "猴子", "璐璐", "锤石"},
       {},
       {708, 512},
       {432, 312},
       true,
       {},
       {},
       {346, 94},
       {296, 76},
       {{0, {"锤石"}, {"巴德"}}, {9, {}, {"泽拉斯"}}},
       {184, 48},
       {200, 56},
       {"守护天使", "无尽之刃", "最后的轻语"}},
      {"GreatDragonWindow",
       "大威天龙",
       {"石头人", "机器人", "伊泽瑞尔", "皮城执法官", "纳尔", "金克丝", "索拉卡", "龙王", "璐璐"},
       {},
       {822, 534},
       {432, 288},
       true,
       {},
       {},
       {227, 138},
       {208, 136},
       {{0, {"石头人"}, {"俄洛伊"}}, {0, {"璐璐"}, {"船长"}}, {9, {}, {"锤石"}}},
       {177, 53},
       {208, 48},
       {"巨人杀手", "巨人杀手", "守护天使"}},
      {"ProjectManaReaverChronoSniperWindow",
       "源计划破法未来狙",
       {"剑姬", "日女", "寒冰", "薇恩", "皮城执法官", "刀妹", "猴子", "艾克", "锤石"},
       {},
       {824, 534},
       {432, 288},
       true,
       {},
       {},
       {164, 49},
       {152, 48},
       {{0, {"猴子"}, {"锤石"}}},
       {182, 52},
       {160, 48},
       {"巨人杀手", "无尽之刃", "最后的轻语"}},
      {"OdysseyBlasterDemolitionistWindow",
       "奥德赛强袭爆破战士",
       {"炸弹人", "机器人", "伊泽瑞尔", "纳尔", "金克丝", "索拉卡", "龙王", "璐璐", "船长"},
       {},
       {701, 509},
       {440, 320},
       true,
       {},
       {},
       {351, 91},
       {320, 88},
       {{0, {"机器人", "炸弹人"}, {"石头人", "猴子"}}, {0, {"璐璐"}, {"锤石"}}},
       {},
       {},
       {}},
      {"OdysseyChronoBlademasterWindow",
       "奥德赛未来六剑士",
       {"慎", "亚索", "劫", "剑圣", "小鱼人", "刀妹", "锐雯"},
       {{"劫", Blademaster}},
       {710, 463},
       {432, 280},
       true,
       {},
       {},
       {165, 100},
       {176, 88},
       {{0, {"小鱼人"}, {"逆羽"}}, {8, {}, {"锤石"}}},
       {186, 51},
       {176, 56},
       {"鬼索的狂暴之刃", "水银", "疾射火炮"}},
      {"BattlecastChronoBlasterWindow",
       "战地未来强袭斗枪",
       {"俄洛伊", "梦魇", "机器人", "大嘴", "蛇女", "伊泽瑞尔", "维克托", "厄加特"},
       {},
       {824, 475},
       {432, 253},
       true,
       {},
       {},
       {176, 40},
       {184, 48},
       {{0, {"厄加特"}, {"金克丝"}}},
       {178, 50},
       {192, 56},
       {"巨人杀手", "红霸符", "卢安娜的飓风"}},
      {"StarGuardianSorcererChronoWindow",
       "星之守护六法未来战士",
       {"波比", "卡牌大师", "佐伊", "狐狸", "辛德拉", "猴子", "维克托", "泽拉斯"},
       {},
       {709, 461},
       {448, 304},
       true,
       {},
       {},
       {210, 96},
       {232, 96},
       {{0, {"猴子"}, {"妮寇"}}, {9, {}, {"风女"}}},
       {180, 47},
       {192, 56},
       {"棘刺背心", "灭世者的死亡之帽", "巨龙之爪"}},
      {"BattlecastMechInfiltratorWindow",
       "银河战地机甲刺",
       {"梦魇", "安妮", "劫", "兰博", "小鱼人", "维克托", "艾克"},
       {},
       {701, 462},
       {456, 304},
       true,
       {},
       {},
       {137, 91},
       {142, 104},
       {{0, {"艾克"}, {"船长"}}, {0, {"梦魇"}, {"炸弹人"}}},
       {183, 45},
       {142, 56},
       {"无尽之刃", "守护天使", "疾射火炮"}},
      {"MechMysticProtectorWindow",
       "机甲秘术圣盾使",
       {"洛", "赵信", "蛇女", "卡尔玛", "索拉卡", "璐璐", "龙王", "厄加特"},
       {{"龙王", Protector}},
       {1085, 583},
       {440, 236},
       true,
       {},
       {},
       {302, 93},
       {288, 88},
       {{0, {"厄加特"}, {"巴德"}}, {9, {}, {"妮寇"}}},
       {192, 62},
       {200, 64},
       {"棘刺背心", "巨龙之爪", "泰坦的坚决"}},
      {"StarGuardianSorcererWindow",
       "星之守护六法师",
       {"卡牌大师", "佐伊", "狐狸", "安妮", "辛德拉", "锐雯", "维克托", "风女"},
       {},
       {822, 478},
       {432, 248},
       true,
       {},
       {},
       {136, 95},
       {200, 88},
       {{0, {"安妮"}, {"妮寇"}}, {9, {}, {"泽拉斯"}}},
       {181, 46},
       {200, 56},
       {"守护天使", "水银", "灭世者的死亡之帽"}},
      {"SorcererDemolitionistInfiltratorWindow",
       "银河魔法爆破刺",
       {"安妮", "蛇女", "兰博", "小鱼人", "维克托", "索拉卡", "艾克", "船长"},
       {},
       {770, 349},
       {432, 198},
       false,
       {},
       {},
       {210, 86},
       {212, 88},
       {{0, {"艾克"}, {"劫"}}, {9, {}, {"炸弹人"}}},
       {175, 47},
       {212, 56},
       {"棘刺背心", "离子火花", "水银"}},
      {"DarkStarVanguardChronoWindow",
       "暗星重装未来战士",
       {"铁男", "寒冰", "卡尔玛", "烬", "猴子", "璐璐", "锤石", "泽拉斯"},
       {},
       {815, 504},
       {432, 268},
       true,
       {},
       {},
       {311, 85},
       {280, 88},
       {{0, {"锤石"}, {"杰斯"}}, {9, {}, {"提莫"}}},
       {185, 49},
       {200, 56},
       {"守护天使", "无尽之刃", "最后的轻语"}},
      {"MysticDarkStarVanguardWindow",
       "四秘术暗星重装战士",
       {"铁男", "巴德", "杰斯", "蛇女", "卡尔玛", "索拉卡", "猴子", "璐璐"},
       {},
       {796, 444},
       {432, 241},
       true,
       {},
       {},
       {231, 89},
       {240, 96},
       {{0, {"猴子"}, {"泰坦"}}, {9, {}, {"锤石"}}},
       {194, 54},
       {200, 50},
       {"巨龙之爪", "守护天使", "离子火花"}},
      {"ProtectorDragonWindow",
       "圣盾龙王",
       {"厄加特", "龙王", "皇子", "赵信", "洛", "寒冰", "妮寇", "索拉卡", "璐璐"},
       {},
       {432, 255},
       {432, 256},
       false,
       {490, 96},
       {432, 88},
       {},
       {},
       {},
       {},
       {},
       {}},
      {"XayahRakanCelestialWindow",
       "霞洛星神剑",
       {"皇子", "剑姬", "逆羽", "洛", "刀妹", "艾克", "慎", "剑圣", "锐雯"},
       {},
       {421, 205},
       {432, 224},
       false,
       {598, 97},
       {432, 72},
       {},
       {},
       {},
       {},
       {},
       {}},
      {"AstroBrawlerBlasterWindow",
       "宇航员斗枪",
       {"伊泽瑞尔", "纳尔", "金克丝", "石头人", "泰坦", "巴德", "索拉卡", "猴子", "龙王"},
       {},
       {420, 199},
       {432, 195},
       false,
       {876, 48},
       {432, 30},
       {},
       {},
       {},
       {},
       {},
       {}},
      {"ProjectSniperWindow",
       "源计划狙神",
       {"薇恩", "刀妹", "艾克", "日女", "剑姬", "寒冰", "皮城执法官", "猴子", "锤石"},
       {},
       {424, 206},
       {432, 199},
       false,
       {631, 47},
       {432, 32},
       {},
       {},
       {},
       {},
       {},
       {}},
      {"ProtectorMysticCelestialWindow",
       "新圣盾秘星神",
       {"赵信", "蛇女", "厄加特", "皇子", "洛", "寒冰", "卡尔玛", "索拉卡", "璐璐"},
       {},
       {419, 195},
       {432, 197},
       false,
       {589, 46},
       {432, 40},
       {},
       {},
       {},
       {},
       {},
       {}},
      {"NotHammerGodWindow",
       "我不是锤神",
       {"波比", "卡牌大师", "佐伊", "光辉", "辛德拉", "大眼睛", "猴子", "泽拉斯"},
       {},
       {709, 461},
       {432, 280},
       true,
       {},
       {},
       {205, 92},
       {184, 80},
       {{0, {"猴子"}, {"锤石"}}, {9, {}, {"风女"}}},
       {},
       {},
       {}},
  };
  return pages;
}

}  // namespace

// A linear search; a Trait missing from the table has no name to print, hence "?".
const TraitInfo& InfoOf(Trait trait) {
  for (const TraitInfo& info : Traits()) {
    if (info.trait == trait) {
      return info;
    }
  }
  Unknown("trait", "?");
}

// A span over the static vector, valid for the life of the program.
std::span<const Champion> Champions() {
  return ChampionList();
}

// An exact byte comparison with each name; the first match wins.
const Champion& ChampionNamed(std::string_view name) {
  for (const Champion& champion : ChampionList()) {
    if (name == champion.name) {
      return champion;
    }
  }
  Unknown("champion", name);
}

// Aliases are tried first, so "魔腾" yields 梦魇. Any other text must be a champion name itself.
const Champion& ChampionForHoverText(std::string_view text) {
  for (const HoverAlias& alias : kHoverAliases) {
    if (text == alias.text) {
      return ChampionNamed(alias.portrait);
    }
  }
  return ChampionNamed(text);
}

QColor ChampionColour(const Champion& champion) {
  // Golden-angle hues keep neighbours in the stored order far apart; the
  // saturation and value steps separate the few hues that come close. The
  // two champions without a constant sit after the 56.
  const auto& list = ChampionList();
  // The pointer difference is a position only when `champion` refers into ChampionList itself, as
  // Champions() and ChampionNamed return; a copy gives a meaningless index.
  const auto index = static_cast<int>(&champion - list.data());
  // Index 0 gives hue 12, saturation 0.58 and value 0.56. Index 3 gives 3·137.508+12 = 424.524,
  // which wraps to 64.524, with saturation 0.58 and value 0.66.
  const double hue = std::fmod(index * 137.508 + 12.0, 360.0);
  const double saturation = 0.58 + 0.14 * (index % 3);
  const double value = 0.56 + 0.1 * ((index / 3) % 2);
  return QColor::fromHsvF(static_cast<float>(hue / 360.0), static_cast<float>(saturation),
                          static_cast<float>(value));
}

std::span<const Item> Items() {
  return ItemList();
}

const Item& ItemNamed(std::string_view name) {
  for (const Item& item : ItemList()) {
    if (name == item.name) {
      return item;
    }
  }
  Unknown("item", name);
}

// `component` must be 1 to 9: component 1 reads colours[0], and 9 reads colours[8].
QColor ComponentColour(int component) {
  static const QColor colours[] = {
      QColor(0x23, 0x9b, 0x56),  // 拳套
      QColor(0xc0, 0x39, 0x2b),  // 暴风大剑
      QColor(0xe0, 0x78, 0x1a),  // 反曲之弓
      QColor(0x28, 0x74, 0xa6),  // 无用大棒
      QColor(0x12, 0x9c, 0xbc),  // 女神之泪
      QColor(0xb0, 0x3a, 0x78),  // 巨人腰带
      QColor(0x6a, 0x75, 0x78),  // 锁子甲
      QColor(0x6c, 0x34, 0x9a),  // 负极斗篷
      QColor(0xc9, 0xa0, 0x0c),  // 金铲铲
  };
  return colours[component - 1];
}

std::span<const char* const> ItemIconNames() {
  return kItemIconNames;
}

std::span<const LineupPage> LineupPages() {
  return PageList();
}

// A trait is kept when its count reaches its lowest breakpoint. For example, three Astro champions
// give a count of 3, which is at least 3, so Astro is kept; Paragon, whose lowest breakpoint is 1,
// is dropped by the `first > 1` test whatever its count.
std::vector<TraitCount> ActiveTraits(const LineupPage& page) {
  std::map<Trait, int> counts;
  for (const char* name : page.late) {
    for (Trait trait : ChampionNamed(name).traits) {
      ++counts[trait];
    }
  }
  for (const Emblem& emblem : page.emblems) {
    ++counts[emblem.trait];
  }
  std::vector<TraitCount> active;
  // std::map iterates in the order of Trait's values, which is the order that stable_sort then
  // preserves among equal counts.
  for (const auto& [trait, count] : counts) {
    // A one-champion trait (星舰, 圣者, 雇佣兵) is no synergy a lineup is
    // built for; the lists leave it out as the lineup names do.
    const int first = InfoOf(trait).breakpoints.front();
    if (first > 1 && count >= first) {
      active.push_back({trait, count});
    }
  }
  // Strongest first; ties keep the game's order of origins before classes.
  std::stable_sort(active.begin(), active.end(),
                   [](const TraitCount& a, const TraitCount& b) { return a.count > b.count; });
  return active;
}

// Fixed lists, not computed ones, for the five pages without a late-game lineup. Any other page
// exits with status 2.
std::vector<TraitCount> StripTraits(const LineupPage& page) {
  struct Named {
    const char* window;
    std::vector<TraitCount> traits;
  };
  static const std::vector<Named> named = {
      {"ProtectorDragonWindow", {{Protector, 6}, {Celestial, 4}, {Mystic, 2}}},
      {"XayahRakanCelestialWindow",
       {{Blademaster, 6}, {Celestial, 2}, {Protector, 2}, {Chrono, 2}}},
      {"AstroBrawlerBlasterWindow", {{Astro, 3}, {Blaster, 2}, {Brawler, 2}, {Vanguard, 2}}},
      {"ProjectSniperWindow", {{Cybernetic, 6}, {Blademaster, 3}, {Sniper, 2}}},
      {"ProtectorMysticCelestialWindow", {{Protector, 4}, {Mystic, 4}, {Celestial, 4}}},
  };
  for (const Named& n : named) {
    // Compares the window names by content, not by pointer.
    if (std::string_view(page.window) == n.window) {
      // Returns a copy of the stored list.
      return n.traits;
    }
  }
  Unknown("guided page", page.window);
}

}  // namespace picgen
