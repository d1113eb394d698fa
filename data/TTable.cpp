// A table is opened for its structure only: the program never browses a table's rows, so
// opening reads the catalogue and no row at all.
#include "data/TTable.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/LongWork.h"
#include "data/Session.h"

namespace data {

const IndexDef& TIndexDefs::Items(int index) const {
  if (index < 0 || index >= items_.size())
    throw EDatabaseError(ListIndexOutOfBounds(index));
  return items_[index];
}

void TIndexDefs::Update() {
  if (!table_ || !table_->Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
  if (!readByOpen_) items_ = table_->ReadIndexDefs();
  readByOpen_ = false;
  Updated = true;
}

TTable::TTable() { IndexDefs.table_ = this; }

TDataSet::OpenResult TTable::DoOpen() {
  const TableStructure* prefetched = PrefetchedStructure();
  const TableStructure structure =
      prefetched ? *prefetched
                 : Session::Default().OpenDatabase(DatabaseName).ReadStructure(TableName);
  OpenResult result;
  result.fields = structure.Fields;
  result.indexKey = structure.DefaultIndexKey;
  IndexDefs.items_ = structure.Indexes;
  IndexDefs.readByOpen_ = true;
  IndexDefs.Updated = false;
  return result;
}

QString TTable::WorkDescription() const { return "Reading the structure of " + TableName; }

QList<IndexDef> TTable::ReadIndexDefs() {
  if (Prefetched && Prefetched->Holds(TableName)) return PrefetchedStructure()->Indexes;
  // A catalogue read like opening: off the window thread, with the wait box and its Cancel.
  QList<IndexDef> indexes;
  RunLongWork("Reading the indexes of " + TableName, [&] {
    indexes = Session::Default().OpenDatabase(DatabaseName).ReadIndexes(TableName);
  });
  return indexes;
}

bool TTable::OpenNeedsEngine() const { return !Prefetched || !Prefetched->Holds(TableName); }

const TableStructure* TTable::PrefetchedStructure() {
  return Prefetched ? Prefetched->Find(TableName) : nullptr;
}

}  // namespace data
