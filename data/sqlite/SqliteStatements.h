// Where each statement of a SQLite text begins and ends, found without preparing any (a
// statement may use a table that an earlier one creates): at semicolons outside strings,
// quoted names and comments, where SQLite itself judges the text so far a complete statement
// (a semicolon inside a CREATE TRIGGER body does not end it). Opening a query uses it to look
// at the statements before anything runs.
#pragma once

#include <QList>
#include <QStringView>

namespace data {

// The statements in order, each from its first token to its last before the ";"; empty
// statements (only semicolons, space or comments) are left out.
QList<QStringView> SplitSqliteStatements(QStringView sql);

}  // namespace data
