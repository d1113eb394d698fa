// MariaDB's column types onto the engine's field types, one table for both places a type is
// seen: a result set's column (the connector's MYSQL_FIELD) and a table's column in the
// catalogue (information_schema.COLUMNS). Lengths are in characters, as declared: the
// connector gives a text column's length in bytes of its character set, so it is divided by
// that set's widest character.
//
//   TINYINT(1) / BOOLEAN                ftBoolean
//   TINYINT, SMALLINT, YEAR             ftSmallint (SMALLINT UNSIGNED: ftWord)
//   MEDIUMINT, INT                      ftInteger (ftAutoInc with AUTO_INCREMENT)
//   INT UNSIGNED, BIGINT [UNSIGNED]     ftBCD: exact, a 32-bit type would be wrong
//   DECIMAL(p,s)                        ftBCD, size s
//   FLOAT, DOUBLE                       ftFloat
//   DATE / TIME / DATETIME, TIMESTAMP   ftDate / ftTime / ftDateTime
//   CHAR(n), VARCHAR(n), ENUM, SET      ftString, size n (ENUM/SET: the longest member)
//   TINYTEXT ... LONGTEXT, JSON         ftMemo
//   BINARY(n) / VARBINARY(n), BIT(n)    ftBytes / ftVarBytes, size n (BIT: ftBytes of its bytes)
//   TINYBLOB ... LONGBLOB               ftBlob
//   GEOMETRY and its kinds              ftTypedBinary (the server's binary form)
#pragma once

#include "data/FieldType.h"

#include <QString>
#include <mysql.h>

namespace data {

// A result set's column.
MappedType MariadbResultType(const MYSQL_FIELD& field);

// A table's column as information_schema.COLUMNS states it: DATA_TYPE ("varchar"),
// COLUMN_TYPE ("varchar(30)", "int(10) unsigned"), CHARACTER_MAXIMUM_LENGTH (characters, or
// bytes of a binary type), NUMERIC_SCALE and whether EXTRA says auto_increment.
struct MariadbColumnType {
  QString dataType;
  QString columnType;
  qint64 length = 0;
  int scale = 0;
  bool autoIncrement = false;
};
MappedType MariadbCatalogueType(const MariadbColumnType& column);

}  // namespace data
