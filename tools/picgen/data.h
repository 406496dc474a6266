// What the pictures show: the champions and their traits, the items of the
// combination chart, and for every lineup page the champions, replacements
// and item order its pictures draw. Texts are UTF-8.
#pragma once

#include <QColor>
#include <QSize>

#include <span>
#include <string_view>
#include <vector>

namespace picgen {

enum class Trait {
  Astro,
  Battlecast,
  Celestial,
  Chrono,
  Cybernetic,
  DarkStar,
  MechPilot,
  Rebel,
  SpacePirate,
  StarGuardian,
  Void,
  Paragon,
  Starship,
  Blademaster,
  Blaster,
  Brawler,
  Demolitionist,
  Infiltrator,
  ManaReaver,
  Mercenary,
  Mystic,
  Protector,
  Sniper,
  Sorcerer,
  Vanguard,
};

struct TraitInfo {
  Trait trait;
  const char* name;              // as the game's Chinese client shows it
  std::vector<int> breakpoints;  // counts at which the trait's tiers switch on
};

const TraitInfo& InfoOf(Trait trait);

struct Champion {
  const char* name;
  std::vector<Trait> traits;
  // Only portraits with a picture constant carry a stored index (1 to 56);
  // champions that appear on a board but have no constant carry 0.
  int constantIndex;
};

// The 56 champions of the picture constants in their stored order, then the
// two that appear only on a board.
std::span<const Champion> Champions();
const Champion& ChampionNamed(std::string_view name);
// The portrait a hover text shows ("卡牌" shows 卡牌大师).
const Champion& ChampionForHoverText(std::string_view text);
QColor ChampionColour(const Champion& champion);

enum class Corners { Square, Rounded };

struct Item {
  const char* name;
  const char* label;  // the one or two characters drawn on the icon
  int row;            // chart row and column of its cell; components have row 0
  int column;
  int size;  // pixels, square
  Corners corners;
};

// The nine components (row 0, column 1 to 9) and the 45 combined items, in
// chart order: the components, then the combined items row by row.
std::span<const Item> Items();
const Item& ItemNamed(std::string_view name);
QColor ComponentColour(int component);  // 1 to 9

// The 35 item icons of the picture constants in their stored order.
std::span<const char* const> ItemIconNames();

struct ReplacementRow {
  int level;                          // a level badge opens the row; 0 for none
  std::vector<const char*> giveWay;   // the group on the left
  std::vector<const char*> takeOver;  // the group on the right (or the champion added)
};

struct Emblem {
  const char* champion;
  Trait trait;
};

struct LineupPage {
  const char* window;  // the page's window name, also its folder
  const char* title;
  std::vector<const char*> late;  // the late-stage champions
  std::vector<Emblem> emblems;    // traits the core builds' emblems add
  QSize board, boardBox;
  bool boardFooter;         // the lineup's name and traits beneath the board
  QSize traits, traitsBox;  // empty when the page has no trait strip
  QSize replacement, replacementBox;
  std::vector<ReplacementRow> replacements;
  QSize priority, priorityBox;
  std::vector<const char*> priorityItems;
};

std::span<const LineupPage> LineupPages();

struct TraitCount {
  Trait trait;
  int count;
};

// The traits the page's late stage switches on, strongest first.
std::vector<TraitCount> ActiveTraits(const LineupPage& page);

// The traits a guided page's strip shows: the ones its list row names
// ("[圣盾龙王]6圣盾4星神2秘术"), in that order.
std::vector<TraitCount> StripTraits(const LineupPage& page);

}  // namespace picgen
