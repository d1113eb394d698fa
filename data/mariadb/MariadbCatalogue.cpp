/*
 * Reads the alias's tables and their structures from information_schema, each Select returning
 * every row as strings with NULL as a null QString. Fields come from COLUMNS in ordinal order.
 * Indexes come from STATISTICS ordered by index name and key position, and BuildIndexes merges
 * each run of rows that share a name into one IndexDef. Whether STATISTICS has an EXPRESSION
 * column is probed once and kept in the connection's optional. ReadAllStructures runs the same two
 * queries for the whole schema and splits the rows by table name.
 */
#include "data/mariadb/MariadbCatalogue.h"

#include "data/CatalogueOrder.h"
#include "data/Exceptions.h"
#include "data/mariadb/MariadbTypes.h"

#include <QHash>

namespace data {

namespace {

// The columns of COLUMNS each read takes, in this order (the bulk read puts TABLE_NAME
// first).
constexpr char kColumnFields[] =
    "COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_SCALE, IS_NULLABLE,"
    " EXTRA, COLLATION_NAME";
// Positions in a COLUMNS row as kColumnFields lists them; bulk rows have TABLE_NAME cut off before
// they reach here.
enum ColumnField { kName, kDataType, kColumnType, kLength, kScale, kNullable, kExtra, kCollation };

// The key parts of STATISTICS each read takes.
constexpr char kStatisticsFields[] = "INDEX_NAME, NON_UNIQUE, COLUMN_NAME, SUB_PART, COLLATION";
// kExpression lies past kStatisticsFields and is present only when the probe found the column;
// without it, row.value(kExpression) yields a null string.
enum StatisticsField { kIndex, kNonUnique, kColumn, kSubPart, kOrder, kExpression };

// The index of this name is flagged Primary, and its columns become the default index key.
constexpr char kPrimaryName[] = "PRIMARY";

// A NULL length or scale converts to 0. A field is required only when IS_NULLABLE is exactly "NO".
FieldDef MakeField(const QStringList& row) {
  MariadbColumnType type;
  type.dataType = row[kDataType];
  type.columnType = row[kColumnType];
  type.length = row[kLength].toLongLong();
  type.scale = row[kScale].toInt();
  type.autoIncrement = row[kExtra].contains("auto_increment", Qt::CaseInsensitive);
  const MappedType mapped = MariadbCatalogueType(type);
  return FieldDef{row[kName], mapped.type, mapped.size, row[kNullable] == "NO"};
}

// A key part as the index states it: the column, with its prefix length when only a prefix
// is indexed; or a functional key part's expression.
QString KeyPart(const QStringList& row) {
  // A NULL COLUMN_NAME marks a functional key part. A 10-character prefix of name gives
  // "name(10)".
  if (row[kColumn].isNull()) return row.value(kExpression);
  return row[kSubPart].isNull() ? row[kColumn] : row[kColumn] + "(" + row[kSubPart] + ")";
}

}  // namespace

MariadbCatalogue::Rows MariadbCatalogue::Select(const QByteArray& sql) {
  link_.Send(sql);
  // The whole result is stored before any row is read; a null result goes to RaiseFailure.
  MYSQL_RES* result = mysql_store_result(link_.Handle());
  if (!result) link_.RaiseFailure();
  Rows rows;
  const unsigned count = mysql_num_fields(result);
  while (MYSQL_ROW row = mysql_fetch_row(result)) {
    const unsigned long* lengths = mysql_fetch_lengths(result);
    QStringList values;
    for (unsigned i = 0; i < count; ++i) {
      // The lengths keep values that hold zero bytes whole, and a NULL stays a null QString, which
      // KeyPart and BuildIndexes test for.
      values << (row[i] ? QString::fromUtf8(row[i], static_cast<qsizetype>(lengths[i]))
                        : QString());
    }
    rows << values;
  }
  mysql_free_result(result);
  return rows;
}

// A string literal by the connector's escaping, which follows the session's
// NO_BACKSLASH_ESCAPES.
QByteArray MariadbCatalogue::Literal(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  // The escaping writes at most two bytes for each input byte plus a terminator, hence this size;
  // the returned length trims the buffer.
  QByteArray escaped(bytes.size() * 2 + 1, '\0');
  const unsigned long length = mysql_real_escape_string(
      link_.Handle(), escaped.data(), bytes.constData(), static_cast<unsigned long>(bytes.size()));
  escaped.truncate(static_cast<qsizetype>(length));
  return "'" + escaped + "'";
}

QByteArray MariadbCatalogue::SchemaFilter() {
  link_.EnsureOpen();
  const QByteArray schema = database_.isEmpty() ? QByteArray("DATABASE()") : Literal(database_);
  return " WHERE TABLE_SCHEMA = " + schema;
}

QByteArray MariadbCatalogue::TableFilter(const QString& tableName) {
  return SchemaFilter() + " AND TABLE_NAME = " + Literal(tableName);
}

QStringList MariadbCatalogue::TableNames() {
  QStringList names;
  for (const QStringList& row :
       Select("SELECT TABLE_NAME FROM information_schema.TABLES" + SchemaFilter()))
    names << row[0];
  SortCatalogueNames(names);
  return names;
}

bool MariadbCatalogue::StatisticsHaveExpressions() {
  static const QByteArray kProbe =
      "SELECT 1 FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'information_schema'"
      " AND TABLE_NAME = 'STATISTICS' AND COLUMN_NAME = 'EXPRESSION'";
  // The answer lives in the optional behind expressions_, so later catalogues on the same
  // connection reuse it; a probe with no rows stores false.
  if (!expressions_->has_value()) *expressions_ = !Select(kProbe).isEmpty();
  return **expressions_;
}

void MariadbCatalogue::RaiseMissingTable(const QString& tableName) {
  // The server's own words for a table that is not there.
  QString quoted = tableName;
  quoted.replace("`", "``");
  // The server's error for the missing table is meant to come from this query; the throw below is
  // reached only when Run returns.
  link_.Run("SELECT * FROM `" + quoted.toUtf8() + "` LIMIT 0");
  throw EDBEngineError(QString("Table '%1' has no columns that can be read").arg(tableName));
}

QList<IndexDef> MariadbCatalogue::BuildIndexes(const Rows& statistics, const Rows& columns,
                                               QStringList* primaryKey) {
  // A key part whose column has a _ci collation marks its whole index CaseInsensitive.
  QHash<QString, QString> collations;
  for (const QStringList& column : columns) collations.insert(column[kName], column[kCollation]);
  QList<IndexDef> indexes;
  QStringList parts;
  bool expression = false;
  // Finishes the last index begun: expression parts are joined with ", " into Expression, and
  // column parts with ';' into Fields.
  const auto close = [&] {
    if (indexes.isEmpty()) return;
    if (expression) {
      indexes.last().Options |= IndexOption::Expression;
      indexes.last().Expression = parts.join(", ");
    } else {
      indexes.last().Fields = parts.join(';');
    }
  };
  for (const QStringList& row : statistics) {
    // Rows arrive sorted by index name, so a new name starts a new index. PRIMARY(id) followed by
    // idx(a, b) gives Fields "id" and "a;b".
    if (indexes.isEmpty() || indexes.last().Name != row[kIndex]) {
      close();
      IndexDef index;
      index.Name = row[kIndex];
      if (row[kNonUnique] == "0") index.Options |= IndexOption::Unique;
      if (index.Name == kPrimaryName) index.Options |= IndexOption::Primary;
      indexes.append(index);
      parts.clear();
      expression = false;
    }
    IndexDef& index = indexes.last();
    if (row[kOrder] == "D") index.Options |= IndexOption::Descending;
    if (collations.value(row[kColumn]).endsWith("_ci"))
      index.Options |= IndexOption::CaseInsensitive;
    // One functional part makes the whole index an Expression index, with its column parts joined
    // into that expression too.
    if (row[kColumn].isNull()) expression = true;
    if (index.Name == kPrimaryName && primaryKey) *primaryKey << row[kColumn];
    parts << KeyPart(row);
  }
  // No later row closes the final index, so it is closed here.
  close();
  SortIndexesPrimaryFirstThenByName(indexes);
  return indexes;
}

TableStructure MariadbCatalogue::ReadStructure(const QString& tableName) {
  const QByteArray filter = TableFilter(tableName);
  const Rows columns = Select(QByteArray("SELECT ") + kColumnFields +
                              " FROM information_schema.COLUMNS" + filter +
                              " ORDER BY ORDINAL_POSITION");
  // No COLUMNS rows means the schema has no such table.
  if (columns.isEmpty()) RaiseMissingTable(tableName);
  TableStructure structure;
  for (const QStringList& row : columns) structure.Fields.append(MakeField(row));
  const QByteArray expressionField = StatisticsHaveExpressions() ? ", EXPRESSION" : "";
  const Rows statistics = Select(QByteArray("SELECT ") + kStatisticsFields + expressionField +
                                 " FROM information_schema.STATISTICS" + filter +
                                 " ORDER BY INDEX_NAME, SEQ_IN_INDEX");
  structure.Indexes = BuildIndexes(statistics, columns, &structure.DefaultIndexKey);
  return structure;
}

QList<IndexDef> MariadbCatalogue::ReadIndexes(const QString& tableName) {
  return ReadStructure(tableName).Indexes;
}

TableStructures MariadbCatalogue::ReadAllStructures() {
  const QByteArray schema = SchemaFilter();
  const Rows columns = Select(QByteArray("SELECT TABLE_NAME, ") + kColumnFields +
                              " FROM information_schema.COLUMNS" + schema +
                              " ORDER BY TABLE_NAME, ORDINAL_POSITION");
  const QByteArray expressionField = StatisticsHaveExpressions() ? ", EXPRESSION" : "";
  const Rows statistics = Select(QByteArray("SELECT TABLE_NAME, ") + kStatisticsFields +
                                 expressionField + " FROM information_schema.STATISTICS" +
                                 schema + " ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX");
  QHash<QString, Rows> columnsByTable, statisticsByTable;
  // TABLE_NAME is column 0 of the bulk rows; mid(1) leaves the single-table layout that MakeField
  // and BuildIndexes expect.
  for (const QStringList& row : columns) columnsByTable[row[0]] << row.mid(1);
  for (const QStringList& row : statistics) statisticsByTable[row[0]] << row.mid(1);
  TableStructures structures;
  // Tables are taken from the column rows, so statistics of any other name are dropped, and a
  // table without indexes gets an empty list from value().
  for (auto table = columnsByTable.cbegin(); table != columnsByTable.cend(); ++table) {
    TableStructure structure;
    for (const QStringList& row : table.value()) structure.Fields.append(MakeField(row));
    structure.Indexes = BuildIndexes(statisticsByTable.value(table.key()), table.value(),
                                     &structure.DefaultIndexKey);
    structures.insert(table.key(), structure);
  }
  return structures;
}

}  // namespace data
