// The structure of every listed table at once, for a report over the whole database: three
// queries for the whole schema (names, fields, index key rows), each streamed row by row and
// folded per table, instead of three queries per table.
#include "data/PostgresCatalogue.h"

#include "data/PostgresCatalogueRows.h"
#include "data/PostgresCatalogueSql.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace data {

using namespace pgcatalogue;

namespace {

// The OID of a row's table, in the column after the shared ones.
QByteArray TableOid(const PGresult* row, int column) {
  return QByteArray(PQgetvalue(row, 0, column), PQgetlength(row, 0, column));
}

struct ListedTable {
  QByteArray oid;
  bool visible = false;
};

// Listed name -> table. Two relations may list under one name (a visible table literally
// named "s.t" and table t of schema s): the visible one is the one the name opens.
QHash<QString, ListedTable> ReadListedTables(PostgresLink& link) {
  QHash<QString, ListedTable> tables;
  link.StreamRows(kTableNamesSql, [&](const PGresult* row) {
    const bool visible = Flag(row, 0, 2);
    const QString table = Text(row, 0, 1);
    const QString name = visible ? table : Text(row, 0, 0) + '.' + table;
    auto found = tables.find(name);
    if (found == tables.end() || (visible && !found->visible))
      tables.insert(name, ListedTable{TableOid(row, 3), visible});
  });
  return tables;
}

struct NumberedField {
  int number;
  FieldDef field;
};

// The rows come in no order; each table's fields are put in column order here.
QHash<QByteArray, QList<FieldDef>> ReadAllFields(PostgresLink& link) {
  QHash<QByteArray, std::vector<NumberedField>> numbered;
  link.StreamRows(kAllFieldsSql, [&](const PGresult* row) {
    const int number = std::atoi(PQgetvalue(row, 0, kFieldColumns + 1));
    numbered[TableOid(row, kFieldColumns)].push_back({number, FieldFromRow(row, 0)});
  });
  QHash<QByteArray, QList<FieldDef>> fields;
  fields.reserve(numbered.size());
  for (auto table = numbered.begin(); table != numbered.end(); ++table) {
    std::vector<NumberedField>& columns = table.value();
    std::sort(columns.begin(), columns.end(),
              [](const NumberedField& a, const NumberedField& b) { return a.number < b.number; });
    QList<FieldDef>& list = fields[table.key()];
    list.reserve(static_cast<qsizetype>(columns.size()));
    for (NumberedField& column : columns) list.append(std::move(column.field));
  }
  return fields;
}

QHash<QByteArray, QList<IndexDef>> ReadAllIndexes(PostgresLink& link) {
  QHash<QByteArray, QList<IndexDef>> indexes;
  IndexFolder folder;
  QByteArray folderTable;
  link.StreamRows(kAllIndexesSql, [&](const PGresult* row) {
    const QByteArray table = TableOid(row, kIndexColumns);
    if (folder.Started() && table == folderTable && folder.Name() == Text(row, 0, 0)) {
      folder.AddKey(row, 0);
      return;
    }
    if (folder.Started()) indexes[folderTable].append(folder.IndexFromRows());
    folder.Start(row, 0);
    folderTable = table;
  });
  if (folder.Started()) indexes[folderTable].append(folder.IndexFromRows());
  return indexes;
}

}  // namespace

TableStructures ReadPostgresAllStructures(PostgresLink& link) {
  const QHash<QString, ListedTable> tables = ReadListedTables(link);
  QHash<QByteArray, QList<FieldDef>> fields = ReadAllFields(link);
  QHash<QByteArray, QList<IndexDef>> indexes = ReadAllIndexes(link);
  TableStructures structures;
  structures.reserve(tables.size());
  for (auto table = tables.cbegin(); table != tables.cend(); ++table) {
    const QByteArray& oid = table->oid;
    structures.insert(table.key(), Assemble(fields.take(oid), indexes.take(oid)));
  }
  return structures;
}

}  // namespace data
