// The structure of every listed table at once, for a report over the whole database: three
// queries for the whole schema (names, fields, index key rows), each streamed row by row and
// folded per table, instead of three queries per table.
#include "data/postgres/PostgresCatalogue.h"

#include "data/postgres/PostgresCatalogueRows.h"
#include "data/postgres/PostgresCatalogueSql.h"

#include <QHash>

namespace data {

using namespace pgcatalogue;

namespace {

struct ListedTable {
  QByteArray oid;
  bool visible = false;
};

}  // namespace

// Two relations may list under one name (a visible table literally named "s.t" and table t of
// schema s): the visible one is the one the name opens.
QHash<QString, QByteArray> ReadListedTableOids(PostgresLink& link) {
  QHash<QString, ListedTable> tables;
  link.StreamRows(kTableNamesSql, [&](const PGresult* row) {
    const bool visible = Flag(row, 0, 2);
    const QString table = Text(row, 0, 1);
    const QString name = visible ? table : Text(row, 0, 0) + '.' + table;
    auto found = tables.find(name);
    if (found == tables.end() || (visible && !found->visible))
      tables.insert(name, ListedTable{Bytes(row, 0, 3), visible});
  });
  QHash<QString, QByteArray> oids;
  oids.reserve(tables.size());
  for (auto table = tables.cbegin(); table != tables.cend(); ++table)
    oids.insert(table.key(), table->oid);
  return oids;
}

TableStructures ReadPostgresAllStructures(PostgresLink& link) {
  const QHash<QString, QByteArray> tables = ReadListedTableOids(link);
  FieldsByTable fieldRows;
  link.StreamRows(kAllFieldsSql, [&](const PGresult* row) { fieldRows.Add(row, 0); });
  IndexesByTable indexRows;
  link.StreamRows(kAllIndexesSql, [&](const PGresult* row) { indexRows.Add(row, 0); });
  QHash<QByteArray, QList<FieldDef>> fields = fieldRows.Take();
  QHash<QByteArray, QList<IndexDef>> indexes = indexRows.Take();
  TableStructures structures;
  structures.reserve(tables.size());
  for (auto table = tables.cbegin(); table != tables.cend(); ++table)
    structures.insert(table.key(), Assemble(fields.take(*table), indexes.take(*table)));
  return structures;
}

}  // namespace data
