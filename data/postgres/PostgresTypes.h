// PostgreSQL's type names mapped onto the engine's field types through the shared
// declared-type table. PostgreSQL knows its types by internal name (int4, bpchar, timestamptz)
// with the length or precision in a separate modifier; both catalogue columns and result
// columns come through here.
#pragma once

#include "data/FieldType.h"

#include <QByteArray>
#include <libpq-fe.h>

namespace data {

struct PostgresType {
  QByteArray name;     // pg_type.typname of the type (a domain's base type)
  char category = 0;   // pg_type.typcategory: 'S' string, 'N' numeric, 'A' array, ...
  int modifier = -1;   // atttypmod / PQfmod; -1 when the type carries none
};

// The declared type the shared table understands ("VARCHAR(30)", "NUMERIC(10,2)",
// "TIMESTAMPTZ"), or empty when the type has no place in it.
QByteArray PostgresDeclaredType(const PostgresType& type);

// The field type and size of a column of this type. Types outside the table are ftUnknown:
// SQLite's affinity guesses would read interval or point as integers.
MappedType PostgresFieldType(const PostgresType& type, bool autoIncrement = false);

// The built-in types a result column may have, by OID; false for a type the server must be
// asked about (one from an extension, such as citext).
bool FindBuiltinPostgresType(Oid oid, PostgresType* type);

}  // namespace data
