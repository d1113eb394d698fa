/*
 * Turns a PostgreSQL type (internal name, catalogue category and modifier) into a declared-type
 * text such as "NUMERIC(10,2)", which PostgresFieldType then hands to the shared declared-type
 * table. Special cases for the string types, name and numeric come first, then a fixed rename
 * table, then a category fallback. A built-in OID is resolved from a local table without asking
 * the server.
 */
#include "data/postgres/PostgresTypes.h"

#include <QHash>
#include <algorithm>

namespace data {

namespace {

// Worked example: a modifier of 34 gives Length "(30)"; -1 (none) gives no length.
constexpr int kVarHeader = 4;  // a modifier counts the 4-byte length word of a varlena
// OIDs below this are answered locally; at or above it FindBuiltinPostgresType returns false so
// the caller asks the server.
constexpr Oid kFirstNormalObjectId = 16384;

struct Builtin {
  Oid oid;
  const char* name;
  char category;
};

// Searched linearly by FindBuiltinPostgresType; the category letter feeds the 'S' fallback in
// PostgresDeclaredType.
constexpr Builtin kBuiltins[] = {
    {16, "bool", 'B'},         {17, "bytea", 'U'},      {18, "char", 'S'},
    {19, "name", 'S'},         {20, "int8", 'N'},       {21, "int2", 'N'},
    {23, "int4", 'N'},         {25, "text", 'S'},       {114, "json", 'U'},
    {142, "xml", 'U'},         {700, "float4", 'N'},    {701, "float8", 'N'},
    {790, "money", 'N'},       {1042, "bpchar", 'S'},   {1043, "varchar", 'S'},
    {1082, "date", 'D'},       {1083, "time", 'D'},     {1114, "timestamp", 'D'},
    {1184, "timestamptz", 'D'}, {1266, "timetz", 'D'},  {1700, "numeric", 'N'},
    {3802, "jsonb", 'U'},
};

// Internal names whose meaning the shared table spells differently or not at all.
const QHash<QByteArray, QByteArray>& Renames() {
  static const QHash<QByteArray, QByteArray> renames = {
      {"bool", "BOOLEAN"},       {"int2", "SMALLINT"},       {"int4", "INTEGER"},
      {"int8", "BIGINT"},        {"float4", "REAL"},         {"float8", "DOUBLE PRECISION"},
      {"money", "MONEY"},        {"date", "DATE"},           {"time", "TIME"},
      {"timetz", "TIMETZ"},      {"timestamp", "TIMESTAMP"}, {"timestamptz", "TIMESTAMPTZ"},
      {"bytea", "BYTEA"},        {"text", "TEXT"},           {"json", "JSON"},
      {"jsonb", "JSONB"},        {"xml", "XML"},
  };
  return renames;
}

QByteArray Length(int modifier) {
  // The length is capped at 65535.
  return modifier >= kVarHeader ? "(" + QByteArray::number(std::min(modifier - kVarHeader, 65535)) + ")"
                                : QByteArray();
}

QByteArray NumericPrecision(int modifier) {
  // The high 16 bits of the modifier minus 4 hold the precision, the low 16 the scale: 655366
  // gives 655362 = 10<<16 | 2, so "(10,2)".
  if (modifier < kVarHeader) return QByteArray();
  const int packed = modifier - kVarHeader;
  return "(" + QByteArray::number((packed >> 16) & 0xffff) + "," +
         QByteArray::number(packed & 0xffff) + ")";
}

}  // namespace

QByteArray PostgresDeclaredType(const PostgresType& type) {
  if (type.name == "varchar") return "VARCHAR" + Length(type.modifier);
  // Without a length, bpchar reads as TEXT rather than a one-character CHAR.
  if (type.name == "bpchar") return type.modifier >= kVarHeader ? "CHAR" + Length(type.modifier) : "TEXT";
  if (type.name == "char") return "CHAR(1)";  // the one-byte internal type
  if (type.name == "name") return "VARCHAR(63)";
  if (type.name == "numeric") return "NUMERIC" + NumericPrecision(type.modifier);
  // Only reached by names the cases above did not take.
  const auto renamed = Renames().constFind(type.name);
  if (renamed != Renames().constEnd()) return renamed.value();
  // Other string types (citext, extensions' text types) read as text without a length.
  if (type.category == 'S') return "TEXT";
  return QByteArray();
}

MappedType PostgresFieldType(const PostgresType& type, bool autoIncrement) {
  const QByteArray declared = PostgresDeclaredType(type);
  if (declared.isEmpty()) return MappedType{};
  return MapDeclaredType(QString::fromLatin1(declared), autoIncrement);
}

bool FindBuiltinPostgresType(Oid oid, PostgresType* type) {
  for (const Builtin& builtin : kBuiltins) {
    if (builtin.oid == oid) {
      type->name = builtin.name;
      type->category = builtin.category;
      return true;
    }
  }
  // Any other built-in type (arrays, interval, uuid, geometry) has no field type of its own.
  if (oid < kFirstNormalObjectId) {
    // Gets no rename and is not category 'S', so PostgresDeclaredType returns empty and the field
    // type stays the default.
    type->name = "unknown";
    type->category = 'X';
    return true;
  }
  return false;
}

}  // namespace data
