// The structures of many tables for a walk in a known order (the report of every table), read
// a slice of tables at a time: as soon as one slice has arrived the next is asked for, so the
// server reads it while the walker lays out the tables it has. Each slice is two queries
// through the catalogue's indexes, whatever the size of the schema.
#pragma once

#include "data/postgres/PostgresLink.h"
#include "data/StructureStream.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

namespace data {

class PostgresStructureStream final : public StructureStream {
 public:
  // Reads which tables the names stand for and asks for the first slice. While a slice is on
  // its way the link is kept from other work (held, see PostgresLink::BeginStream).
  // REQUIRES: no transaction is open on the link (the next slices are read after the caller
  // has gone on to other work, which must not find its transaction's link busy).
  PostgresStructureStream(std::shared_ptr<PostgresLink> link, const QStringList& tableNames);
  // A slice still on its way is read to its end first, as long work: a server that has
  // stopped answering can be given up from the wait box.
  ~PostgresStructureStream() override;
  PostgresStructureStream(const PostgresStructureStream&) = delete;
  PostgresStructureStream& operator=(const PostgresStructureStream&) = delete;

  bool Holds(const QString& tableName) const override;
  const TableStructure* Find(const QString& tableName) override;

 private:
  struct Table {
    QString name;
    QByteArray oid;
  };

  void Slice(const QStringList& tableNames, const QHash<QString, QByteArray>& oids);
  QByteArray SliceText(const char* sql, int slice) const;
  void Request(int slice);
  void Receive();
  void TakeRequested(PgResult& fields, PgResult& indexes);
  void Fold(const PGresult* fields, const PGresult* indexes, int slice);
  void Settle();

  std::shared_ptr<PostgresLink> link_;
  QList<QList<Table>> slices_;
  QHash<QString, int> sliceOf_;
  TableStructures arrived_;
  int nextSlice_ = 0;       // the first slice not yet received
  bool requested_ = false;  // slice nextSlice_ is on its way
};

}  // namespace data
