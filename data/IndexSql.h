// The parts of a CREATE INDEX statement that the catalogue does not give back as such:
// the key list as written and the whole condition of a partial index. The text is SQLite's
// (as sqlite_schema keeps it) or PostgreSQL's (as pg_get_indexdef writes it: ON table
// USING method (keys) INCLUDE (...) WITH (...) WHERE ...), read by that engine's lexical
// rules.
#pragma once

#include "data/SqlDialect.h"

#include <QString>

namespace data {

struct IndexSqlParts {
  QString keyList;    // text between the parentheses after ON table, trimmed
  QString condition;  // text after the top-level WHERE, trimmed; empty without one
};

IndexSqlParts ParseCreateIndex(const QString& sql, SqlDialect dialect = SqlDialect::Sqlite());

}  // namespace data
