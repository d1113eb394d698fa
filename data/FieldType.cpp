// Declared column type -> TFieldType. One table serves SQLite declared types and PostgreSQL
// type names; what the table does not name falls back to SQLite's own affinity rules, so any
// type a SQLite schema can hold still gets a sensible field type.
#include "data/FieldType.h"

#include <QHash>
#include <QStringList>
#include <limits>

namespace data {
namespace {

// Where a declared length or scale lands in Size.
enum class SizeFrom { None, FirstArg, SecondArg };

// One entry of the named-type table: the field type a declared name maps to, and which
// parenthesised argument, if any, becomes the size.
struct TypeRule {
  TFieldType type;
  SizeFrom size;
};

// "CHARACTER VARYING(30)" -> name "CHARACTER VARYING", args {"30"}.
// "timestamp(3) with time zone" -> name "TIMESTAMP WITH TIME ZONE", args {"3"}.
struct SplitType {
  // Upper-case, with the parenthesised part cut out and runs of blanks collapsed to one, so it can
  // be looked up in the table as is.
  QString name;
  // Each comma-separated argument, trimmed; empty only when there is no opening parenthesis.
  QStringList args;
};

SplitType Split(const QString& declared) {
  SplitType result;
  QString name = declared.toUpper();
  // Only the first parenthesised group is taken, and an unclosed one runs to the end, so
  // "VARCHAR(30" still yields args {"30"} and the name VARCHAR.
  const qsizetype open = name.indexOf('(');
  if (open >= 0) {
    qsizetype close = name.indexOf(')', open);
    if (close < 0) close = name.size();
    for (const QString& arg : name.mid(open + 1, close - open - 1).split(','))
      result.args << arg.trimmed();
    // Joining the parts with a blank keeps words on either side of the arguments apart, as in
    // "TIMESTAMP(3)WITH TIME ZONE"; simplified() then removes the extra blanks.
    name = name.left(open) + ' ' + name.mid(close + 1);
  }
  result.name = name.simplified();
  return result;
}

// Built once, on the first call, as a function-local static; keys are exact upper-case names after
// Split, so "VARCHAR2" or "UNSIGNED BIG INT" miss it and fall to affinity.
const QHash<QString, TypeRule>& NamedTypes() {
  static const QHash<QString, TypeRule> table = {
      {"CHAR", {ftString, SizeFrom::FirstArg}},
      {"VARCHAR", {ftString, SizeFrom::FirstArg}},
      {"NCHAR", {ftString, SizeFrom::FirstArg}},
      {"NVARCHAR", {ftString, SizeFrom::FirstArg}},
      {"CHARACTER", {ftString, SizeFrom::FirstArg}},
      {"CHARACTER VARYING", {ftString, SizeFrom::FirstArg}},
      {"VARYING CHARACTER", {ftString, SizeFrom::FirstArg}},
      {"NATIVE CHARACTER", {ftString, SizeFrom::FirstArg}},
      {"BPCHAR", {ftString, SizeFrom::FirstArg}},
      {"TEXT", {ftMemo, SizeFrom::None}},
      {"CLOB", {ftMemo, SizeFrom::None}},
      {"MEMO", {ftMemo, SizeFrom::None}},
      {"LONGTEXT", {ftMemo, SizeFrom::None}},
      {"JSON", {ftMemo, SizeFrom::None}},
      {"JSONB", {ftMemo, SizeFrom::None}},
      {"XML", {ftMemo, SizeFrom::None}},
      {"FMTMEMO", {ftFmtMemo, SizeFrom::None}},
      {"RTF", {ftFmtMemo, SizeFrom::None}},
      {"SMALLINT", {ftSmallint, SizeFrom::None}},
      {"INT2", {ftSmallint, SizeFrom::None}},
      {"TINYINT", {ftSmallint, SizeFrom::None}},
      {"SMALLSERIAL", {ftSmallint, SizeFrom::None}},
      {"INTEGER", {ftInteger, SizeFrom::None}},
      {"INT", {ftInteger, SizeFrom::None}},
      {"INT4", {ftInteger, SizeFrom::None}},
      {"MEDIUMINT", {ftInteger, SizeFrom::None}},
      {"SERIAL", {ftAutoInc, SizeFrom::None}},
      {"SERIAL4", {ftAutoInc, SizeFrom::None}},
      {"WORD", {ftWord, SizeFrom::None}},
      {"UNSIGNED SMALLINT", {ftWord, SizeFrom::None}},
      {"BIGINT", {ftBCD, SizeFrom::None}},
      {"INT8", {ftBCD, SizeFrom::None}},
      {"BIGSERIAL", {ftBCD, SizeFrom::None}},
      {"SERIAL8", {ftBCD, SizeFrom::None}},
      {"BOOLEAN", {ftBoolean, SizeFrom::None}},
      {"BOOL", {ftBoolean, SizeFrom::None}},
      {"REAL", {ftFloat, SizeFrom::None}},
      {"FLOAT", {ftFloat, SizeFrom::None}},
      {"FLOAT4", {ftFloat, SizeFrom::None}},
      {"FLOAT8", {ftFloat, SizeFrom::None}},
      {"DOUBLE", {ftFloat, SizeFrom::None}},
      {"DOUBLE PRECISION", {ftFloat, SizeFrom::None}},
      {"MONEY", {ftCurrency, SizeFrom::None}},
      {"CURRENCY", {ftCurrency, SizeFrom::None}},
      {"DECIMAL", {ftBCD, SizeFrom::SecondArg}},
      {"NUMERIC", {ftBCD, SizeFrom::SecondArg}},
      {"NUMBER", {ftBCD, SizeFrom::SecondArg}},
      {"DATE", {ftDate, SizeFrom::None}},
      {"TIME", {ftTime, SizeFrom::None}},
      {"TIMETZ", {ftTime, SizeFrom::None}},
      {"TIME WITH TIME ZONE", {ftTime, SizeFrom::None}},
      {"TIME WITHOUT TIME ZONE", {ftTime, SizeFrom::None}},
      {"DATETIME", {ftDateTime, SizeFrom::None}},
      {"TIMESTAMP", {ftDateTime, SizeFrom::None}},
      {"TIMESTAMPTZ", {ftDateTime, SizeFrom::None}},
      {"TIMESTAMP WITH TIME ZONE", {ftDateTime, SizeFrom::None}},
      {"TIMESTAMP WITHOUT TIME ZONE", {ftDateTime, SizeFrom::None}},
      {"BINARY", {ftBytes, SizeFrom::FirstArg}},
      {"BYTES", {ftBytes, SizeFrom::FirstArg}},
      {"VARBINARY", {ftVarBytes, SizeFrom::FirstArg}},
      {"VARBYTES", {ftVarBytes, SizeFrom::FirstArg}},
      {"BLOB", {ftBlob, SizeFrom::None}},
      {"BYTEA", {ftBlob, SizeFrom::None}},
      {"LONGBLOB", {ftBlob, SizeFrom::None}},
      {"GRAPHIC", {ftGraphic, SizeFrom::None}},
      {"IMAGE", {ftGraphic, SizeFrom::None}},
      {"PICTURE", {ftGraphic, SizeFrom::None}},
      {"BITMAP", {ftGraphic, SizeFrom::None}},
      {"TYPEDBINARY", {ftTypedBinary, SizeFrom::None}},
  };
  return table;
}

// Reads the argument at `index` as a size: a missing, non-numeric or negative one gives 0, and
// anything above 65535 is capped, so "NUMERIC(10,2)" at index 1 gives 2 and "VARCHAR(100000)"
// gives 65535.
std::uint16_t SizeArg(const QStringList& args, int index) {
  if (index >= args.size()) return 0;
  bool ok = false;
  const qlonglong value = args[index].toLongLong(&ok);
  if (!ok || value < 0) return 0;
  return static_cast<std::uint16_t>(std::min<qlonglong>(value, std::numeric_limits<std::uint16_t>::max()));
}

// SQLite's rules for a type name it does not know (section "Determination Of Column Affinity").
TFieldType ByAffinity(const QString& name) {
  // The order of the tests matters: "CHARINT" is an integer because INT is tested first, and
  // "FLOATING POINT" hits INT (in POINT) before FLOA.
  if (name.contains("INT")) return ftInteger;
  if (name.contains("CHAR") || name.contains("CLOB") || name.contains("TEXT")) return ftMemo;
  if (name.contains("BLOB")) return ftBlob;
  if (name.contains("REAL") || name.contains("FLOA") || name.contains("DOUB")) return ftFloat;
  // A name matching none of the rules, the empty name included, stays ftUnknown.
  return ftUnknown;
}

}  // namespace

// Splits the declaration, looks the name up in the table and, on a miss, falls back to affinity;
// then adjusts the result for a missing length and for auto-increment.
MappedType MapDeclaredType(const QString& declared, bool autoIncrement) {
  const SplitType split = Split(declared);
  MappedType mapped;
  const auto rule = NamedTypes().constFind(split.name);
  if (rule == NamedTypes().constEnd()) {
    mapped.type = ByAffinity(split.name);
  } else {
    mapped.type = rule->type;
    // For NUMERIC(10,2) the size is the scale 2, not the precision; a DECIMAL without a scale gets
    // 0.
    if (rule->size == SizeFrom::FirstArg) mapped.size = SizeArg(split.args, 0);
    if (rule->size == SizeFrom::SecondArg) mapped.size = SizeArg(split.args, 1);
  }
  // A character type without a length has no fixed size: it holds text of any length.
  if (mapped.type == ftString && split.args.isEmpty()) mapped.type = ftMemo;
  // Only a plain integer becomes ftAutoInc: a BIGINT column maps to ftBCD and keeps that type even
  // when it auto-increments.
  if (autoIncrement && mapped.type == ftInteger) mapped.type = ftAutoInc;
  return mapped;
}

}  // namespace data
