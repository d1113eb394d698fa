/*
 * Sorts catalogue names case-insensitively, breaking case-only ties by code units, and puts
 * primary indexes before the rest.
 */
#include "data/CatalogueOrder.h"

#include <algorithm>

namespace data {

bool CatalogueNameLess(const QString& a, const QString& b) {
  const int order = a.compare(b, Qt::CaseInsensitive);
  // "ABC" and "abc" tie when case is ignored; code units then put "ABC" first.
  return order != 0 ? order < 0 : a < b;
}

void SortCatalogueNames(QStringList& names) {
  std::sort(names.begin(), names.end(), CatalogueNameLess);
}

void SortIndexesPrimaryFirstThenByName(QList<IndexDef>& indexes) {
  // Stable, so fully equal names keep their incoming order.
  std::stable_sort(indexes.begin(), indexes.end(), [](const IndexDef& a, const IndexDef& b) {
    const bool aPrimary = a.Options.testFlag(IndexOption::Primary);
    const bool bPrimary = b.Options.testFlag(IndexOption::Primary);
    if (aPrimary != bPrimary) return aPrimary;
    return CatalogueNameLess(a.Name, b.Name);
  });
}

}  // namespace data
