// Parameter markers of a query's text, found the way the query component finds them:
// a colon outside quoted text and comments, followed by a name (or a quoted name), is a
// parameter and is written "?"; a doubled colon is one literal colon.
#pragma once

#include <QString>
#include <QStringList>

namespace data {

struct ScannedSql {
  QString text;       // what the engine would get
  QStringList names;  // parameter names in order of appearance
};

ScannedSql ScanParameters(const QString& sql);

}  // namespace data
