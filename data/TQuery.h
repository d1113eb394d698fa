// A statement run against an alias: Open for a result set, ExecSQL for anything else.
// Thread rules: TDataSet's (the window thread's; engine work goes to the worker as long work).
#pragma once

#include "data/Driver.h"
#include "data/TDataSet.h"
#include "data/TStrings.h"

#include <QString>

namespace data {

class TQuery : public TDataSet {
 public:
  TQuery();

  QString DatabaseName;
  // Changing the statement closes the query first.
  TStrings SQL;
  // Colon parameters: ":name" outside quoted text is a parameter; "::" is never one (SQLite
  // gets one colon, PostgreSQL its cast operator).
  bool ParamCheck = true;

  // Runs the statement; a statement without a result set fails with "Error creating cursor
  // handle" before anything is carried out. A parameter fails with "No value for parameter
  // '%s'", a zero byte in the text with its line and column, both before anything runs.
  // (Open/Close come from TDataSet.)
  void ExecSQL();
  // The rows the latest ExecSQL inserted, updated or deleted.
  std::int64_t RowsAffected = 0;

 protected:
  OpenResult DoOpen() override;
  QString WorkDescription() const override;

 private:
  QByteArray PreparedText(Connection& connection) const;
};

}  // namespace data
