#include "data/sqlite/NewSqliteDatabase.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/FileName.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {
namespace {

[[noreturn]] void CannotCreate(const QString& path, const QString& reason) {
  throw EFCreateError(CannotCreateFile(path) + QStringLiteral(": ") + reason);
}

}  // namespace

void CreateEmptySqliteDatabase(const QString& path) {
  // An existing file is somebody's data, whatever it holds: never taken over or emptied.
  const QByteArray name = FileNameToBytes(path);
  struct stat existing;
  if (::lstat(name.constData(), &existing) == 0) CannotCreate(path, QStringLiteral("the file exists"));
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.constData(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                           nullptr);
  // SQLite writes nothing until the first change: VACUUM writes the header, so the file is
  // a database that any tool recognises, not an empty file.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
  const QString reason = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_close(db);
  if (rc != SQLITE_OK) {
    ::unlink(name.constData());
    CannotCreate(path, reason);
  }
}

}  // namespace data
