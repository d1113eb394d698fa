// Opening one table must cost the same in a schema of thousands of tables as in a small one,
// and so must each slice of the report's walk over every table: every such catalogue query
// reaches pg_class and pg_depend through an index condition, never by reading either whole.
// The planner is told to avoid sequential scans, so a plan
// that still reads a catalogue whole has no index path to it: the query itself is at fault.
#include "EngineFixture.h"

#include "data/postgres/PostgresCatalogue.h"
#include "data/postgres/PostgresCatalogueSql.h"
#include "data/RowStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace data;
using pgtest::PostgresTest;

namespace {

QByteArray Literal(const QByteArray& value) {
  QByteArray quoted = value;
  return '\'' + quoted.replace('\'', "''") + '\'';
}

// The catalogue relations a plan reads, each with how: "whole" for a scan without an
// index condition, else "by" and the condition.
void CollectScans(const QJsonObject& node, QStringList& scans) {
  const QString relation = node.value("Relation Name").toString();
  if (!relation.isEmpty()) {
    const QString condition = node.contains("Index Cond") ? node.value("Index Cond").toString()
                                                           : node.value("Recheck Cond").toString();
    scans << relation + (condition.isEmpty() ? " whole" : " by " + condition);
  }
  for (const QJsonValue& child : node.value("Plans").toArray()) CollectScans(child.toObject(), scans);
}

class PostgresCataloguePlansTest : public PostgresTest {
 protected:
  QString OneValue(const QByteArray& sql) {
    auto cursor = connection_->OpenCursor(sql);
    RowStore rows(1);
    cursor->Fetch(rows, 1);
    return QString::fromUtf8(rows.Value(0, 0).toByteArray());
  }

  // The relations the query's plan reads, with the parameters given as literals.
  QStringList Scans(const char* sql, const QList<QByteArray>& parameters) {
    QByteArray types, values;
    for (const QByteArray& parameter : parameters) {
      types += QByteArray(types.isEmpty() ? "" : ", ") + "text";
      values += QByteArray(values.isEmpty() ? "" : ", ") + Literal(parameter);
    }
    connection_->Execute("DEALLOCATE ALL");
    const auto list = [](const QByteArray& items) {
      return items.isEmpty() ? QByteArray() : " (" + items + ")";
    };
    connection_->Execute("PREPARE probe" + list(types) + " AS " + sql);
    const QJsonDocument plan = QJsonDocument::fromJson(
        OneValue("EXPLAIN (FORMAT JSON) EXECUTE probe" + list(values)).toUtf8());
    QStringList scans;
    CollectScans(plan.array().at(0).toObject().value("Plan").toObject(), scans);
    return scans;
  }
};

TEST_F(PostgresCataloguePlansTest, OneTableQueriesReadTheCatalogueThroughItsIndexes) {
  connection_->Execute(
      "CREATE SCHEMA sales;"
      "CREATE TABLE sales.orders (id serial PRIMARY KEY, code text, n int);"
      "CREATE INDEX orders_code ON sales.orders (lower(code)) WHERE n > 0;"
      "SET enable_seqscan = off");
  const QString oid = OneValue("SELECT 'sales.orders'::regclass::oid");
  const QList<QByteArray> byOid{oid.toUtf8()};
  // A slice of the walk over every table: this table and pg_class itself.
  const auto slice = [&](const char* sql) {
    return QByteArray(sql).replace(pgcatalogue::kSliceMarker, "'{" + oid.toUtf8() + ",1259}'");
  };
  const QByteArray sliceFields = slice(pgcatalogue::kSliceFieldsSql);
  const QByteArray sliceIndexes = slice(pgcatalogue::kSliceIndexesSql);
  struct Query {
    const char* name;
    const char* sql;
    QList<QByteArray> parameters;
  };
  const Query queries[] = {
      {"resolve", pgcatalogue::kResolveSql, PostgresResolveParameters("sales.orders")},
      {"fields", pgcatalogue::kFieldsSql, byOid},
      {"indexes", pgcatalogue::kIndexesSql, byOid},
      {"slice fields", sliceFields.constData(), {}},
      {"slice indexes", sliceIndexes.constData(), {}},
  };
  // What an index condition on each catalogue must pin down to read only this table's rows:
  // a condition on pg_class's namespace alone, or on pg_depend's classid alone, still reads
  // the rows of every table.
  const std::pair<const char*, QRegularExpression> pinned[] = {
      {"pg_class", QRegularExpression("\\((oid|relname) = ")},
      {"pg_depend", QRegularExpression("\\(refobjid = ")},
      {"pg_attribute", QRegularExpression("\\(attrelid = ")},
      {"pg_index", QRegularExpression("\\((indrelid|indexrelid) = ")},
  };
  for (const Query& query : queries) {
    SCOPED_TRACE(query.name);
    const QStringList scans = Scans(query.sql, query.parameters);
    EXPECT_FALSE(scans.isEmpty());
    for (const QString& scan : scans) {
      for (const auto& [catalogue, key] : pinned) {
        if (scan.startsWith(QString(catalogue) + ' ')) {
          EXPECT_TRUE(scan.contains(key)) << scans.join("\n").toStdString();
        }
      }
    }
  }
  // The serial column's sequence is found through pg_depend, by what depends on this table.
  EXPECT_FALSE(Scans(pgcatalogue::kFieldsSql, byOid).filter(QRegularExpression("^pg_depend by")).isEmpty());
  connection_->Execute("RESET enable_seqscan");
}

}  // namespace
