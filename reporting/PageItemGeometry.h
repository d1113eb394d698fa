// Vertical geometry of placed items: where an item begins and ends, moving it down, and
// stretching a rectangle, so bands can be flowed and cut between pages without knowing
// each kind of item.
#pragma once

#include "reporting/PageModel.h"

#include <QRectF>
#include <span>

namespace reporting {

double TopOf(const PageItem& item);
double BottomOf(const PageItem& item);
// The smallest rectangle holding every item (mm); empty items give a null rectangle.
QRectF BoundsOf(std::span<const PageItem> items);
void MoveDown(PageItem& item, double mm);
// Makes a rectangle taller by mm; other items are left as they are.
void StretchDown(PageItem& item, double mm);

}  // namespace reporting
