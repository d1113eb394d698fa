/*
 * Decodes catalogue rows shared by the bulk reader, in the same column layout as the single-table
 * queries. IndexFolder builds one index from consecutive key rows. Start is called on the index's
 * first row, AddKey on each later row, and IndexFromRows closes the index and clears started_.
 * Assemble then sorts a table's indexes primary first and derives its default key from a leading
 * primary key.
 */
#include "data/PostgresCatalogueRows.h"

#include "data/CatalogueOrder.h"
#include "data/PostgresTypes.h"

#include <algorithm>

namespace data::pgcatalogue {

QString Text(const PGresult* result, int row, int column) {
  return QString::fromUtf8(PQgetvalue(result, row, column), PQgetlength(result, row, column));
}

bool Flag(const PGresult* result, int row, int column) {
  return PQgetvalue(result, row, column)[0] == 't';
}

FieldDef FieldFromRow(const PGresult* result, int row) {
  PostgresType type;
  type.name = PQgetvalue(result, row, 1);
  type.category = PQgetvalue(result, row, 2)[0];
  type.modifier = QByteArray(PQgetvalue(result, row, 3)).toInt();
  // Column 5, identity or serial-owned, is passed to PostgresFieldType along with the name,
  // category and modifier.
  const MappedType mapped = PostgresFieldType(type, Flag(result, row, 5));
  return FieldDef{Text(result, row, 0), mapped.type, mapped.size, Flag(result, row, 4)};
}

void IndexFolder::Start(const PGresult* result, int row) {
  started_ = true;
  // Resetting index_ keeps options and text of the previous index from carrying over. The first
  // row is itself a key row, so Start ends with AddKey.
  index_ = IndexDef();
  index_.Name = Text(result, row, 0);
  if (Flag(result, row, 1)) index_.Options |= IndexOption::Primary | IndexOption::Unique;
  if (Flag(result, row, 2)) index_.Options |= IndexOption::Unique;
  expression_ = Flag(result, row, 3);
  if (expression_) index_.Options |= IndexOption::Expression;
  index_.Condition = Text(result, row, 4);
  fields_.clear();
  keys_.clear();
  AddKey(result, row);
}

void IndexFolder::AddKey(const PGresult* result, int row) {
  fields_ << Text(result, row, 5);
  keys_ << Text(result, row, 6);
  if (Flag(result, row, 7)) index_.Options |= IndexOption::Descending;
  if (Flag(result, row, 8)) index_.Options |= IndexOption::CaseInsensitive;
}

// index_ is moved out, so Start must run before any further AddKey; started_ turning false tells
// the caller that no index is open.
IndexDef IndexFolder::IndexFromRows() {
  if (expression_) {
    index_.Expression = keys_.join(QStringLiteral(", "));
  } else {
    index_.Fields = fields_.join(';');
  }
  started_ = false;
  return std::move(index_);
}

TableStructure Assemble(QList<FieldDef> fields, QList<IndexDef> indexes) {
  // Sorting happens before the check below, which looks only at the first index for the primary
  // key.
  SortIndexesPrimaryFirstThenByName(indexes);
  TableStructure structure;
  structure.Fields = std::move(fields);
  structure.Indexes = std::move(indexes);
  if (!structure.Indexes.isEmpty() &&
      structure.Indexes.first().Options.testFlag(IndexOption::Primary)) {
    structure.DefaultIndexKey = structure.Indexes.first().Fields.split(';', Qt::SkipEmptyParts);
  }
  return structure;
}

}  // namespace data::pgcatalogue
