// A table's structure: fields, the key of its default index, and its index definitions.
// Thread rules: TDataSet's (the window thread's; catalogue reads go to the worker as long work,
// and Prefetched is read there only within such work).
#pragma once

#include "data/Driver.h"
#include "data/IndexDef.h"
#include "data/StructureStream.h"
#include "data/TDataSet.h"

#include <QList>
#include <QString>
#include <memory>

namespace data {

class TIndexDefs {
 public:
  int Count() const { return items_.size(); }
  const IndexDef& Items(int index) const;  // raises EDatabaseError outside the range
  // False (out of date) whenever the table opens; Update() rereads the definitions from the
  // engine and sets it. Count and Items give the definitions read at the last open or Update.
  // The first Update after an open takes the definitions that open read in the same pass
  // over the catalogue, instead of reading them a second time.
  bool Updated = false;
  void Update();

 private:
  friend class TTable;
  class TTable* table_ = nullptr;
  QList<IndexDef> items_;
  bool readByOpen_ = false;  // items_ were read by the open and no Update has taken them yet
};

class TTable : public TDataSet {
 public:
  TTable();

  QString DatabaseName;  // alias
  QString TableName;     // quoted as an identifier wherever it reaches SQL
  TIndexDefs IndexDefs;
  // Structures read ahead for a walk over many tables (a report of every table): while set,
  // opening a table that has arrived, and refreshing that table's index definitions, read
  // nothing from the engine; opening one still on its way waits for it as long work. Tables
  // it was not made for are read as usual.
  std::shared_ptr<StructureStream> Prefetched;

 protected:
  OpenResult DoOpen() override;
  QString WorkDescription() const override;
  bool OpenNeedsEngine() const override;

 private:
  friend class TIndexDefs;
  QList<IndexDef> ReadIndexDefs();
  // The table's structure from Prefetched, read from the engine if it is still on its way.
  const TableStructure* PrefetchedStructure();
};

}  // namespace data
