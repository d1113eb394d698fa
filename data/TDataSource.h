// Links a dataset to what shows it (the grid, the results window). Notifications are
// synchronous: they run inside the dataset operation that causes them, so a failure in a
// handler travels back out of that operation. Each says what happened, so a viewer follows
// the dataset without keeping a copy of its state to compare against.
#pragma once

#include <cstdint>
#include <functional>

namespace data {

class TDataSet;
class TField;

class TDataSource {
 public:
  TDataSource() = default;
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  TDataSet* DataSet() const { return dataSet_; }
  void SetDataSet(TDataSet* dataSet);

  // The dataset became active, moved to another record, or its data changed.
  // Field is null for a whole-record change. Not raised on closing.
  std::function<void(TField* field)> OnDataChange;

  // The dataset opened: its fields, its first rows and its current record are new.
  std::function<void()> OnOpened;
  // The dataset closed: it has no fields and no rows now.
  std::function<void()> OnClosed;
  // `count` rows arrived from the engine (count > 0), the first of them at row `first`:
  // rows only ever arrive at the end, and rows already fetched never change.
  std::function<void(std::int64_t first, std::int64_t count)> OnRowsAppended;
  // The current record of an open dataset moved from row `from` to row `to`. Raised before
  // the data change that the same move raises.
  std::function<void(std::int64_t from, std::int64_t to)> OnRecordMoved;

 private:
  friend class TDataSet;
  TDataSet* dataSet_ = nullptr;
};

}  // namespace data
