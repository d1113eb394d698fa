// One statement of the worksheet, on the worksheet's own connection. Whatever it is, it runs:
// a statement that yields rows opens as a result set, read lazily as any data set is; any
// other is carried out and the rows it changed are kept.
// Thread rules: TDataSet's (the window thread's; the engine work goes to the worker).
#pragma once

#include "data/Driver.h"
#include "data/TDataSet.h"

#include <QString>
#include <cstdint>

class WorksheetStatement : public data::TDataSet {
 public:
  // REQUIRES: `connection` outlives the statement. `parametersBound`: the parameter markers
  // have been replaced by their values already, so the text is not scanned for them again.
  WorksheetStatement(data::Connection& connection, QString sql, bool parametersBound = false);

  // After Open: whether the statement yielded a result set (else RowsAffected holds).
  bool ReturnsRows() const { return returnsRows_; }
  // After Open of a statement without a result set: the rows it inserted, updated or deleted.
  std::int64_t RowsAffected() const { return rowsAffected_; }

 protected:
  OpenResult DoOpen() override;
  QString WorkDescription() const override;

 private:
  data::Connection& connection_;
  const QString sql_;
  const bool parametersBound_;
  bool returnsRows_ = false;
  std::int64_t rowsAffected_ = 0;
};
