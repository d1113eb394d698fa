// A table's structure: fields, the key of its default index, and its index definitions.
#pragma once

#include "data/IndexDef.h"
#include "data/TDataSet.h"

#include <QList>
#include <QString>

namespace data {

class TIndexDefs {
 public:
  int Count() const { return items_.size(); }
  const IndexDef& Items(int index) const;  // raises EDatabaseError outside the range
  // False (out of date) whenever the table opens; Update() rereads the definitions from the
  // engine and sets it. Count and Items give the definitions read at the last open or Update.
  bool Updated = false;
  void Update();

 private:
  friend class TTable;
  class TTable* table_ = nullptr;
  QList<IndexDef> items_;
};

class TTable : public TDataSet {
 public:
  TTable();

  QString DatabaseName;  // alias
  QString TableName;     // quoted as an identifier wherever it reaches SQL
  TIndexDefs IndexDefs;

 protected:
  OpenResult DoOpen() override;
  QString WorkDescription() const override;

 private:
  friend class TIndexDefs;
  QList<IndexDef> ReadIndexDefs();
};

}  // namespace data
