// Reading the catalogue of the alias's database from information_schema: the tables, and a
// table's fields, primary key and indexes. A table's reads filter by schema and table name,
// which the server answers from that table's definition alone, so the cost stays flat
// however many tables the database holds; the whole database's structures are read in two
// queries for all its tables.
#pragma once

#include "data/Driver.h"
#include "data/mariadb/MariadbLink.h"

#include <optional>

namespace data {

class MariadbCatalogue {
 public:
  // `database`: the alias's database (empty: the session's current one). `expressions` keeps,
  // for the connection, whether the server states functional key parts (asked once).
  MariadbCatalogue(MariadbLink& link, QString database, std::optional<bool>* expressions)
      : link_(link), database_(std::move(database)), expressions_(expressions) {}

  // Tables and views of the current database, sorted as every catalogue list is.
  QStringList TableNames();
  // Raises EDBEngineError with the server's message when the table does not exist.
  TableStructure ReadStructure(const QString& tableName);
  QList<IndexDef> ReadIndexes(const QString& tableName);
  TableStructures ReadAllStructures();

 private:
  using Rows = QList<QStringList>;  // a NULL is a null QString
  Rows Select(const QByteArray& sql);
  QByteArray Literal(const QString& text);
  // The schema condition: the database's name as a literal, which the server looks up
  // directly (a function of the session it would not).
  QByteArray SchemaFilter();
  QByteArray TableFilter(const QString& tableName);
  // The indexes of one table from its STATISTICS rows, with its columns' collations.
  QList<IndexDef> BuildIndexes(const Rows& statistics, const Rows& columns,
                               QStringList* primaryKey);
  // MySQL 8 states a functional key part's expression in STATISTICS.EXPRESSION; MariaDB has
  // no such column (nor such keys).
  bool StatisticsHaveExpressions();
  void RaiseMissingTable(const QString& tableName);

  MariadbLink& link_;
  QString database_;
  std::optional<bool>* expressions_;
};

}  // namespace data
