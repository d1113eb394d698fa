// Whether a statement yields a result set, asked of the server without running it: the text is
// prepared as the unnamed statement (which lives only until the next one, so this also works
// through a pooler in transaction mode) and described.
#pragma once

#include "data/postgres/PostgresLink.h"

#include <QByteArray>
#include <QString>

namespace data {

struct StatementDescription {
  bool prepared = false;  // false: the server refused to prepare it (failure says why)
  int columns = 0;        // columns of its result set; 0 when it yields none
  QString failure;
};

// Inside the user's transaction block a refused statement would abort the transaction, so
// there the attempt is made under a savepoint of its own. Raises EDBEngineError only when the
// link itself fails.
StatementDescription DescribeStatement(PostgresLink& link, const QByteArray& sql);

}  // namespace data
