// The painting of every picture. Texts are drawn as filled outlines of one
// fixed font, so the same build draws the same pixels on every run.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "data.h"

class QPainter;

namespace picgen {

// Finds the fixed font by its family name; false (with the reason in *why)
// when the machine does not have it, since a substitute would change every
// picture.
bool InitFonts(QString* why);

// --- the picture constants ---------------------------------------------

QImage PortraitImage(const Champion& champion);  // 120x120, opaque
QImage ItemIconImage(const Item& item);          // the item's size; corners as tabled
QImage RecipePlusImage();                        // 650x650
QImage DefaultPromptIconImage();                 // 50x50

// --- the windows' stored pictures --------------------------------------

QImage LogoImage(int size);
QImage BarUnitIconImage();  // the logo on the bar's background, for the JPEG
QImage TitlePlateImage();
QImage PairTileImage();
QImage ArtworkImage();
QImage GoldFrameImage();
QImage WhiteRuleImage();
QImage InfoIconImage();
// A neutral stand-in of the given size that says in words what belongs there.
QImage PlaceholderImage(QSize size, const QString& title, const QString& note, bool photo);

QImage BoardImage(const LineupPage& page);
QImage TraitStripImage(const LineupPage& page);
QImage ReplacementImage(const LineupPage& page);
QImage ItemPriorityImage(const LineupPage& page);

// --- review ------------------------------------------------------------

struct SheetEntry {
  QString caption;
  QImage image;
  QSize shownAt;  // the size of the box the program shows it in
};
QImage ContactSheet(const std::vector<SheetEntry>& entries);

}  // namespace picgen
