/*
 * Holds the rows of the two lineup list pages as constant tables and hands out the one for a given
 * page as a span, or an empty span for any other window. Each row is written as plain texts
 * through RowBox's implicit constructor. kUntouched marks a box the fill leaves alone, kCleared
 * marks one it empties, and Late gives a name a 100 delay.
 */
#include "catalogue/lineup_list_rows.h"

#include <iterator>

#include "shell/window_ids.h"

namespace tangxi {
namespace {

// Rows whose ninth box name is null leave their ninth entry as kUntouched, since the fill only
// reaches that entry through a named box.
const LineupListRow kFirstPage[] = {
    {{"泰坦", "卡尔玛", "纳尔", "烬", "提莫", "猴子", "璐璐", "锤石"},
     nullptr,
     kUntouched,
     {"烬", "提莫", "纳尔"}},
    {{"石头人", "机器人", "伊泽瑞尔", "皮城执法官", "纳尔", "金克丝", "索拉卡", "龙王"},
     "图片框EX116",
     "璐璐",
     {"金克丝", "伊泽瑞尔", "纳尔"}},
    {{"剑姬", "日女", "寒冰", "薇恩", "皮城执法官", "刀妹", "猴子", "艾克"},
     "图片框EX115",
     "锤石",
     {"薇恩", "日女", "刀妹"}},
    {{"炸弹人", "机器人", "伊泽", "纳尔", "金克丝", "索拉卡", "龙王", "璐璐"},
     "图片框EX112",
     "船长",
     {"金克丝", "船长", kCleared}},
    {{"慎", "亚索", "劫", "剑圣", "小鱼人", "刀妹", "瑞雯", kCleared},
     nullptr,
     kUntouched,
     {"劫", "剑圣", "亚索"}},
    {{"俄洛伊", "魔腾", "机器人", "大嘴", "蛇女", "伊泽瑞尔", "维克托", "厄加特"},
     nullptr,
     kUntouched,
     {"大嘴", "俄洛伊", "维克托"}},
    {{"波比", "卡牌", "佐伊", "狐狸", "辛德拉", "猴子", "维克托", "泽拉斯"},
     nullptr,
     kUntouched,
     {"波比", "卡牌", kCleared}},
    {{"梦魇", "安妮", "劫", "兰博", "小鱼人", "维克托", "艾克", kUntouched},
     "图片框EX113",
     kUntouched,
     {"劫", "兰博", kUntouched}},
    {{"洛", "赵信", "蛇女", "卡尔玛", "索拉卡", "璐璐", "龙王", "厄加特"},
     nullptr,
     kUntouched,
     {"赵信", "蛇女", Late("龙王")}},
    {{"卡牌", "佐伊", "狐狸", "安妮", "辛德拉", "锐雯", "维克托", "风女"},
     nullptr,
     kUntouched,
     {"锐雯", "维克托", Late("风女")}},
};

// Rows 9 and 10 are stored blank.
const LineupListRow kBlankRow{{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
                               kUntouched, kUntouched, kUntouched},
                              nullptr,
                              kUntouched,
                              {kUntouched, kUntouched, kUntouched}};

// Every box of the first row here is Late. The last two entries reuse kBlankRow, whose boxes are
// all untouched, so the fill writes nothing into those rows.
const LineupListRow kSecondPage[] = {
    {{Late("安妮"), Late("蛇女"), Late("兰博"), Late("小鱼人"), Late("维克托"), Late("索拉卡"),
      Late("艾克"), Late("船长")},
     nullptr,
     kUntouched,
     {Late("兰博"), Late("维克托"), Late("船长")}},
    {{"铁男", "寒冰", "卡尔玛", "烬", "猴子", "璐璐", "锤石", "泽拉斯"},
     nullptr,
     kUntouched,
     {"烬", "泽拉斯", kCleared}},
    {{"铁男", "泰坦", "杰斯", "蛇女", "卡尔玛", "索拉卡", "猴子", "璐璐"},
     nullptr,
     kUntouched,
     {"杰斯", "蛇女", kCleared}},
    {{"厄加特", "龙王", "皇子", "赵信", "洛", "寒冰", "妮寇", "索拉卡"},
     "图片框EX112",
     "璐璐",
     {"厄加特", "龙王", kCleared}},
    {{"皇子", "剑姬", "逆羽", "洛", "刀妹", "艾克", "慎", "剑圣"},
     "图片框EX116",
     "锐雯",
     {"皇子", "剑姬", "逆羽"}},
    {{"伊泽瑞尔", "纳尔", "金克丝", "石头人", "泰坦", "巴德", "索拉卡", "猴子"},
     "图片框EX117",
     "龙王",
     {"伊泽瑞尔", "纳尔", "金克丝"}},
    {{"薇恩", "刀妹", "艾克", "日女", "剑姬", "寒冰", "皮城执法官", "猴子"},
     "图片框EX113",
     "锤石",
     {"薇恩", "刀妹", Late("艾克")}},
    {{"赵信", "蛇女人", "厄加特", "皇子", "洛", "寒冰", "卡尔玛", "索拉卡"},
     "图片框EX114",
     "璐璐",
     {"赵信", "蛇女", "厄加特"}},
    kBlankRow,
    kBlankRow,
};

// The fill numbers each row's boxes by the row's position, so both tables must keep exactly ten
// rows in page order.
static_assert(std::size(kFirstPage) == 10 && std::size(kSecondPage) == 10);

}  // namespace

// Windows are matched by id, and the arrays convert to spans over all ten rows.
std::span<const LineupListRow> LineupListRows(WindowId page) {
  if (page == LineupListWindow1)
    return kFirstPage;
  if (page == LineupListWindow2)
    return kSecondPage;
  return {};
}

}  // namespace tangxi
