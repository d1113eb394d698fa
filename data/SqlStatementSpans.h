// The statements of a script as spans of its text, found by the engine's own lexical rules: a
// ";" inside a string, a quoted name, a comment or a dollar-quoted body never ends a statement.
// On SQLite a CREATE TRIGGER's body (BEGIN ... END) holds statements of its own, so its ";"
// do not end the CREATE either. Used by the worksheet to run a script statement by statement
// and to find the statement under the cursor.
#pragma once

#include "data/SqlDialect.h"

#include <QList>
#include <QStringView>

namespace data {

struct SqlStatementSpan {
  qsizetype start = 0;  // the statement's first significant character
  qsizetype end = 0;    // just past its last significant character (the ";" not included)
  qsizetype close = 0;  // just past its ";", or `end` when none follows

  bool operator==(const SqlStatementSpan&) const = default;
};

// Every statement holding anything but white space and comments, in text order.
QList<SqlStatementSpan> SplitSqlStatements(QStringView sql, SqlDialect dialect);

// The statement the cursor at `position` belongs to: the one it stands in, or whose ";" it
// follows on the same line; else the next one; the last when the cursor is past them all.
// None (an empty span at the position) when the text holds no statement.
SqlStatementSpan StatementAtCursor(QStringView sql, SqlDialect dialect, qsizetype position);

}  // namespace data
