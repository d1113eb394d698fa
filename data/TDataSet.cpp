// Lazy fetching: Open reads one small batch; moving further asks the cursor for more rows in
// larger batches. Fetched rows stay in the row store, so moving back never refetches.
#include "data/TDataSet.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/LongWork.h"
#include "data/TDataSource.h"

#include <algorithm>
#include <malloc.h>

namespace data {
namespace {

constexpr int kFirstBatch = 50;   // what Open reads: about one screen of the grid
constexpr int kNextBatch = 1000;  // what a move past the fetched rows reads at least
// Last() reads everything: in steps 16 times larger, so the cost of each call into the cursor
// is spread over more rows.
constexpr int kFetchAllBatch = kNextBatch * 16;
// The most one step of a far move reads (about a million rows): a jump far ahead still
// fetches in bounded steps, so the count always fits the cursor's int and each step's
// read-ahead stays bounded.
constexpr int kLargestStep = 1 << 20;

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
    // The engine's part runs as long work; the fields and every notification stay on the
    // calling thread, as the views that handle them need.
    OpenResult result;
    const auto open = [&] {
      result = DoOpen();
      cursor_ = std::move(result.cursor);
      rows_.Reset(static_cast<int>(result.fields.size()));
      if (cursor_) FetchRows(kFirstBatch);
    };
    if (OpenNeedsEngine())
      RunLongWork(WorkDescription(), open);
    else
      open();
    for (int i = 0; i < result.fields.size(); ++i) {
      const FieldDef& def = result.fields[i];
      fields_.push_back(std::make_unique<TField>(this, i, def.Name, def.DataType, def.Size,
                                                 def.Required,
                                                 result.indexKey.contains(def.Name)));
    }
    active_ = true;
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
    throw EDatabaseError(ListIndexOutOfBounds(index));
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

void TDataSet::Last() {
  CheckActive();
  if (cursor_) FetchAsLongWork(QStringLiteral("Reading all rows"), [] { return kFetchAllBatch; });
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
  // A view asking while long work has the data set (the grid lays out during the wait) gets
  // nothing now; it learns of the rows when the work ends.
  if (!active_ || !cursor_ || LongWorkInProgress()) return 0;
  std::int64_t arrived = 0;
  FetchAnnounced([&] {
    RunLongWork(QStringLiteral("Reading rows"), [&] { arrived = FetchRows(rows); });
  });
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

// The worker only reads rows; the viewers hear of them on the window thread once it is done
// (also when it failed or was cancelled: the rows read are kept).
void TDataSet::FetchAsLongWork(const QString& what, const std::function<int()>& nextBatch) {
  FetchAnnounced([&] {
    RunLongWork(what, [&] {
      LongWork* work = LongWork::Current();
      for (int batch = nextBatch(); cursor_ && batch > 0; batch = nextBatch()) {
        if (work) work->SetRows(rows_.RowCount());
        FetchRows(batch);
      }
    });
  });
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
  if (!cursor_) return false;
  FetchAsLongWork(QStringLiteral("Reading rows"), [&] {
    const std::int64_t wanted = record - rows_.RowCount() + 1;
    return wanted <= 0 ? 0
                       : static_cast<int>(std::clamp<std::int64_t>(wanted, kNextBatch, kLargestStep));
  });
  return record < rows_.RowCount();
}

bool TDataSet::ValueAt(int column, QByteArrayView* value) const {
  CheckActive();
  if (current_ < 0) return false;
  *value = rows_.Value(current_, column);
  return value->data() != nullptr;
}

}  // namespace data
