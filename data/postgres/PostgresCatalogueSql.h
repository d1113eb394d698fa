// The catalogue queries of PostgreSQL, in one place: the one-table reads (resolve a listed name,
// its fields, its indexes) and the whole-database reads of a report over every table.
// Every one-table query reaches the catalogue through its indexes (pg_class by name or OID,
// pg_attribute and pg_index by table, pg_depend by what an object depends on), so opening a
// table costs the same in a schema of fifteen tables or of thousands.
// The parameter types are written at every use: left to the server, a comparison with relname
// would make a parameter a `name`, cut to 63 bytes, and a longer schema.table would never match.
#pragma once

namespace data::pgcatalogue {

// Schemas named pg_* (pg_catalog, pg_toast, pg_temp_N) are the server's own; no user
// schema may take that prefix.
#define BRODEX_PG_USER_RELATIONS                                \
  "c.relkind IN ('r', 'p', 'v', 'm', 'f')"                      \
  " AND n.nspname <> 'information_schema' AND n.nspname !~ '^pg_'"

// The listed name of a relation: its bare name when the search path finds it by that name,
// else schema.table. Columns: schema, name, visible, OID.
inline constexpr char kTableNamesSql[] =
    "SELECT n.nspname, c.relname, pg_catalog.pg_table_is_visible(c.oid), c.oid"
    " FROM pg_catalog.pg_class c"
    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE " BRODEX_PG_USER_RELATIONS;

// $1 the listed name, $2 the names the table itself may have (the whole name, and what follows
// each dot in it) as a text array: the lookup by relname uses pg_class's name index, and the
// exact test on the whole text comes after it. The visible table of the bare name wins.
inline constexpr char kResolveSql[] =
    "SELECT c.oid FROM pg_catalog.pg_class c"
    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relname = ANY ($2::pg_catalog.name[]) AND " BRODEX_PG_USER_RELATIONS
    " AND ((c.relname::pg_catalog.text = $1::pg_catalog.text"
    "       AND pg_catalog.pg_table_is_visible(c.oid))"
    "      OR n.nspname::pg_catalog.text || '.' || c.relname::pg_catalog.text"
    "         = $1::pg_catalog.text)"
    " ORDER BY c.relname::pg_catalog.text = $1::pg_catalog.text"
    "          AND pg_catalog.pg_table_is_visible(c.oid) DESC"
    " LIMIT 1";

// The columns of a fields row (see PostgresCatalogueRows.h). A domain counts as its base type;
// identity columns say so themselves, and a serial column owns its sequence (an 'a'
// dependency of the sequence on the column).
#define BRODEX_PG_FIELD_COLUMNS                                                         \
  "a.attname, COALESCE(b.typname, t.typname), COALESCE(b.typcategory, t.typcategory),"  \
  " CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END,"                   \
  " a.attnotnull OR (t.typtype = 'd' AND t.typnotnull),"                                \
  " a.attidentity <> '' OR owned.column_owns IS NOT NULL"

#define BRODEX_PG_FIELD_TYPES                             \
  " JOIN pg_catalog.pg_type t ON t.oid = a.atttypid"      \
  " LEFT JOIN pg_catalog.pg_type b ON t.typtype = 'd' AND b.oid = t.typbasetype"

#define BRODEX_PG_OWNED_SEQUENCE                                                   \
  " JOIN pg_catalog.pg_class s ON s.oid = d.objid AND s.relkind = 'S'"             \
  " WHERE d.refclassid = 'pg_catalog.pg_class'::pg_catalog.regclass"              \
  "   AND d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND d.deptype = 'a'"

// $1 the table's OID. The sequence lookup is a lateral probe per column on pg_depend's index
// of (refclassid, refobjid, refobjsubid): a plain EXISTS let the planner hash the whole of
// pg_depend once per table.
inline constexpr char kFieldsSql[] =
    "SELECT " BRODEX_PG_FIELD_COLUMNS
    " FROM pg_catalog.pg_attribute a" BRODEX_PG_FIELD_TYPES
    " LEFT JOIN LATERAL (SELECT true AS column_owns FROM pg_catalog.pg_depend d"
    BRODEX_PG_OWNED_SEQUENCE
    "   AND d.refobjid = $1::pg_catalog.oid AND d.refobjsubid = a.attnum LIMIT 1) owned ON true"
    " WHERE a.attrelid = $1::pg_catalog.oid AND a.attnum > 0 AND NOT a.attisdropped"
    " ORDER BY a.attnum";

// Every listed relation's fields, then the table's OID and the column's number, in no order:
// sorting some 30,000 wide rows made the server spill to disk, and the reader puts each
// table's few columns in order itself. The owned sequences are read once for the whole
// database.
inline constexpr char kAllFieldsSql[] =
    "SELECT " BRODEX_PG_FIELD_COLUMNS ", a.attrelid, a.attnum"
    " FROM pg_catalog.pg_class c"
    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " JOIN pg_catalog.pg_attribute a"
    "   ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped" BRODEX_PG_FIELD_TYPES
    " LEFT JOIN (SELECT DISTINCT d.refobjid, d.refobjsubid, true AS column_owns"
    "   FROM pg_catalog.pg_depend d" BRODEX_PG_OWNED_SEQUENCE ") owned"
    "   ON owned.refobjid = a.attrelid AND owned.refobjsubid = a.attnum"
    " WHERE " BRODEX_PG_USER_RELATIONS;

// The columns of an index key row, one row per key column. int2vector and oidvector
// subscripts start at 0. Deparsing is the costly part of the query (each call opens the
// index or table afresh), so the condition and, for an expression index, the whole
// definition are given on the first key row only, which is the row that starts an index.
// The keys of an expression index print as the definition states them, with operator class,
// collation and direction; pg_get_indexdef for one column gives the bare expression only.
#define BRODEX_PG_INDEX_COLUMNS                                                              \
  "ic.relname, i.indisprimary, i.indisunique, i.indexprs IS NOT NULL,"                       \
  " CASE WHEN k.n = 1 THEN COALESCE(pg_catalog.pg_get_expr(i.indpred, i.indrelid, true), '')" \
  "      ELSE '' END,"                                                                       \
  " COALESCE(a.attname, ''),"                                                                \
  " CASE WHEN i.indexprs IS NOT NULL AND k.n = 1"                                            \
  "      THEN pg_catalog.pg_get_indexdef(i.indexrelid, 0, true) ELSE '' END,"                \
  " (i.indoption[k.n - 1] & 1) <> 0,"                                             \
  " COALESCE(NOT co.collisdeterministic, false) OR kt.typname = 'citext'"

#define BRODEX_PG_KEY_COLUMN                                                                \
  " LEFT JOIN pg_catalog.pg_attribute a"                                                    \
  "   ON a.attrelid = i.indrelid AND a.attnum = i.indkey[k.n - 1] AND i.indkey[k.n - 1] <> 0"

#define BRODEX_PG_INDEX_KEYS                                                                \
  " JOIN pg_catalog.pg_class ic ON ic.oid = i.indexrelid"                                   \
  " CROSS JOIN LATERAL pg_catalog.generate_series(1, i.indnkeyatts::integer) AS k(n)"       \
  BRODEX_PG_KEY_COLUMN                                                                      \
  " JOIN pg_catalog.pg_attribute ia ON ia.attrelid = i.indexrelid AND ia.attnum = k.n"      \
  " JOIN pg_catalog.pg_type kt ON kt.oid = ia.atttypid"                                     \
  " LEFT JOIN pg_catalog.pg_collation co ON co.oid = i.indcollation[k.n - 1]"

// $1 the table's OID.
inline constexpr char kIndexesSql[] =
    "SELECT " BRODEX_PG_INDEX_COLUMNS " FROM pg_catalog.pg_index i" BRODEX_PG_INDEX_KEYS
    " WHERE i.indrelid = $1::pg_catalog.oid"
    " ORDER BY ic.relname, k.n";

// Every listed relation's index key rows, the table's OID last, grouped by table and index.
inline constexpr char kAllIndexesSql[] =
    "SELECT " BRODEX_PG_INDEX_COLUMNS ", i.indrelid FROM pg_catalog.pg_index i"
    " JOIN pg_catalog.pg_class c ON c.oid = i.indrelid"
    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace" BRODEX_PG_INDEX_KEYS
    " WHERE " BRODEX_PG_USER_RELATIONS
    " ORDER BY i.indrelid, ic.relname, k.n";

// A slice of the listed relations, for the walk that reads them a slice at a time: both texts
// name the slice's tables by the marker kSliceMarker, which the reader replaces with an OID
// array literal (digits only), and reach pg_attribute, pg_depend and pg_index through their
// indexes by table, so a slice costs the same in a schema of any size. The fields come in no
// order, the index key rows grouped by table and index, as in the whole-database read.
// A slice is read after kSliceSettingsSql in the same transaction: the planner's estimates for
// a few hundred tables pass the server's JIT threshold, and compiling the query took longer
// (some 20 ms a slice) than running it.
inline constexpr char kSliceMarker[] = "@slice";
inline constexpr char kSliceSettingsSql[] = "SELECT pg_catalog.set_config('jit', 'off', true)";
inline constexpr char kSliceFieldsSql[] =
    "SELECT " BRODEX_PG_FIELD_COLUMNS ", a.attrelid, a.attnum"
    " FROM pg_catalog.pg_attribute a" BRODEX_PG_FIELD_TYPES
    " LEFT JOIN (SELECT DISTINCT d.refobjid, d.refobjsubid, true AS column_owns"
    "   FROM pg_catalog.pg_depend d" BRODEX_PG_OWNED_SEQUENCE
    "   AND d.refobjid = ANY (@slice::pg_catalog.oid[])) owned"
    "   ON owned.refobjid = a.attrelid AND owned.refobjsubid = a.attnum"
    " WHERE a.attrelid = ANY (@slice::pg_catalog.oid[]) AND a.attnum > 0 AND NOT a.attisdropped";
// A key column's name is a probe on pg_attribute's index for each key here (OFFSET 0 keeps
// the planner from making it a join that hashes the whole of pg_attribute for every slice).
#undef BRODEX_PG_KEY_COLUMN
#define BRODEX_PG_KEY_COLUMN                                                        \
  " LEFT JOIN LATERAL (SELECT a.attname FROM pg_catalog.pg_attribute a"             \
  "   WHERE a.attrelid = i.indrelid AND a.attnum = i.indkey[k.n - 1]"               \
  "     AND i.indkey[k.n - 1] <> 0 OFFSET 0) a ON true"
inline constexpr char kSliceIndexesSql[] =
    "SELECT " BRODEX_PG_INDEX_COLUMNS ", i.indrelid FROM pg_catalog.pg_index i" BRODEX_PG_INDEX_KEYS
    " WHERE i.indrelid = ANY (@slice::pg_catalog.oid[])"
    " ORDER BY i.indrelid, ic.relname, k.n";

#undef BRODEX_PG_USER_RELATIONS
#undef BRODEX_PG_FIELD_COLUMNS
#undef BRODEX_PG_FIELD_TYPES
#undef BRODEX_PG_OWNED_SEQUENCE
#undef BRODEX_PG_INDEX_COLUMNS
#undef BRODEX_PG_INDEX_KEYS
#undef BRODEX_PG_KEY_COLUMN

}  // namespace data::pgcatalogue
