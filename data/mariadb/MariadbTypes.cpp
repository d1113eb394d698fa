/*
 * Maps a MariaDB column's type to an engine field type and size, from either a result set's column
 * or a catalogue row. Each public entry point first sorts the column into the shared Kind:
 * ResultKind reads the connector's type code, flags and character set, and CatalogueKind reads the
 * DATA_TYPE and COLUMN_TYPE text. The entry point then works out the unsigned flag, auto-increment
 * and length. Map alone turns these into the field type and size, so both paths describe a column
 * alike. A result set's text lengths arrive in bytes and are divided by the character set's widest
 * character first, and a catalogue BIT width is read from COLUMN_TYPE.
 */
#include "data/mariadb/MariadbTypes.h"

#include <algorithm>

namespace data {

namespace {

// The connector's number of the binary "character set": bytes, not text.
constexpr unsigned kBinaryCharset = 63;

// Sizes are 16 bits: a negative value becomes 0, and anything past 65535 (a LONGTEXT-sized length,
// say) becomes 65535.
std::uint16_t Clamp(qint64 value) {
  return static_cast<std::uint16_t>(std::clamp<qint64>(value, 0, 65535));
}

// The kinds both places share; the callers work out which one a column is.
enum class Kind {
  Boolean, Tiny, Small, Medium, Int, Big, Decimal, Float, Date, Time, DateTime, Year,
  Char, VarChar, Text, Binary, VarBinary, Blob, Bit, Geometry, Json, Other
};

// Length is used only by the character, binary and bit kinds, and scale only by Decimal. Unsigned
// matters only for Small and Int, and auto-increment only for Medium and signed Int.
MappedType Map(Kind kind, bool isUnsigned, bool autoIncrement, qint64 length, int scale) {
  const auto integer = [autoIncrement] {
    return MappedType{autoIncrement ? ftAutoInc : ftInteger, 0};
  };
  switch (kind) {
    case Kind::Boolean: return {ftBoolean, 0};
    case Kind::Tiny: return {ftSmallint, 0};
    case Kind::Small: return {isUnsigned ? ftWord : ftSmallint, 0};
    case Kind::Medium: return integer();
    case Kind::Int: return isUnsigned ? MappedType{ftBCD, 0} : integer();
    case Kind::Big: return {ftBCD, 0};
    case Kind::Decimal: return {ftBCD, Clamp(scale)};
    case Kind::Float: return {ftFloat, 0};
    case Kind::Date: return {ftDate, 0};
    case Kind::Time: return {ftTime, 0};
    case Kind::DateTime: return {ftDateTime, 0};
    case Kind::Year: return {ftSmallint, 0};
    case Kind::Char: case Kind::VarChar: return {ftString, Clamp(length)};
    case Kind::Text: case Kind::Json: return {ftMemo, 0};
    case Kind::Binary: return {ftBytes, Clamp(length)};
    case Kind::VarBinary: return {ftVarBytes, Clamp(length)};
    case Kind::Blob: return {ftBlob, 0};
    // Bits are rounded up to whole bytes: BIT(12) gives (12 + 7) / 8 = 2 bytes, and BIT(1) gives
    // 1.
    case Kind::Bit: return {ftBytes, Clamp((length + 7) / 8)};
    case Kind::Geometry: return {ftTypedBinary, 0};
    // An unrecognised kind leaves the switch and maps to ftUnknown with size 0.
    case Kind::Other: break;
  }
  return {ftUnknown, 0};
}

// The widest character of the column's character set, in bytes (4 for utf8mb4).
unsigned CharacterWidth(unsigned charset) {
  // An unknown character set number, or one reporting no width, counts as 1 byte per character, so
  // the length is left as it is and nothing divides by zero.
  const MARIADB_CHARSET_INFO* info = mariadb_get_charset_by_nr(charset);
  return info && info->char_maxlen > 0 ? info->char_maxlen : 1;
}

Kind ResultKind(const MYSQL_FIELD& field) {
  const bool binary = field.charsetnr == kBinaryCharset;
  // ENUM and SET are text whatever type code the field carries, so the flags are tested before the
  // switch.
  if (field.flags & (ENUM_FLAG | SET_FLAG)) return Kind::Char;
  switch (field.type) {
    // A display width of 1 (TINYINT(1)) is read as a boolean; any other width is a small integer.
    case MYSQL_TYPE_TINY: return field.length == 1 ? Kind::Boolean : Kind::Tiny;
    case MYSQL_TYPE_SHORT: return Kind::Small;
    case MYSQL_TYPE_INT24: return Kind::Medium;
    case MYSQL_TYPE_LONG: return Kind::Int;
    case MYSQL_TYPE_LONGLONG: return Kind::Big;
    case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL: return Kind::Decimal;
    case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE: return Kind::Float;
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE: return Kind::Date;
    case MYSQL_TYPE_TIME: case MYSQL_TYPE_TIME2: return Kind::Time;
    case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_DATETIME2:
    case MYSQL_TYPE_TIMESTAMP: case MYSQL_TYPE_TIMESTAMP2: return Kind::DateTime;
    case MYSQL_TYPE_YEAR: return Kind::Year;
    // The binary character set is what tells BINARY from CHAR, VARBINARY from VARCHAR and a BLOB
    // from TEXT.
    case MYSQL_TYPE_STRING: return binary ? Kind::Binary : Kind::Char;
    case MYSQL_TYPE_VARCHAR: case MYSQL_TYPE_VAR_STRING:
      return binary ? Kind::VarBinary : Kind::VarChar;
    case MYSQL_TYPE_TINY_BLOB: case MYSQL_TYPE_MEDIUM_BLOB: case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB: return binary ? Kind::Blob : Kind::Text;
    case MYSQL_TYPE_JSON: return Kind::Json;
    case MYSQL_TYPE_BIT: return Kind::Bit;
    case MYSQL_TYPE_GEOMETRY: return Kind::Geometry;
    case MYSQL_TYPE_ENUM: case MYSQL_TYPE_SET: return Kind::Char;
    // A bare NULL has no type of its own: a string, as an expression's NULL is elsewhere.
    case MYSQL_TYPE_NULL: return Kind::VarChar;
    default: return Kind::Other;
  }
}

Kind CatalogueKind(const MariadbColumnType& column) {
  const QString type = column.dataType.toLower();
  // Only COLUMN_TYPE tells the two apart, case-insensitively: "tinyint(1) unsigned" is Boolean,
  // while "tinyint(4)" or a bare "tinyint" is Tiny.
  if (type == "tinyint") {
    return column.columnType.startsWith("tinyint(1)", Qt::CaseInsensitive) ? Kind::Boolean
                                                                          : Kind::Tiny;
  }
  static const struct {
    const char* name;
    Kind kind;
  } kNames[] = {
      {"smallint", Kind::Small},   {"mediumint", Kind::Medium},  {"int", Kind::Int},
      {"bigint", Kind::Big},       {"decimal", Kind::Decimal},   {"float", Kind::Float},
      {"double", Kind::Float},     {"date", Kind::Date},         {"time", Kind::Time},
      {"datetime", Kind::DateTime}, {"timestamp", Kind::DateTime}, {"year", Kind::Year},
      {"char", Kind::Char},        {"varchar", Kind::VarChar},   {"enum", Kind::Char},
      {"set", Kind::Char},         {"tinytext", Kind::Text},     {"text", Kind::Text},
      {"mediumtext", Kind::Text},  {"longtext", Kind::Text},     {"json", Kind::Json},
      {"binary", Kind::Binary},    {"varbinary", Kind::VarBinary}, {"tinyblob", Kind::Blob},
      {"blob", Kind::Blob},        {"mediumblob", Kind::Blob},   {"longblob", Kind::Blob},
      {"bit", Kind::Bit},          {"geometry", Kind::Geometry}, {"point", Kind::Geometry},
      {"linestring", Kind::Geometry}, {"polygon", Kind::Geometry},
      {"multipoint", Kind::Geometry}, {"multilinestring", Kind::Geometry},
      {"multipolygon", Kind::Geometry}, {"geometrycollection", Kind::Geometry},
      {"geomcollection", Kind::Geometry},
  };
  // Exact, lower-case match on DATA_TYPE; a name not in the table gives Other and so ftUnknown.
  for (const auto& entry : kNames)
    if (type == QLatin1String(entry.name)) return entry.kind;
  return Kind::Other;
}

// BIT(n) states its width in COLUMN_TYPE only.
qint64 BitWidth(const QString& columnType) {
  const qsizetype open = columnType.indexOf('(');
  // "bit(12)" gives 12 and a type with no parenthesis gives 1; text between the parentheses that
  // is not a number gives 0.
  return open < 0 ? 1 : columnType.mid(open + 1, columnType.indexOf(')') - open - 1).toLongLong();
}

}  // namespace

MappedType MariadbResultType(const MYSQL_FIELD& field) {
  const Kind kind = ResultKind(field);
  const bool isUnsigned = field.flags & UNSIGNED_FLAG;
  const bool autoIncrement = field.flags & AUTO_INCREMENT_FLAG;
  qint64 length = static_cast<qint64>(field.length);
  // Only CHAR and VARCHAR lengths are in bytes of text, so only they are divided: VARCHAR(30) in
  // utf8mb4 arrives as 120 and becomes 120 / 4 = 30. Binary lengths already count bytes.
  if (kind == Kind::Char || kind == Kind::VarChar) length /= CharacterWidth(field.charsetnr);
  // The connector's decimals count is the scale that Map uses for Decimal.
  return Map(kind, isUnsigned, autoIncrement, length, static_cast<int>(field.decimals));
}

MappedType MariadbCatalogueType(const MariadbColumnType& column) {
  const Kind kind = CatalogueKind(column);
  // Unsigned is found as a substring of COLUMN_TYPE, as in "int(10) unsigned".
  const bool isUnsigned = column.columnType.contains("unsigned", Qt::CaseInsensitive);
  // CHARACTER_MAXIMUM_LENGTH is not used for BIT; the width comes from COLUMN_TYPE instead.
  const qint64 length = kind == Kind::Bit ? BitWidth(column.columnType) : column.length;
  return Map(kind, isUnsigned, column.autoIncrement, length, column.scale);
}

}  // namespace data
