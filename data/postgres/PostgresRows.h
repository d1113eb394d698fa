// Copies rows of a libpq result into a RowStore: text values as the server sent them, binary
// (bytea) values decoded from the hex output form to their raw bytes.
#pragma once

#include <QByteArray>
#include <QVector>
#include <libpq-fe.h>

namespace data {

class RowStore;

class PostgresRowCopier {
 public:
  // binaryColumns: true for each bytea column of the result.
  explicit PostgresRowCopier(QVector<bool> binaryColumns) : binary_(std::move(binaryColumns)) {}
  void Append(const PGresult* result, int row, RowStore& into);

 private:
  QVector<bool> binary_;
  QByteArray decoded_;  // reused for every binary value
};

}  // namespace data
