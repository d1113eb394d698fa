#include "data/postgres/PostgresStructureStream.h"

#include "data/postgres/PostgresCatalogue.h"
#include "data/postgres/PostgresCatalogueRows.h"
#include "data/postgres/PostgresCatalogueSql.h"
#include "data/postgres/PostgresInterrupt.h"

#include <algorithm>

namespace data {

using namespace pgcatalogue;

namespace {

// The first slice is small, so the first page comes at once; each later one is twice the one
// before, up to a size whose reading the layout of the slice before it covers.
constexpr int kFirstSlice = 32;
constexpr int kLargestSlice = 256;

// An OID goes into the text of a slice's queries: it must be digits and nothing else.
bool IsOid(const QByteArray& text) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PostgresStructureStream::PostgresStructureStream(std::shared_ptr<PostgresLink> link,
                                                 const QStringList& tableNames)
    : link_(std::move(link)) {
  Slice(tableNames, ReadListedTableOids(*link_));
  if (!slices_.isEmpty()) Request(0);
}

PostgresStructureStream::~PostgresStructureStream() {
  if (!requested_) return;
  try {
    RunLongWork(QStringLiteral("Reading the structure of every table"), [this] {
      const PostgresCancelHook cancel(link_->Handle());
      Settle();
    });
  } catch (...) {
    // Nothing is left to tell: the walk that wanted the slice is over. A link given up from
    // the wait box connects again before its next statement.
  }
}

// A name the catalogue does not list (any more) is left to the caller's own read.
void PostgresStructureStream::Slice(const QStringList& tableNames,
                                    const QHash<QString, QByteArray>& oids) {
  int size = kFirstSlice;
  for (const QString& name : tableNames) {
    const auto oid = oids.constFind(name);
    if (oid == oids.cend() || !IsOid(*oid) || sliceOf_.contains(name)) continue;
    if (slices_.isEmpty() || slices_.last().size() >= size) {
      if (!slices_.isEmpty()) size = std::min(size * 2, kLargestSlice);
      slices_.append(QList<Table>());
    }
    slices_.last().append(Table{name, *oid});
    sliceOf_.insert(name, static_cast<int>(slices_.size()) - 1);
  }
}

bool PostgresStructureStream::Holds(const QString& tableName) const {
  return arrived_.contains(tableName);
}

const TableStructure* PostgresStructureStream::Find(const QString& tableName) {
  const auto slice = sliceOf_.constFind(tableName);
  if (slice == sliceOf_.cend()) {
    // The caller reads this one itself, on a link that must not be waiting for a slice.
    Settle();
    return nullptr;
  }
  while (nextSlice_ <= *slice) Receive();
  const auto found = arrived_.constFind(tableName);
  if (found != arrived_.cend()) return &*found;
  Settle();  // gone meanwhile: the caller's own read says so, on a free link
  return nullptr;
}

// The query with the slice's settings before it, one text: the settings last as long as its
// transaction.
QByteArray PostgresStructureStream::SliceText(const char* sql, int slice) const {
  QByteArray oids = "'{";
  for (const Table& table : slices_[slice]) oids += table.oid + ',';
  oids.chop(1);
  oids += "}'";
  return QByteArray(kSliceSettingsSql) + ";\n" + QByteArray(sql).replace(kSliceMarker, oids);
}

// Sends the slice's two queries without waiting for them. When they cannot be sent (a broken
// link), Receive asks the ordinary way, which says why it fails.
void PostgresStructureStream::Request(int slice) {
  if (link_->State() != LinkState::Idle) return;  // broken meanwhile: Receive says why
  const QByteArray text =
      SliceText(kSliceFieldsSql, slice) + ";\n" + SliceText(kSliceIndexesSql, slice);
  link_->BeginStream(false);
  requested_ = PQsendQuery(link_->Handle(), text.constData()) == 1;
  if (!requested_) link_->EndStream();
}

void PostgresStructureStream::Receive() {
  PgResult fields;
  PgResult indexes;
  if (requested_) {
    TakeRequested(fields, indexes);
  } else {
    fields = link_->RunForResult(SliceText(kSliceFieldsSql, nextSlice_));
    indexes = link_->RunForResult(SliceText(kSliceIndexesSql, nextSlice_));
  }
  Fold(fields.get(), indexes.get(), nextSlice_);
  ++nextSlice_;
  // The server reads the next slice while the caller works on this one.
  if (nextSlice_ < slices_.size()) Request(nextSlice_);
}

// Raises the server's message when either query failed, with the link left ready.
void PostgresStructureStream::TakeRequested(PgResult& fields, PgResult& indexes) {
  PGconn* handle = link_->Handle();
  const PostgresCancelHook cancel(handle);
  struct SettleOnLeaving {
    PostgresStructureStream* stream;
    ~SettleOnLeaving() { stream->Settle(); }
  } settle{this};
  // The text's results: the settings, the fields, the settings again, the index key rows.
  for (PgResult* result : {&fields, &fields, &indexes, &indexes}) {
    result->reset(PQgetResult(handle));
    if (PQresultStatus(result->get()) != PGRES_TUPLES_OK) RaisePostgresError(result->get(), handle);
  }
}

void PostgresStructureStream::Fold(const PGresult* fieldRows, const PGresult* indexRows,
                                   int slice) {
  FieldsByTable fields;
  for (int row = 0; row < PQntuples(fieldRows); ++row) fields.Add(fieldRows, row);
  IndexesByTable indexes;
  for (int row = 0; row < PQntuples(indexRows); ++row) indexes.Add(indexRows, row);
  QHash<QByteArray, QList<FieldDef>> fieldsByOid = fields.Take();
  QHash<QByteArray, QList<IndexDef>> indexesByOid = indexes.Take();
  // A table without field rows was dropped after the list was read, or has no columns at
  // all: left out, so the one-table read tells the two apart (and gives the server's
  // message for the first).
  for (const Table& table : slices_[slice]) {
    if (!fieldsByOid.contains(table.oid)) continue;
    arrived_.insert(table.name,
                    Assemble(fieldsByOid.take(table.oid), indexesByOid.take(table.oid)));
  }
}

// Reads what is still on its way to its end (rows not kept), leaving the link free.
void PostgresStructureStream::Settle() {
  if (!requested_) return;
  DrainResults(link_->Handle());
  requested_ = false;
  link_->EndStream();
}

}  // namespace data
