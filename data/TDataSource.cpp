// The link between a dataset and its viewers; the dataset keeps the list of its sources.
#include "data/TDataSource.h"

#include "data/TDataSet.h"

namespace data {

TDataSource::~TDataSource() { SetDataSet(nullptr); }

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet_ == dataSet) return;
  if (dataSet_) dataSet_->sources_.removeAll(this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->sources_.append(this);
}

}  // namespace data
