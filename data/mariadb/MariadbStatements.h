// What the driver reads of a MariaDB statement text before it runs: where each statement
// begins and ends (at semicolons outside strings, names and comments, but not inside the
// BEGIN ... END body of a routine, trigger or event), which statements commit on their own,
// and which are not SQL at all.
#pragma once

#include "data/SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace data {

struct MariadbStatement {
  qsizetype start = 0;  // the statement's first character
  qsizetype end = 0;    // just past its last token (the semicolon and comments after it excluded)
};

// The statements in order; empty statements (only semicolons, space or comments) are left out.
QList<MariadbStatement> SplitMariadbStatements(QStringView sql, SqlDialect dialect);

// The statement's leading words in upper case ("CREATE TABLE", "DROP INDEX") when the server
// commits the open transaction before and after running it (data definition, account and
// table maintenance statements; temporary tables apart); empty otherwise.
QString ImplicitCommitName(QStringView statement, SqlDialect dialect);

// Raises EDatabaseError when a statement is the mysql client's DELIMITER command, which the
// server does not know: the text should use semicolons, which end statements here except
// inside a routine's BEGIN ... END.
void RefuseClientCommands(QStringView sql, const QList<MariadbStatement>& statements,
                          SqlDialect dialect);

}  // namespace data
