/*
 * Lists a PostgreSQL server's tables and reads one table's fields and indexes. A listed name is
 * first resolved to the table's OID with a parameterised query, and then the field and index
 * queries run against that OID. The pgcatalogue helpers decode the rows and assemble the
 * structure, so this reading agrees with the bulk reading.
 */
#include "data/postgres/PostgresCatalogue.h"

#include "data/CatalogueOrder.h"
#include "data/Exceptions.h"
#include "data/postgres/PostgresCatalogueRows.h"
#include "data/postgres/PostgresCatalogueSql.h"

namespace data {

using namespace pgcatalogue;

namespace {

// An element of a text array literal: quoted, with its quotes and backslashes escaped.
QByteArray ArrayElement(const QString& text) {
  // The backslash is escaped before the quote so the quote's new backslash is not doubled: a"b\c
  // becomes "a\"b\\c".
  QByteArray element = text.toUtf8();
  element.replace('\\', "\\\\").replace('"', "\\\"");
  return '"' + element + '"';
}

QByteArray ResolveTable(PostgresLink& link, const QString& tableName) {
  PgResult found = link.RunWithParameters(kResolveSql, PostgresResolveParameters(tableName));
  // No matching row raises the server-style error; otherwise the first row's first cell, the OID
  // as text, is the result.
  if (PQntuples(found.get()) == 0) {
    throw EDBEngineError(QStringLiteral("relation \"%1\" does not exist").arg(tableName));
  }
  return QByteArray(PQgetvalue(found.get(), 0, 0));
}

QList<FieldDef> ReadFields(PostgresLink& link, const QByteArray& oid) {
  PgResult rows = link.RunWithParameters(kFieldsSql, {oid});
  QList<FieldDef> fields;
  for (int row = 0; row < PQntuples(rows.get()); ++row) fields.append(FieldFromRow(rows.get(), row));
  return fields;
}

QList<IndexDef> ReadIndexes(PostgresLink& link, const QByteArray& oid) {
  PgResult rows = link.RunWithParameters(kIndexesSql, {oid});
  QList<IndexDef> indexes;
  IndexFolder folder;
  for (int row = 0; row < PQntuples(rows.get()); ++row) {
    // This relies on one index's key rows arriving together: a row with the open index's name adds
    // a key, and any other name closes that index and starts the next.
    if (folder.Started() && folder.Name() == Text(rows.get(), row, 0)) {
      folder.AddKey(rows.get(), row);
      continue;
    }
    if (folder.Started()) indexes.append(folder.IndexFromRows());
    folder.Start(rows.get(), row);
  }
  // The last index is closed after the loop; an empty result gives no indexes.
  if (folder.Started()) indexes.append(folder.IndexFromRows());
  SortIndexesPrimaryFirstThenByName(indexes);
  return indexes;
}

}  // namespace

QList<QByteArray> PostgresResolveParameters(const QString& tableName) {
  // A listed schema.table may hold dots in either part, so the table's own name is the whole
  // text or what follows any of its dots.
  QByteArray names = '{' + ArrayElement(tableName);
  // Each dot gives one more candidate: "s.t.u" yields the array {"s.t.u","t.u","u"}, and a name
  // with no dot yields only itself.
  for (qsizetype dot = tableName.indexOf('.'); dot >= 0; dot = tableName.indexOf('.', dot + 1))
    names += ',' + ArrayElement(tableName.mid(dot + 1));
  return {tableName.toUtf8(), names + '}'};
}

QStringList ReadPostgresTableNames(PostgresLink& link) {
  PgResult rows = link.RunWithParameters(kTableNamesSql, {});
  QStringList names;
  for (int row = 0; row < PQntuples(rows.get()); ++row) {
    const QString table = Text(rows.get(), row, 1);
    // A table the search path sees is listed by its bare name, and any other as schema.table.
    names << (Flag(rows.get(), row, 2) ? table : Text(rows.get(), row, 0) + '.' + table);
  }
  SortCatalogueNames(names);
  return names;
}

QList<IndexDef> ReadPostgresIndexes(PostgresLink& link, const QString& tableName) {
  return ReadIndexes(link, ResolveTable(link, tableName));
}

TableStructure ReadPostgresStructure(PostgresLink& link, const QString& tableName) {
  const QByteArray oid = ResolveTable(link, tableName);
  QList<FieldDef> fields = ReadFields(link, oid);
  return Assemble(std::move(fields), ReadIndexes(link, oid));
}

}  // namespace data
