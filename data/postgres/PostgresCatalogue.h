// Reads PostgreSQL's catalogue: the tables a user may open, and one table's fields and index
// definitions. Names travel as parameters, never inside the SQL text, and each read is a
// fixed number of queries however many columns or indexes the table has, each through the
// catalogue's indexes (PostgresCatalogueSql.h).
#pragma once

#include "data/Driver.h"
#include "data/postgres/PostgresLink.h"

#include <QHash>

namespace data {

// Tables, views and materialised or foreign tables outside the system schemas. A table the
// search path finds by its bare name is listed by it, any other as schema.table.
QStringList ReadPostgresTableNames(PostgresLink& link);

// The table a listed name stands for: the visible table of that bare name first, else the
// schema-qualified one. Raises EDBEngineError when there is none.
TableStructure ReadPostgresStructure(PostgresLink& link, const QString& tableName);

// The index definitions alone, primary first, then by name.
QList<IndexDef> ReadPostgresIndexes(PostgresLink& link, const QString& tableName);

// Listed name -> the OID of the table it opens, for every listed table.
QHash<QString, QByteArray> ReadListedTableOids(PostgresLink& link);

// Every listed table's structure in three streamed queries, keyed by the listed name.
TableStructures ReadPostgresAllStructures(PostgresLink& link);

// The parameters of the resolve query for a listed name ($1 the name, $2 the names the table
// itself may have, as a text array literal).
QList<QByteArray> PostgresResolveParameters(const QString& tableName);

}  // namespace data
