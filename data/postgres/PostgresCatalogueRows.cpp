/*
 * Decodes the rows of PostgreSQL's catalogue queries into field and index definitions. Text, Flag
 * and Bytes read single cells, and FieldFromRow builds a field through PostgresFieldType.
 * IndexFolder collects the consecutive key rows of one index: Start on its first row, AddKey on
 * each further row, then IndexFromRows to hand it back. FieldsByTable and IndexesByTable bucket
 * the bulk rows by the table OID that follows the shared columns, and Take hands the buckets back
 * and empties them. Assemble sorts the indexes and sets the primary key as the default key.
 */
#include "data/postgres/PostgresCatalogueRows.h"

#include "data/CatalogueOrder.h"
#include "data/IndexSql.h"
#include "data/postgres/PostgresTypes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace data::pgcatalogue {

QString Text(const PGresult* result, int row, int column) {
  return QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

bool Flag(const PGresult* result, int row, int column) {
  // A boolean cell reads true only when its text starts with 't'; any other text, an empty one
  // included, reads false.
  return PQgetvalue(result, row, column)[0] == 't';
}

FieldDef FieldFromRow(const PGresult* result, int row) {
  PostgresType type;
  type.name = PQgetvalue(result, row, 1);
  type.category = PQgetvalue(result, row, 2)[0];
  // A modifier that is not a number becomes 0.
  type.modifier = QByteArray(PQgetvalue(result, row, 3)).toInt();
  const MappedType mapped = PostgresFieldType(type, Flag(result, row, 5));
  return FieldDef{Text(result, row, 0), mapped.type, mapped.size, Flag(result, row, 4)};
}

void IndexFolder::Start(const PGresult* result, int row) {
  started_ = true;
  index_ = IndexDef();
  index_.Name = Text(result, row, 0);
  // A primary key is marked unique as well.
  if (Flag(result, row, 1)) index_.Options |= IndexOption::Primary | IndexOption::Unique;
  if (Flag(result, row, 2)) index_.Options |= IndexOption::Unique;
  // The flag is kept so IndexFromRows takes the key list from the definition text instead of the
  // column names.
  expression_ = Flag(result, row, 3);
  if (expression_) index_.Options |= IndexOption::Expression;
  index_.Condition = Text(result, row, 4);
  fields_.clear();
  definition_ = Text(result, row, 6);
  AddKey(result, row);
}

void IndexFolder::AddKey(const PGresult* result, int row) {
  fields_ << Text(result, row, 5);
  // These options are combined across the keys, so one descending key marks the whole index
  // descending.
  if (Flag(result, row, 7)) index_.Options |= IndexOption::Descending;
  if (Flag(result, row, 8)) index_.Options |= IndexOption::CaseInsensitive;
}

IndexDef IndexFolder::IndexFromRows() {
  if (expression_) {
    // The key list of the server's own CREATE INDEX text, as it wrote it.
    index_.Expression = ParseCreateIndex(definition_, SqlDialect::Postgres()).keyList;
  } else {
    // Key columns are joined in row order, so columns a and b give "a;b".
    index_.Fields = fields_.join(';');
  }
  started_ = false;
  // The index is moved out and the folder marked unstarted; the next Start resets every member.
  return std::move(index_);
}

QByteArray Bytes(const PGresult* result, int row, int column) {
  return QByteArray(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

void FieldsByTable::Add(const PGresult* result, int row) {
  // The column number follows the OID. Rows may come in any order, so Take sorts by this number.
  const int number = std::atoi(PQgetvalue(result, row, kFieldColumns + 1));
  tables_[Bytes(result, row, kFieldColumns)].push_back({number, FieldFromRow(result, row)});
}

QHash<QByteArray, QList<FieldDef>> FieldsByTable::Take() {
  QHash<QByteArray, QList<FieldDef>> fields;
  fields.reserve(tables_.size());
  for (auto table = tables_.begin(); table != tables_.end(); ++table) {
    std::vector<NumberedField>& columns = table.value();
    std::sort(columns.begin(), columns.end(),
              [](const NumberedField& a, const NumberedField& b) { return a.number < b.number; });
    QList<FieldDef>& list = fields[table.key()];
    list.reserve(static_cast<qsizetype>(columns.size()));
    for (NumberedField& column : columns) list.append(std::move(column.field));
  }
  tables_.clear();
  return fields;
}

void IndexesByTable::Add(const PGresult* result, int row) {
  const QByteArray table = Bytes(result, row, kIndexColumns);
  // An index continues only when both the table and the name match, so same-named indexes of two
  // tables stay apart.
  if (folder_.Started() && table == folderTable_ && folder_.Name() == Text(result, row, 0)) {
    folder_.AddKey(result, row);
    return;
  }
  if (folder_.Started()) tables_[folderTable_].append(folder_.IndexFromRows());
  folder_.Start(result, row);
  folderTable_ = table;
}

QHash<QByteArray, QList<IndexDef>> IndexesByTable::Take() {
  if (folder_.Started()) tables_[folderTable_].append(folder_.IndexFromRows());
  // The exchange leaves the map empty for the next use.
  return std::exchange(tables_, {});
}

TableStructure Assemble(QList<FieldDef> fields, QList<IndexDef> indexes) {
  SortIndexesPrimaryFirstThenByName(indexes);
  TableStructure structure;
  structure.Fields = std::move(fields);
  structure.Indexes = std::move(indexes);
  if (!structure.Indexes.isEmpty() &&
      structure.Indexes.first().Options.testFlag(IndexOption::Primary)) {
    // The default key is set only when the first index after sorting is the primary one: Fields
    // "id;part" gives ["id", "part"].
    structure.DefaultIndexKey = structure.Indexes.first().Fields.split(';', Qt::SkipEmptyParts);
  }
  return structure;
}

}  // namespace data::pgcatalogue
