// Parameter markers of a query's text, found the way the query component finds them:
// a colon outside quoted text and comments (by the engine's own rules, see SqlDialect),
// followed by a name (or a quoted name), is a parameter and is written "?".
// A doubled colon is never a parameter: SQLite and MariaDB get one literal colon, PostgreSQL
// gets the "::" cast operator unchanged. On PostgreSQL and MariaDB, which have no colon
// parameters of their own, a name must start as a name does, so an array slice such as
// a[1:2] is left alone, and MariaDB's ":=" stays an assignment.
#pragma once

#include "data/SqlDialect.h"

#include <QString>
#include <QStringList>

namespace data {

struct ScannedSql {
  QString text;       // what the engine would get
  QStringList names;  // parameter names in order of appearance
};

ScannedSql ScanParameters(const QString& sql, SqlDialect dialect);

}  // namespace data
