// Where each statement of a PostgreSQL text begins and ends, found the way psql finds them:
// at semicolons outside strings, quoted names and comments, except inside the BEGIN ... END
// body of a CREATE FUNCTION or PROCEDURE (a SQL-standard body holds statements of its own).
// Opening a query uses it to look at the last statement before anything runs.
#pragma once

#include <QList>
#include <QStringView>

namespace data {

struct StatementSpan {
  qsizetype start = 0;  // the statement's first character
  qsizetype end = 0;    // just past its last token (the semicolon and comments after it excluded)
};

// The statements in order; empty statements (only semicolons, space or comments) are left out.
QList<StatementSpan> SplitPostgresStatements(QStringView sql);

}  // namespace data
