// Statements that begin, end or mark a transaction (BEGIN, START TRANSACTION, COMMIT, END,
// ROLLBACK, ABORT, SAVEPOINT, RELEASE, PREPARE TRANSACTION), told by their leading words.
// Open runs the statements before the last of its text as one piece that it undoes when the
// text fails, so a failed Open leaves the database as it was. A statement among them that
// commits, rolls back or opens a transaction of its own would take that piece out of Open's
// hands (work committed although the Open fails, or a transaction left open by it), so Open
// refuses such a text before any of it runs; ExecSQL runs it as written.
#pragma once

#include "data/SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace data {

// The statement's leading words in upper case ("COMMIT", "START TRANSACTION") when it begins,
// ends or marks a transaction; empty otherwise.
QString TransactionStatementName(QStringView statement, SqlDialect dialect);

// Raises EDatabaseError naming the first of `statements` that begins, ends or marks a
// transaction. REQUIRES: `statements` are the statements of an Open text before its last.
void RefuseTransactionStatements(const QList<QStringView>& statements, SqlDialect dialect);

}  // namespace data
