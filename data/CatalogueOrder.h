// The order in which catalogue lists reach the windows, the same whatever the driver: names
// sorted without regard to case, and a table's indexes with the primary one first, then the
// others by name.
#pragma once

#include "data/IndexDef.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

// Case-insensitive; names equal but for case (possible on PostgreSQL) keep one fixed order.
bool CatalogueNameLess(const QString& a, const QString& b);

void SortCatalogueNames(QStringList& names);

void SortIndexesPrimaryFirstThenByName(QList<IndexDef>& indexes);

}  // namespace data
