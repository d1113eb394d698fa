// Lazy fetching: Open reads one small batch; moving further asks the cursor for more rows in
// larger batches. Fetched rows stay in the row store, so moving back never refetches.
#include "data/TDataSet.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/LongWork.h"
#include "data/TDataSource.h"
#include "data/ThreadRules.h"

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

TDataSet::TDataSet() : giveBack_([this] { GiveBackKeptRows(); }) {}

TDataSet::~TDataSet() {
  for (TDataSource* source : sources_) source->dataSet_ = nullptr;
  if (cursor_) cursor_->Close();
}

void TDataSet::Open() {
  if (active_) return;
  try {
    // The engine's part runs as long work; the fields and every notification stay on the
    // calling thread, as the views that handle them need. Nobody views a closed data set,
    // so the job may set up the cursor and the rows.
    OpenResult result;
    bool more = false;
    giveBack_.Cancel();  // the kept blocks take the new rows
    const auto open = [&] {
      result = DoOpen();
      rows_.Reset(static_cast<int>(result.fields.size()));
      filled_.store(0, std::memory_order_release);
      if (result.cursor) more = Fill(*result.cursor, kFirstBatch);
    };
    if (OpenNeedsEngine())
      RunLongWork(WorkDescription(), open);
    else
      open();
    cursor_ = std::move(result.cursor);
    allFetched_ = cursor_ == nullptr;
    if (!more) EndCursor();
    published_ = filled_.load(std::memory_order_acquire);
    for (int i = 0; i < result.fields.size(); ++i) {
      const FieldDef& def = result.fields[i];
      fields_.push_back(std::make_unique<TField>(this, i, def.Name, def.DataType, def.Size,
                                                 def.Required,
                                                 result.indexKey.contains(def.Name)));
    }
    active_ = true;
    current_ = published_ > 0 ? 0 : -1;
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
  EndCursor();
  const bool wasActive = active_;
  active_ = false;
  fields_.clear();
  rows_.Reset(0);
  filled_.store(0, std::memory_order_relaxed);
  published_ = 0;
  current_ = -1;
  eof_ = true;
  DoClose();
  if (wasActive) Notify(&TDataSource::OnClosed);
  // The rows' blocks stay for the next result a while; then they go back to the system.
  if (rows_.KeptBeyondSmall() > 0) giveBack_.Start();
}

void TDataSet::GiveBackKeptRows() {
  if (active_) return;
  // Not only to the C heap's free lists: the viewers have let go of their share of a big
  // result too (the engine's and the grid's), and that goes back with the rows.
  if (rows_.GiveBackKept()) ::malloc_trim(0);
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

bool TDataSet::IsEmpty() const { return published_ == 0; }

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
  if (!IsEmpty()) SetCurrent(published_ - 1);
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
  SetCurrent(std::min(record, published_ - 1));
}

std::int64_t TDataSet::FetchMore(int rows) {
  // A view asking while long work has the data set (the grid lays out during the wait) gets
  // nothing now; it learns of the rows when the work ends.
  if (!active_ || !cursor_ || LongWorkInProgress()) return 0;
  const std::int64_t before = published_;
  bool asked = false;
  FetchAsLongWork(QStringLiteral("Reading rows"), [&] {
    if (asked) return 0;
    asked = true;
    return rows;
  });
  return published_ - before;
}

bool TDataSet::Fill(Cursor& cursor, int rows) {
  // Rows appended before an engine failure count as well.
  const auto complete = [this] { filled_.store(rows_.RowCount(), std::memory_order_release); };
  bool more = false;
  try {
    more = cursor.Fetch(rows_, rows);
  } catch (...) {
    complete();
    throw;
  }
  complete();
  return more;
}

void TDataSet::Publish() {
  RequireWindowThread("TDataSet::Publish");
  const std::int64_t filled = filled_.load(std::memory_order_acquire);
  if (filled <= published_) return;
  const std::int64_t first = published_;
  published_ = filled;
  Notify(&TDataSource::OnRowsAppended, first, filled - first);
}

void TDataSet::EndCursor() {
  allFetched_ = true;
  if (!cursor_) return;
  std::unique_ptr<Cursor> cursor = std::move(cursor_);
  if (!cursor->CloseTalksToServer()) {
    cursor->Close();
    return;
  }
  // A half-read result on a server: ending it may wait for the server (a silent one forever),
  // so it runs as long work, with the wait box and Cancel. Asked while other long work has the
  // worker (a handler that ran during the wait), it closes here.
  try {
    RunLongWork(QStringLiteral("Closing the result"), [&] { cursor->Close(); });
  } catch (...) {
    cursor->Close();
  }
}

// The worker only reads rows; the viewers hear of them on the window thread as they are
// published. After an engine failure (Cancel among them) the cursor cannot be trusted to go
// on (SQLite would start the statement again): the rows already read are kept and the result
// ends there.
void TDataSet::FetchAsLongWork(const QString& what, const std::function<int()>& nextBatch) {
  bool ended = false;
  const auto finish = [&] {
    if (ended) EndCursor();
    Publish();
  };
  try {
    RunLongWork(
        what,
        [&] {
          LongWork* work = LongWork::Current();
          try {
            for (int batch = nextBatch(); !ended && batch > 0; batch = nextBatch()) {
              if (work) work->SetRows(rows_.RowCount());
              ended = !Fill(*cursor_, batch);
            }
          } catch (...) {
            ended = true;
            throw;
          }
        },
        [this] { Publish(); });
  } catch (...) {
    finish();
    throw;
  }
  finish();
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

void TDataSet::NotifyDataChange(TField* field) { Notify(&TDataSource::OnDataChange, field); }

bool TDataSet::EnsureRow(std::int64_t record) {
  if (record < published_) return true;
  if (!cursor_) return false;
  FetchAsLongWork(QStringLiteral("Reading rows"), [&] {
    const std::int64_t wanted = record - rows_.RowCount() + 1;
    return wanted <= 0 ? 0
                       : static_cast<int>(std::clamp<std::int64_t>(wanted, kNextBatch, kLargestStep));
  });
  return record < published_;
}

ValueText TDataSet::ValueAt(int column) const {
  CheckActive();
  if (current_ < 0) return ValueText();
  return rows_.Value(current_, column);
}

bool TDataSet::NullAt(int column) const {
  CheckActive();
  return current_ < 0 || rows_.IsNull(current_, column);
}

}  // namespace data
