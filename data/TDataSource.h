// Links a dataset to what shows it (the grid, the results window). Notifications are
// synchronous: they run inside the dataset operation that causes them, so a failure in a
// handler travels back out of that operation.
#pragma once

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
  // The dataset opened or closed (Active changed), and after new rows were fetched.
  std::function<void()> OnStateChange;

 private:
  friend class TDataSet;
  TDataSet* dataSet_ = nullptr;
};

}  // namespace data
