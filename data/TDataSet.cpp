// Lazy fetching: Open reads one small batch; moving further asks the cursor for more rows in
// larger batches. Fetched rows stay in the row store, so moving back never refetches.
#include "data/TDataSet.h"

#include "data/Exceptions.h"
#include "data/TDataSource.h"

#include <algorithm>
#include <malloc.h>

namespace data {
namespace {

constexpr int kFirstBatch = 50;   // what Open reads: about one screen of the grid
constexpr int kNextBatch = 1000;  // what a move past the fetched rows reads at least

}  // namespace

template <typename Handler, typename... Args>
void TDataSet::Notify(Handler TDataSource::*handler, Args... args) {
  // A handler may link or unlink sources; the ones linked when the event began hear it.
  const QList<TDataSource*> sources = sources_;
  for (TDataSource* source : sources)
    if (source->*handler) (source->*handler)(args...);
}

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
  for (TDataSource* source : sources_) source->dataSet_ = nullptr;
  if (cursor_) cursor_->Close();
}

void TDataSet::Open() {
  if (active_) return;
  try {
    OpenResult result = DoOpen();
    for (int i = 0; i < result.fields.size(); ++i) {
      const FieldDef& def = result.fields[i];
      fields_.push_back(std::make_unique<TField>(this, i, def.Name, def.DataType, def.Size,
                                                 def.Required,
                                                 result.indexKey.contains(def.Name)));
    }
    cursor_ = std::move(result.cursor);
    rows_.Reset(static_cast<int>(fields_.size()));
    active_ = true;
    if (cursor_) FetchRows(kFirstBatch);
    current_ = rows_.RowCount() > 0 ? 0 : -1;
    eof_ = current_ < 0;
    Notify(&TDataSource::OnOpened);
    NotifyDataChange(nullptr);
  } catch (...) {
    // A failure while opening (in the engine or in a viewer's handler) leaves it closed.
    Close();
    throw;
  }
}

void TDataSet::Close() {
  if (!active_ && !cursor_ && fields_.empty()) return;
  if (cursor_) {
    cursor_->Close();
    cursor_.reset();
  }
  const bool wasActive = active_;
  active_ = false;
  fields_.clear();
  const bool big = rows_.Reset(0);
  current_ = -1;
  eof_ = true;
  DoClose();
  if (wasActive) Notify(&TDataSource::OnClosed);
  // A big result's memory goes back to the system, not only to the C heap's free lists, once
  // its viewers have let go of their share of it too (the engine's and the grid's).
  if (big) ::malloc_trim(0);
}

TField* TDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount())
    throw EDatabaseError(QString("List index out of bounds (%1)").arg(index));
  return fields_[static_cast<std::size_t>(index)].get();
}

TField* TDataSet::FindField(const QString& name) const {
  for (const auto& field : fields_)
    if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field.get();
  return nullptr;
}

bool TDataSet::IsEmpty() const { return rows_.RowCount() == 0; }

void TDataSet::First() {
  CheckActive();
  MoveTo(0);
  eof_ = IsEmpty();
}

void TDataSet::Next() {
  CheckActive();
  if (!EnsureRow(current_ + 1)) {
    eof_ = true;
    return;
  }
  SetCurrent(current_ + 1);
}

void TDataSet::Prior() {
  CheckActive();
  if (current_ > 0) SetCurrent(current_ - 1);
  eof_ = IsEmpty();
}

void TDataSet::Last() {
  CheckActive();
  FetchAnnounced([this] {
    while (cursor_) FetchRows(kNextBatch * 16);
  });
  if (!IsEmpty()) SetCurrent(rows_.RowCount() - 1);
  eof_ = true;
}

void TDataSet::MoveTo(std::int64_t record) {
  CheckActive();
  record = std::max<std::int64_t>(record, 0);
  const bool beyond = !EnsureRow(record);
  if (IsEmpty()) {
    eof_ = true;
    return;
  }
  eof_ = beyond;
  SetCurrent(std::min(record, rows_.RowCount() - 1));
}

std::int64_t TDataSet::FetchedCount() const { return rows_.RowCount(); }

std::int64_t TDataSet::FetchMore(int rows) {
  if (!active_ || !cursor_) return 0;
  std::int64_t arrived = 0;
  FetchAnnounced([this, rows, &arrived] { arrived = FetchRows(rows); });
  return arrived;
}

std::int64_t TDataSet::FetchRows(int rows) {
  const std::int64_t before = rows_.RowCount();
  try {
    if (!cursor_->Fetch(rows_, rows)) {
      cursor_->Close();
      cursor_.reset();
    }
  } catch (...) {
    // After an engine failure the cursor cannot be trusted to go on (SQLite would start the
    // statement again): keep the rows already read and end the result here.
    cursor_->Close();
    cursor_.reset();
    throw;
  }
  return rows_.RowCount() - before;
}

void TDataSet::CheckActive() const {
  if (!active_) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::SetCurrent(std::int64_t record) {
  if (record == current_) return;
  const std::int64_t previous = current_;
  current_ = record;
  Notify(&TDataSource::OnRecordMoved, previous, record);
  NotifyDataChange(nullptr);
}

void TDataSet::FetchAnnounced(const std::function<void()>& fetch) {
  const std::int64_t before = rows_.RowCount();
  const auto announce = [this, before] {
    const std::int64_t arrived = rows_.RowCount() - before;
    if (arrived > 0) Notify(&TDataSource::OnRowsAppended, before, arrived);
  };
  try {
    fetch();
  } catch (...) {
    // The rows read before an engine failure are kept, so viewers hear of them too.
    announce();
    throw;
  }
  announce();
}

void TDataSet::NotifyDataChange(TField* field) { Notify(&TDataSource::OnDataChange, field); }

bool TDataSet::EnsureRow(std::int64_t record) {
  if (record < rows_.RowCount()) return true;
  FetchAnnounced([this, record] {
    while (cursor_ && record >= rows_.RowCount()) {
      const std::int64_t wanted = record - rows_.RowCount() + 1;
      FetchRows(static_cast<int>(std::clamp<std::int64_t>(wanted, kNextBatch, 1 << 20)));
    }
  });
  return record < rows_.RowCount();
}

bool TDataSet::ValueAt(int column, QByteArrayView* value) const {
  CheckActive();
  ++valueReads_;
  if (current_ < 0) return false;
  *value = rows_.Value(current_, column);
  return value->data() != nullptr;
}

}  // namespace data
