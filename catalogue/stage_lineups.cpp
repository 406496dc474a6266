/*
 * Stores each lineup page's three line-ups and the few boxes its first fill writes otherwise, and
 * answers lookups by page. StageLineupOf finds the page's row in kLineups and cuts the stage's
 * nine-slot array at its first slot without text, giving 0 to 9 entries. lineup_pages.cpp turns
 * entry i into a write to the page's i-th stage box, with the portrait and text set here. A page
 * without a row gets an empty line-up.
 */
#include "catalogue/lineup_tables.h"
#include "catalogue/lineup_windows.h"

namespace tangxi {
namespace {

// A line-up ends at its first entry without text.
using StageLineup = StageEntry[9];

// Slots an initializer does not list keep StageEntry's null defaults, and that null text is what
// ends a line-up. Keep each line-up within the page's box count: on an eight-box page a ninth
// entry would go to stageBoxes[8], which holds 0.
struct PageLineups {
  WindowId page;
  StageLineup early, middle, late;
};

// The late line-up of ProjectManaReaverChronoSniperWindow names nine
// champions for eight boxes; its last box shows 锤石, the one written last,
// and 艾克 stands in its core section.
constexpr PageLineups kLineups[] = {
    {AstroVanguardWindow,
     {{"铁男"}, {"泰坦"}, {"巴德"}},
     {{"铁男"}, {"泰坦"}, {"巴德"}, {"烬"}, {"提莫"}},
     {{"泰坦"}, {"卡尔玛"}, {"纳尔"}, {"烬"}, {"提莫"}, {"猴子"}, {"璐璐"}, {"锤石"}}},
    {GreatDragonWindow,
     {{"日女"}, {"机器人"}, {"卢锡安"}},
     {{"日女"}, {"机器人"}, {"卢锡安"}, {"伊泽瑞尔"}, {"皮城执法官"}},
     {{"石头人"},
      {"机器人"},
      {"伊泽瑞尔"},
      {"皮城执法官"},
      {"纳尔"},
      {"金克丝"},
      {"索拉卡"},
      {"龙王"},
      {"璐璐"}}},
    {ProjectManaReaverChronoSniperWindow,
     {{"日女"}, {"机器人"}, {"卢锡安"}},
     {{"日女"}, {"机器人"}, {"卢锡安"}, {"伊泽瑞尔"}, {"皮城执法官"}},
     {{"剑姬"}, {"日女"}, {"寒冰"}, {"薇恩"}, {"皮城执法官"}, {"刀妹"}, {"猴子"}, {"锤石"}}},
    {OdysseyBlasterDemolitionistWindow,
     {{"炸弹人"}, {"石头人"}, {"机器人"}},
     {{"炸弹人"}, {"石头人"}, {"机器人"}, {"伊泽", "伊泽瑞尔"}, {"金克丝"}},
     {{"炸弹人"},
      {"机器人"},
      {"伊泽", "伊泽瑞尔"},
      {"纳尔"},
      {"金克丝"},
      {"索拉卡"},
      {"龙王"},
      {"璐璐"},
      {"船长"}}},
    {OdysseyChronoBlademasterWindow,
     {{"梦魇"}, {"慎"}, {"亚索"}},
     {{"梦魇"}, {"慎"}, {"亚索"}, {"劫"}, {"剑圣"}},
     {{"慎"}, {"亚索"}, {"劫"}, {"剑圣"}, {"小鱼人"}, {"刀妹"}, {"瑞雯", "锐雯"}}},
    {BattlecastChronoBlasterWindow,
     {{"俄洛伊"}, {"机器人"}, {"大嘴"}},
     {{"俄洛伊"}, {"机器人"}, {"大嘴"}, {"巴德"}, {"伊泽瑞尔"}},
     {{"俄洛伊"},
      {"魔腾", "梦魇"},
      {"机器人"},
      {"大嘴"},
      {"蛇女"},
      {"EZ", "伊泽瑞尔"},
      {"维克托"},
      {"厄加特"}}},
    {StarGuardianSorcererChronoWindow,
     {{"皮城女警"}, {"日女"}, {"波比"}},
     {{"皮城女警"}, {"日女"}, {"波比"}, {"卡牌大师"}, {"佐伊"}},
     {{"波比"}, {"卡牌大师"}, {"佐伊"}, {"狐狸"}, {"辛德拉"}, {"猴子"}, {"维克托"}, {"泽拉斯"}}},
    {BattlecastMechInfiltratorWindow,
     {{"梦魇"}, {"安妮"}, {"劫"}},
     {{"梦魇"}, {"安妮"}, {"劫"}, {"兰博"}, {"小鱼人"}},
     {{"梦魇"}, {"安妮"}, {"劫"}, {"兰博"}, {"小鱼人"}, {"维克托"}, {"艾克"}}},
    {MechMysticProtectorWindow,
     {{"大嘴"}, {"洛"}, {"赵信"}},
     {{"大嘴"}, {"洛"}, {"赵信"}, {"巴德"}, {"蛇女"}},
     {{"洛"}, {"赵信"}, {"蛇女"}, {"卡尔玛"}, {"索拉卡"}, {"璐璐"}, {"龙王"}, {"厄加特"}}},
    {StarGuardianSorcererWindow,
     {{"波比"}, {"卡牌大师"}, {"佐伊"}},
     {{"波比"}, {"卡牌大师"}, {"佐伊"}, {"狐狸"}, {"辛德拉"}},
     {{"卡牌", "卡牌大师"},
      {"佐伊"},
      {"狐狸"},
      {"安妮"},
      {"辛德拉"},
      {"锐雯"},
      {"维克托"},
      {"风女"}}},
    {SorcererDemolitionistInfiltratorWindow,
     {{"魔腾", "梦魇"}, {"安妮"}, {"兰博"}},
     {{"魔腾", "梦魇"}, {"安妮"}, {"兰博"}, {"小鱼人"}, {"维克托"}},
     {{"安妮"}, {"蛇女"}, {"兰博"}, {"小鱼人"}, {"维克托"}, {"索拉卡"}, {"艾克"}, {"船长"}}},
    {DarkStarVanguardChronoWindow,
     {{"铁男"}, {"巴德"}, {"杰斯"}},
     {{"铁男"}, {"巴德"}, {"杰斯"}, {"卡尔玛"}, {"烬"}},
     {{"铁男"}, {"寒冰"}, {"卡尔玛"}, {"烬"}, {"猴子"}, {"璐璐"}, {"锤石"}, {"泽拉斯"}}},
    {MysticDarkStarVanguardWindow,
     {{"诺手"}, {"铁男"}, {"巴德"}},
     {{"诺手"}, {"铁男"}, {"巴德"}, {"蛇女"}, {"杰斯"}},
     {{"铁男"}, {"巴德"}, {"杰斯"}, {"蛇女"}, {"卡尔玛"}, {"索拉卡"}, {"猴子"}, {"璐璐"}}},
    {ProtectorDragonWindow,
     {{"皇子"}, {"赵信"}, {"洛"}},
     {{"皇子"}, {"赵信"}, {"洛"}, {"卡尔玛"}, {"蛇女"}, {"妮寇"}},
     {{"厄加特"}, {"龙王"}, {"皇子"}, {"赵信"}, {"洛"}, {"寒冰"}, {"妮寇"}, {"索拉卡"}, {"璐璐"}}},
    {XayahRakanCelestialWindow,
     {{"皇子"}, {"剑姬"}, {"逆羽"}, {"慎"}},
     {{"皇子"}, {"剑姬"}, {"逆羽"}, {"慎"}, {"洛"}, {"伊泽瑞尔"}},
     {{"皇子"}, {"剑姬"}, {"逆羽"}, {"洛"}, {"刀妹"}, {"艾克"}, {"慎"}, {"剑圣"}, {"锐雯"}}},
    {AstroBrawlerBlasterWindow,
     {{"日女"}, {"男枪"}, {"剑姬"}, {"卢锡安"}},
     {{"日女"}, {"机器人"}, {"泰坦"}, {"卢锡安"}, {"伊泽", "伊泽瑞尔"}, {"皮城执法官"}},
     {{"伊泽瑞尔"},
      {"纳尔"},
      {"金克丝"},
      {"石头人"},
      {"泰坦"},
      {"巴德"},
      {"索拉卡"},
      {"猴子"},
      {"龙王"}}},
    {ProjectSniperWindow,
     {{"皮城女警"}, {"波比"}, {"日女"}, {"剑姬"}, {"薇恩"}},
     {{"日女"}, {"剑姬"}, {"卢锡安"}, {"薇恩"}, {"皮城执法官"}, {"刀妹"}},
     {{"薇恩"},
      {"刀妹"},
      {"艾克"},
      {"日女"},
      {"剑姬"},
      {"寒冰"},
      {"皮城执法官"},
      {"猴子"},
      {"锤石"}}},
    {ProtectorMysticCelestialWindow,
     {{"卡牌大师"}, {"皮城女警"}, {"波比"}, {"日女"}},
     {{"皇子"}, {"赵信"}, {"洛"}, {"卡尔玛"}, {"妮寇"}, {"索拉卡"}},
     {{"赵信"},
      {"蛇女"},
      {"厄加特"},
      {"皇子"},
      {"洛"},
      {"寒冰"},
      {"卡尔玛"},
      {"索拉卡"},
      {"璐璐"}}},
    {NotHammerGodWindow,
     {{"皮城女警"}, {"日女"}, {"波比"}},
     {{"皮城女警"}, {"日女"}, {"波比"}, {"卡牌大师"}, {"佐伊"}},
     {{"波比"},
      {"卡牌", "卡牌大师"},
      {"佐伊"},
      {"光辉", kNoPortrait},
      {"辛德拉"},
      {"大眼睛", kNoPortrait},
      {"猴子"},
      {"泽拉斯"}}},
};

// Box 0 of BattlecastMechInfiltratorWindow keeps the portrait 梦魇 but first shows the hover name
// 魔腾; pressing the early-stage button later brings back 梦魇. AstroVanguardWindow's early line-up
// has 3 entries, so index 8 lies past its end. FillLineupPage appends that write, and it lands in
// stageBoxes[8], box 24, with 璐璐 and no hover name, while boxes 3 to 7 stay untouched. `portrait`
// goes straight to Portrait, so it must be a known name.
constexpr FillDifference kFillDifferences[] = {
    {BattlecastMechInfiltratorWindow, 0, "梦魇", "魔腾"},
    {AstroVanguardWindow, 8, "璐璐", nullptr},
};

// Counts slots up to the first null text. For example, AstroVanguardWindow's early array holds 3
// named slots, so n is 3 and the span has 3 entries. A kNoPortrait entry still counts, since it
// has text, but a null text in mid-array would hide every slot after it.
std::span<const StageEntry> Entries(const StageLineup& lineup) {
  std::span<const StageEntry> entries(lineup);
  std::size_t n = 0;
  while (n < entries.size() && entries[n].text != nullptr)
    ++n;
  return entries.first(n);
}

}  // namespace

// The first row whose page matches wins, and the switch returns for each of the three Stage
// values. For a page without a row, ShowStage only clears the boxes and sets the caption.
std::span<const StageEntry> StageLineupOf(WindowId page, Stage stage) {
  for (const PageLineups& p : kLineups) {
    if (p.page != page)
      continue;
    switch (stage) {
      case Stage::Early:
        return Entries(p.early);
      case Stage::Middle:
        return Entries(p.middle);
      case Stage::Late:
        return Entries(p.late);
    }
  }
  return {};
}

// Every page's differences in one span, valid for the whole run; callers pick out their own page's
// entries.
std::span<const FillDifference> PageFillDifferences() {
  return kFillDifferences;
}

}  // namespace tangxi
