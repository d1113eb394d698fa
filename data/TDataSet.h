// Base of TQuery and TTable: the active state, the fields and the current record over rows
// fetched lazily from a cursor into a RowStore.
#pragma once

#include "data/Driver.h"
#include "data/RowStore.h"
#include "data/TField.h"

#include <QList>
#include <QString>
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

  // Rows fetched so far, and whether the cursor is exhausted.
  std::int64_t FetchedCount() const;
  bool AllFetched() const { return cursor_ == nullptr; }
  // Fetches up to `rows` more rows; returns how many arrived.
  std::int64_t FetchMore(int rows);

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
  // Runs `fetch` and tells the sources of the rows it appended, even when it fails.
  void FetchAnnounced(const std::function<void()>& fetch);
  // Fetches until `record` exists or the cursor ends; false when it does not exist.
  bool EnsureRow(std::int64_t record);
  std::int64_t FetchRows(int rows);
  // Fetches on as long work (the wait box counts the rows), batch after batch of the size
  // `nextBatch` names, until it names 0 or the cursor ends. A failure (Cancel among them)
  // keeps the rows read and tells the views about them.
  void FetchAsLongWork(const QString& what, const std::function<int()>& nextBatch);
  void SetCurrent(std::int64_t record);
  void CheckActive() const;
  bool ValueAt(int column, QByteArrayView* value) const;

  bool active_ = false;
  std::vector<std::unique_ptr<TField>> fields_;
  std::unique_ptr<Cursor> cursor_;
  RowStore rows_;
  std::int64_t current_ = -1;
  bool eof_ = true;
  QList<TDataSource*> sources_;
};

}  // namespace data
