// Base of TQuery and TTable: the active state, the fields and the current record over rows
// fetched lazily from a cursor into a RowStore.
//
// Thread contract. A data set belongs to the window thread: every public member and every
// notification runs there. Engine work (opening, fetching, closing a result on a server) is
// handed to the worker as long work; while a job runs the worker owns the cursor and appends
// rows to the row store beyond the published ones, and nothing else. The rows the viewers see
// are the published ones: their count (FetchedCount) and the end of the result (AllFetched)
// change only on the window thread, which publishes the rows the worker has completed while
// it waits (a few times a second) and when the job ends. A published row never changes or
// moves until Close, so viewers read published rows while the worker appends more.
#pragma once

#include "data/Driver.h"
#include "data/IdleGiveBack.h"
#include "data/RowStore.h"
#include "data/TField.h"

#include <QList>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class TDataSource;

class TDataSet {
 public:
  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  bool Active() const { return active_; }
  void Open();
  void Close();  // closing a closed dataset does nothing

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  TField* Fields(int index) const;  // raises EDatabaseError outside the range
  TField* FindField(const QString& name) const;

  // Current record, 0-based; -1 when the result has no rows.
  std::int64_t RecNo() const { return current_; }
  bool IsEmpty() const;
  bool Eof() const { return eof_; }
  void First();
  void Next();
  void Last();  // fetches everything
  // Moves to the record (clamped into the result); fetches as far as needed. Raises data change.
  void MoveTo(std::int64_t record);
  void MoveBy(std::int64_t distance) { MoveTo(current_ + distance); }

  // Rows published so far, and whether the result has ended. Changed by the window thread
  // only, so a viewer may read them while a fetch runs.
  std::int64_t FetchedCount() const { return published_; }
  bool AllFetched() const { return allFetched_; }
  // Fetches up to `rows` more rows; returns how many arrived.
  std::int64_t FetchMore(int rows);

  // REQUIRES: only rows below FetchedCount() are read (the worker may be appending beyond),
  // by the window thread.
  const RowStore& Rows() const { return rows_; }

 protected:
  // Subclasses produce the cursor (or the field definitions only, with a null cursor).
  struct OpenResult {
    QList<FieldDef> fields;
    QStringList indexKey;             // names of index fields
    std::unique_ptr<Cursor> cursor;   // null: no rows (a table opened for its structure)
  };
  virtual OpenResult DoOpen() = 0;
  virtual void DoClose() {}
  // What the wait box says while Open runs long.
  virtual QString WorkDescription() const { return QStringLiteral("Opening"); }
  // False when DoOpen has all it needs in memory: then it runs on the calling thread, without
  // the hand-over to the worker that long work costs.
  virtual bool OpenNeedsEngine() const { return true; }

 private:
  friend class TField;
  friend class TDataSource;
  void NotifyDataChange(TField* field);
  // Calls `handler` of every linked source that has one.
  template <typename Handler, typename... Args>
  void Notify(Handler TDataSource::*handler, Args... args);
  // Fetches until `record` exists or the cursor ends; false when it does not exist.
  bool EnsureRow(std::int64_t record);
  // Fetches on as long work (the wait box counts the rows), batch after batch of the size
  // `nextBatch` names (asked on the worker), until it names 0 or the cursor ends. The rows
  // read are published as they come and at the end; a failure (Cancel among them) keeps them
  // and ends the result.
  void FetchAsLongWork(const QString& what, const std::function<int()>& nextBatch);
  // REQUIRES: the worker's side of a job (or no job runs). Appends up to `rows` rows and
  // makes them ready to publish; false when the cursor has no more.
  bool Fill(Cursor& cursor, int rows);
  // REQUIRES: the window thread. The rows the worker has completed become the viewers' rows,
  // and the sources hear of them.
  void Publish();
  // REQUIRES: the window thread, no job running. Closes the cursor (as long work when that
  // talks to a server) and marks the result ended.
  void EndCursor();
  void SetCurrent(std::int64_t record);
  void CheckActive() const;
  void GiveBackKeptRows();
  // The current record's value in `column`; NULL when there is no current record.
  ValueText ValueAt(int column) const;
  bool NullAt(int column) const;

  // The window thread's, except where the contract above hands them to the worker.
  bool active_ = false;
  std::vector<std::unique_ptr<TField>> fields_;
  std::unique_ptr<Cursor> cursor_;       // the worker's while a job runs
  RowStore rows_;                        // the worker appends beyond published_ during a job
  std::atomic<std::int64_t> filled_{0};  // rows complete in rows_, stored by the worker
  std::int64_t published_ = 0;           // rows the viewers see
  bool allFetched_ = true;               // the result has no more rows to read
  std::int64_t current_ = -1;
  bool eof_ = true;
  QList<TDataSource*> sources_;
  IdleGiveBack giveBack_;  // a closed result's row blocks go back after an idle moment
};

}  // namespace data
