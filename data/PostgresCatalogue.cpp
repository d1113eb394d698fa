/*
 * Reads the catalogue of one PostgreSQL database: the list of user tables, and a table's fields
 * and indexes. A table name is first resolved to an OID by kResolveSql, and the field and index
 * queries then take that OID as their only parameter. Index queries return one row per key column,
 * ordered by index name. ReadIndexes folds each run of rows sharing a name into one IndexDef, then
 * sorts the indexes so that a primary key comes first. ReadPostgresStructure relies on that order:
 * when the first index is primary, its fields become the default index key.
 */
#include "data/PostgresCatalogue.h"

#include "data/CatalogueOrder.h"
#include "data/Exceptions.h"
#include "data/PostgresTypes.h"

namespace data {

namespace {

// Schemas named pg_* (pg_catalog, pg_toast, pg_temp_N) are the server's own; no user
// schema may take that prefix.
constexpr char kUserRelations[] =
    "c.relkind IN ('r', 'p', 'v', 'm', 'f')"
    " AND n.nspname <> 'information_schema' AND n.nspname !~ '^pg_'";

// The third column is whether the table is visible on the search path; ReadPostgresTableNames
// lists a visible table by its bare name and any other as schema.table, the two forms kResolveSql
// accepts back.
const QByteArray kTableNamesSql = QByteArray(
    "SELECT n.nspname, c.relname, pg_catalog.pg_table_is_visible(c.oid)"
    " FROM pg_catalog.pg_class c"
    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE ") + kUserRelations;

// The parameter is typed text at every use: left to the server, the comparison with relname
// would make it a `name`, cut to 63 bytes, and a schema.table longer than that would never be
// found.
const QByteArray kResolveSql = QByteArray(
    "SELECT c.oid FROM pg_catalog.pg_class c"
    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE ") + kUserRelations +
    " AND ((c.relname = $1::pg_catalog.text AND pg_catalog.pg_table_is_visible(c.oid))"
    "      OR n.nspname::pg_catalog.text || '.' || c.relname::pg_catalog.text"
    "         = $1::pg_catalog.text)"
    " ORDER BY c.relname = $1::pg_catalog.text AND pg_catalog.pg_table_is_visible(c.oid) DESC"
    " LIMIT 1";

// A domain counts as its base type; serial columns own their sequence ('a' dependency),
// identity columns say so themselves.
constexpr char kFieldsSql[] =
    "SELECT a.attname, COALESCE(b.typname, t.typname), COALESCE(b.typcategory, t.typcategory),"
    "  CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END,"
    "  a.attnotnull OR (t.typtype = 'd' AND t.typnotnull),"
    "  a.attidentity <> '' OR EXISTS (SELECT 1 FROM pg_catalog.pg_depend d"
    "    JOIN pg_catalog.pg_class s ON s.oid = d.objid AND s.relkind = 'S'"
    "    WHERE d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass"
    "      AND d.refobjid = a.attrelid AND d.refobjsubid = a.attnum AND d.deptype = 'a')"
    " FROM pg_catalog.pg_attribute a"
    " JOIN pg_catalog.pg_type t ON t.oid = a.atttypid"
    " LEFT JOIN pg_catalog.pg_type b ON t.typtype = 'd' AND b.oid = t.typbasetype"
    " WHERE a.attrelid = $1::pg_catalog.oid AND a.attnum > 0 AND NOT a.attisdropped"
    " ORDER BY a.attnum";

// One row per key column of each index. int2vector and oidvector subscripts start at 0.
constexpr char kIndexesSql[] =
    "SELECT ic.relname, i.indisprimary, i.indisunique, i.indexprs IS NOT NULL,"
    "  COALESCE(pg_catalog.pg_get_expr(i.indpred, i.indrelid, true), ''),"
    "  COALESCE(a.attname, ''),"
    "  pg_catalog.pg_get_indexdef(i.indexrelid, k.n, true),"
    "  (i.indoption[k.n - 1] & 1) <> 0,"
    "  COALESCE(NOT co.collisdeterministic, false) OR kt.typname = 'citext'"
    " FROM pg_catalog.pg_index i"
    " JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid"
    " CROSS JOIN LATERAL pg_catalog.generate_series(1, i.indnkeyatts::integer) AS k(n)"
    " LEFT JOIN pg_catalog.pg_attribute a"
    "   ON a.attrelid = i.indrelid AND a.attnum = i.indkey[k.n - 1] AND i.indkey[k.n - 1] <> 0"
    " JOIN pg_catalog.pg_attribute ia ON ia.attrelid = i.indexrelid AND ia.attnum = k.n"
    " JOIN pg_catalog.pg_type kt ON kt.oid = ia.atttypid"
    " LEFT JOIN pg_catalog.pg_collation co ON co.oid = i.indcollation[k.n - 1]"
    " WHERE i.indrelid = $1::pg_catalog.oid"
    " ORDER BY ic.relname, k.n";

// Decodes the value as UTF-8 with the byte length libpq reports; a SQL NULL comes back from libpq
// as an empty string.
QString Text(const PGresult* result, int row, int column) {
  return QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

// Booleans arrive in text form as "t" or "f"; anything else, including a NULL's empty string,
// reads as false.
bool Flag(const PGresult* result, int row, int column) {
  return PQgetvalue(result, row, column)[0] == 't';
}

// When both a visible table literally named "s.t" and table t of schema s match, the ORDER BY puts
// the visible bare-name match first and LIMIT 1 keeps it.
QByteArray ResolveTable(PostgresLink& link, const QString& tableName) {
  PgResult found = link.RunWithParameters(kResolveSql.constData(), {tableName.toUtf8()});
  if (PQntuples(found.get()) == 0) {
    throw EDBEngineError(QStringLiteral("relation \"%1\" does not exist").arg(tableName));
  }
  // The OID stays in its decimal text form, which the other queries take straight back as their
  // $1::oid parameter.
  return QByteArray(PQgetvalue(found.get(), 0, 0));
}

QList<FieldDef> ReadFields(PostgresLink& link, const QByteArray& oid) {
  PgResult rows = link.RunWithParameters(kFieldsSql, {oid});
  QList<FieldDef> fields;
  for (int row = 0; row < PQntuples(rows.get()); ++row) {
    PostgresType type;
    type.name = PQgetvalue(rows.get(), row, 1);
    type.category = PQgetvalue(rows.get(), row, 2)[0];
    // The modifier is atttypmod, or the domain's typtypmod for a domain column; the text "-1"
    // converts to -1.
    type.modifier = QByteArray(PQgetvalue(rows.get(), row, 3)).toInt();
    // Column 5 is true for an identity column or one that owns a serial sequence, and is handed to
    // PostgresFieldType with the type.
    const MappedType mapped = PostgresFieldType(type, Flag(rows.get(), row, 5));
    fields.append(FieldDef{Text(rows.get(), row, 0), mapped.type, mapped.size,
                           Flag(rows.get(), row, 4)});
  }
  return fields;
}

// Folds the key-column rows of one index (rows [first, end)) into its definition.
IndexDef IndexFromRows(const PGresult* rows, int first, int end) {
  IndexDef index;
  index.Name = Text(rows, first, 0);
  // A primary key sets Unique as well, so a check for uniqueness alone also finds it.
  if (Flag(rows, first, 1)) index.Options |= IndexOption::Primary | IndexOption::Unique;
  if (Flag(rows, first, 2)) index.Options |= IndexOption::Unique;
  const bool expression = Flag(rows, first, 3);
  if (expression) index.Options |= IndexOption::Expression;
  index.Condition = Text(rows, first, 4);
  QStringList fields, keys;
  for (int row = first; row < end; ++row) {
    fields << Text(rows, row, 5);
    keys << Text(rows, row, 6);
    // Descending and CaseInsensitive are set for the whole index as soon as any one key column has
    // them.
    if (Flag(rows, row, 7)) index.Options |= IndexOption::Descending;
    if (Flag(rows, row, 8)) index.Options |= IndexOption::CaseInsensitive;
  }
  // In an expression index the key columns have no attribute, so their names are empty; each key's
  // text from pg_get_indexdef is used instead, joined with ", ".
  if (expression) {
    index.Expression = keys.join(QStringLiteral(", "));
  } else {
    // Plain key columns are joined with ';', for example "a;b"; ReadPostgresStructure splits them
    // on the same character.
    index.Fields = fields.join(';');
  }
  return index;
}

QList<IndexDef> ReadIndexes(PostgresLink& link, const QByteArray& oid) {
  PgResult rows = link.RunWithParameters(kIndexesSql, {oid});
  QList<IndexDef> indexes;
  const int count = PQntuples(rows.get());
  // Rows are ordered by index name, so an index's rows always sit next to each other. For names
  // idx, idx, pk the runs are [0, 2) and [2, 3).
  for (int first = 0; first < count;) {
    int end = first + 1;
    while (end < count && Text(rows.get(), end, 0) == Text(rows.get(), first, 0)) ++end;
    indexes.append(IndexFromRows(rows.get(), first, end));
    first = end;
  }
  // The primary key must come first, because ReadPostgresStructure takes the default key from the
  // first index only.
  SortIndexesPrimaryFirstThenByName(indexes);
  return indexes;
}

}  // namespace

QStringList ReadPostgresTableNames(PostgresLink& link) {
  PgResult rows = link.RunWithParameters(kTableNamesSql.constData(), {});
  QStringList names;
  for (int row = 0; row < PQntuples(rows.get()); ++row) {
    const QString table = Text(rows.get(), row, 1);
    names << (Flag(rows.get(), row, 2) ? table : Text(rows.get(), row, 0) + '.' + table);
  }
  SortCatalogueNames(names);
  return names;
}

QList<IndexDef> ReadPostgresIndexes(PostgresLink& link, const QString& tableName) {
  return ReadIndexes(link, ResolveTable(link, tableName));
}

TableStructure ReadPostgresStructure(PostgresLink& link, const QString& tableName) {
  // Resolving the name once means the fields and the indexes are both read from the same relation.
  const QByteArray oid = ResolveTable(link, tableName);
  TableStructure structure;
  structure.Fields = ReadFields(link, oid);
  structure.Indexes = ReadIndexes(link, oid);
  if (!structure.Indexes.isEmpty() &&
      structure.Indexes.first().Options.testFlag(IndexOption::Primary)) {
    // SkipEmptyParts turns an empty Fields string into an empty list instead of a list holding one
    // empty name.
    structure.DefaultIndexKey = structure.Indexes.first().Fields.split(';', Qt::SkipEmptyParts);
  }
  return structure;
}

}  // namespace data
