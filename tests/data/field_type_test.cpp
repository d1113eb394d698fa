// Declared type names -> field type and size, for SQLite declarations and PostgreSQL names.
#include "data/FieldType.h"

#include <gtest/gtest.h>

namespace data {
namespace {

// A declared type text and an autoincrement flag go in, and the field type and size expected from
// MapDeclaredType come out.
struct TypeCase {
  const char* declared;
  bool autoIncrement;
  TFieldType type;
  // Length in parentheses for strings and bytes, capped at 65535 (VARCHAR(100000) gives 65535).
  // For DECIMAL and NUMERIC it is the second number, the scale: (10,2) gives 2, (8) gives 0. Every
  // other case gives 0.
  std::uint16_t size;
};

// Matching ignores letter case and spaces inside parentheses ("varchar ( 30 )"). A string type
// without a length becomes a memo. The autoincrement flag turns INTEGER, int4 and "INT PRIMARY"
// into ftAutoInc but leaves bigint as ftBCD. Names the table lacks are classed by a word they
// contain, as UNSIGNED BIG INT gives ftInteger and TINYBLOB gives ftBlob. An empty name, WHATEVER
// and uuid give ftUnknown.
const TypeCase kCases[] = {
    {"VARCHAR(30)", false, ftString, 30},
    {"varchar ( 30 )", false, ftString, 30},
    {"CHAR(1)", false, ftString, 1},
    {"NCHAR(5)", false, ftString, 5},
    {"NVARCHAR(100)", false, ftString, 100},
    {"character varying(12)", false, ftString, 12},
    {"bpchar(3)", false, ftString, 3},
    {"VARCHAR(100000)", false, ftString, 65535},
    {"VARCHAR", false, ftMemo, 0},
    {"character varying", false, ftMemo, 0},
    {"TEXT", false, ftMemo, 0},
    {"clob", false, ftMemo, 0},
    {"MEMO", false, ftMemo, 0},
    {"LONGTEXT", false, ftMemo, 0},
    {"json", false, ftMemo, 0},
    {"jsonb", false, ftMemo, 0},
    {"xml", false, ftMemo, 0},
    {"FMTMEMO", false, ftFmtMemo, 0},
    {"rtf", false, ftFmtMemo, 0},
    {"SMALLINT", false, ftSmallint, 0},
    {"int2", false, ftSmallint, 0},
    {"TINYINT", false, ftSmallint, 0},
    {"INTEGER", false, ftInteger, 0},
    {"INTEGER", true, ftAutoInc, 0},
    {"int", false, ftInteger, 0},
    {"int4", true, ftAutoInc, 0},
    {"MEDIUMINT", false, ftInteger, 0},
    {"WORD", false, ftWord, 0},
    {"unsigned smallint", false, ftWord, 0},
    {"BIGINT", false, ftBCD, 0},
    {"bigint", true, ftBCD, 0},
    {"INT8", false, ftBCD, 0},
    {"BOOLEAN", false, ftBoolean, 0},
    {"bool", false, ftBoolean, 0},
    {"REAL", false, ftFloat, 0},
    {"FLOAT", false, ftFloat, 0},
    {"float4", false, ftFloat, 0},
    {"float8", false, ftFloat, 0},
    {"DOUBLE", false, ftFloat, 0},
    {"double precision", false, ftFloat, 0},
    {"MONEY", false, ftCurrency, 0},
    {"CURRENCY", false, ftCurrency, 0},
    {"DECIMAL(10,2)", false, ftBCD, 2},
    {"numeric(12, 4)", false, ftBCD, 4},
    {"NUMERIC(8)", false, ftBCD, 0},
    {"NUMBER", false, ftBCD, 0},
    {"DATE", false, ftDate, 0},
    {"TIME", false, ftTime, 0},
    {"timetz", false, ftTime, 0},
    {"time(3) without time zone", false, ftTime, 0},
    {"DATETIME", false, ftDateTime, 0},
    {"TIMESTAMP", false, ftDateTime, 0},
    {"timestamptz", false, ftDateTime, 0},
    {"timestamp(6) with time zone", false, ftDateTime, 0},
    {"BINARY(16)", false, ftBytes, 16},
    {"BYTES(4)", false, ftBytes, 4},
    {"VARBINARY(255)", false, ftVarBytes, 255},
    {"varbytes(8)", false, ftVarBytes, 8},
    {"BLOB", false, ftBlob, 0},
    {"bytea", false, ftBlob, 0},
    {"LONGBLOB", false, ftBlob, 0},
    {"GRAPHIC", false, ftGraphic, 0},
    {"image", false, ftGraphic, 0},
    {"PICTURE", false, ftGraphic, 0},
    {"BITMAP", false, ftGraphic, 0},
    {"TYPEDBINARY", false, ftTypedBinary, 0},
    // SQLite's affinity rules for names the table does not know.
    {"UNSIGNED BIG INT", false, ftInteger, 0},
    {"INT PRIMARY", true, ftAutoInc, 0},
    {"VARYING CHARACTERS", false, ftMemo, 0},
    {"MEDIUMTEXT", false, ftMemo, 0},
    {"TINYBLOB", false, ftBlob, 0},
    {"DOUBLE FLOATING", false, ftFloat, 0},
    {"", false, ftUnknown, 0},
    {"WHATEVER", false, ftUnknown, 0},
    {"uuid", false, ftUnknown, 0},
};

// Every row is checked, not stopped at the first failure. The type message names the flag, since
// INTEGER appears both with and without it.
TEST(MapDeclaredType, MapsEveryNameOfTheTypeTable) {
  for (const TypeCase& c : kCases) {
    // MappedType carries the chosen type and size.
    const MappedType mapped = MapDeclaredType(c.declared, c.autoIncrement);
    EXPECT_EQ(mapped.type, c.type) << c.declared << (c.autoIncrement ? " (autoincrement)" : "");
    EXPECT_EQ(mapped.size, c.size) << c.declared;
  }
}

}  // namespace
}  // namespace data
