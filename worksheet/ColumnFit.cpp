/*
 * Widest of title and values plus padding, clamped: a widest of 300 gives 312, one of 400 gives
 * 320.
 */
#include "worksheet/ColumnFit.h"

#include <algorithm>

int ColumnFit::Width(int titleWidth, const QList<int>& valueWidths) const {
  int widest = titleWidth;
  for (int width : valueWidths) widest = std::max(widest, width);
  return std::clamp(widest + padding, minimum, maximum);
}
