// The seam between the driver-neutral data layer and an engine (SQLite, PostgreSQL).
// A driver opens a Connection for an alias; a Connection reads the catalogue and runs
// statements; a Cursor streams the rows of one result set into a RowStore.
#pragma once

#include "data/Alias.h"
#include "data/FieldType.h"
#include "data/IndexDef.h"
#include "data/SqlDialect.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace data {

class RowStore;
class StructureStream;

struct FieldDef {
  QString Name;
  TFieldType DataType = ftUnknown;
  std::uint16_t Size = 0;
  bool Required = false;  // NOT NULL
};

struct TableStructure {
  QList<FieldDef> Fields;       // in stored order
  QList<IndexDef> Indexes;      // primary first, then the others by name
  QStringList DefaultIndexKey;  // key fields of the default index (the primary key), or empty
};

// A warning or notice the engine sent beside a statement ("there is no transaction in
// progress"): not a failure, but something the user should see.
struct ServerNotice {
  QString Severity;  // "WARNING" or "NOTICE"
  QString Text;      // the engine's own words
};

// Every table of a database by the name Connection::TableNames lists it under.
using TableStructures = QHash<QString, TableStructure>;

// Thread rules for Connection and Cursor: not thread-safe. A connection and its cursors are
// used by one thread at a time, the one that may use the engine now (data/ThreadRules.h): the
// worker while it runs long work, else the window thread. Only Cancel reaches a call in hand
// from another thread, through the call's InterruptHook.

// Streams one result set. Columns are known once the cursor exists.
class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual const QList<FieldDef>& Columns() const = 0;
  // Appends up to maxRows rows to `into`. Returns false once the result has no more rows
  // (rows appended by this call still count). Engine failures raise EDBEngineError.
  virtual bool Fetch(RowStore& into, int maxRows) = 0;
  // Ends the result quickly: a half-read result is cancelled, never drained.
  virtual void Close() = 0;
  // True when Close talks to a server that may be slow to answer (a half-read result on a
  // server): the data set then closes it as long work, with the wait box and Cancel.
  virtual bool CloseTalksToServer() const { return false; }
};

// Answers the engine's login prompt. Returns false when the user cancels.
// `user` comes in as the alias's user name and may be changed.
using LoginPrompt = std::function<bool(const QString& alias, QString& user, QString& password)>;

class Connection {
 public:
  virtual ~Connection() = default;
  // Tables and views without system objects, sorted case-insensitively by name.
  virtual QStringList TableNames() = 0;
  // Raises EDBEngineError when the table does not exist or cannot be read.
  virtual TableStructure ReadStructure(const QString& tableName) = 0;
  // Index definitions alone (a refresh of TTable's IndexDefs); drivers may read them cheaper.
  virtual QList<IndexDef> ReadIndexes(const QString& tableName) {
    return ReadStructure(tableName).Indexes;
  }
  // The structure of every table TableNames lists, as ReadStructure gives each: for a report
  // over the whole database. Drivers read it in a few passes over the catalogue; this one
  // reads the tables one at a time.
  virtual TableStructures ReadAllStructures() {
    TableStructures structures;
    for (const QString& name : TableNames()) structures.insert(name, ReadStructure(name));
    return structures;
  }
  // The structures of the named tables, to be asked for in this order (StructureStream.h).
  // This one reads them all at once; a driver may read them in slices, each on its way while
  // the one before it is used.
  virtual std::unique_ptr<StructureStream> StreamStructures(const QStringList& tableNames);
  // Runs the statement text. Returns the cursor of its last statement's result set, or
  // nullptr when that statement yields none: then nothing of the text has been carried out.
  virtual std::unique_ptr<Cursor> OpenCursor(const QByteArray& sql) = 0;
  // Runs the statement; a result set it yields is discarded. Returns the rows its
  // statements inserted, updated or deleted, together.
  virtual std::int64_t Execute(const QByteArray& sql) = 0;
  // The lexical rules the next statement will be read by (a session setting may change them).
  virtual SqlDialect Dialect() = 0;
  // Warnings and notices the engine sent beside the latest OpenCursor or Execute, oldest
  // first; taking them empties the list.
  virtual QList<ServerNotice> TakeNotices() { return {}; }
  // True while a transaction the user began (BEGIN) is open, aborted ones included: it ends
  // only with the user's COMMIT or ROLLBACK. Never connects.
  virtual bool InTransaction() const { return false; }
  // The server that served the latest statement or catalogue read, as "host:port" (with
  // several hosts in an alias, the one that answered); empty for an engine without a server.
  virtual QString ServedBy() const { return QString(); }
};

// Opens a connection for the alias, with the driver its Driver entry names among those
// registered at start-up (DriverRegistry.h). Raises EDBEngineError (engine's message) or
// EDatabaseError ("Login cancelled", or "Unknown driver" for a name no driver registered).
std::unique_ptr<Connection> ConnectAlias(const Alias& alias, const LoginPrompt& prompt);

}  // namespace data
