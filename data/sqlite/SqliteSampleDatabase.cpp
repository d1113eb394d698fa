#include "data/sqlite/SqliteSampleDatabase.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/FileName.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {
namespace {

QByteArray SampleScript() {
  QFile script(":/brodex/sample.sql");
  if (!script.open(QIODevice::ReadOnly))
    throw EFOpenError(CannotOpenFile(script.fileName()));
  return script.readAll();
}

[[noreturn]] void RaiseCannotCreate(const QString& path) {
  throw EFCreateError(CannotCreateFile(path));
}

bool Exists(const QByteArray& name) {
  struct stat info {};
  return ::stat(name.constData(), &info) == 0;
}

// Runs the script into the (empty) file `name`.
void RunScript(const QByteArray& name, const QByteArray& script) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  QString message;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  sqlite3_close_v2(db);
  if (rc != SQLITE_OK) throw EDBEngineError(message);
}

// A file of this process's own beside `target`, so that two first starts at once never write
// into the same file.
QByteArray NewPartialFile(const QByteArray& target, const QString& path) {
  QByteArray name = target + ".partial.XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) RaiseCannotCreate(path);
  ::close(fd);
  return name;
}

}  // namespace

// Built complete under a name of its own, then moved into place once: link() never replaces a
// file, so a sample that another process finished first is kept and ours is dropped.
void BuildSqliteSampleDatabase(const QString& path) {
  const QByteArray target = FileNameToBytes(path);
  if (Exists(target)) return;
  const qsizetype slash = target.lastIndexOf('/');
  if (slash > 0 && !MakeFolders(target.first(slash))) RaiseCannotCreate(path);
  const QByteArray partial = NewPartialFile(target, path);
  try {
    RunScript(partial, SampleScript());
  } catch (...) {
    ::unlink(partial.constData());
    throw;
  }
  bool placed = ::link(partial.constData(), target.constData()) == 0 || errno == EEXIST;
  // A file system without hard links: a rename, only while the name is still free.
  if (!placed && !Exists(target)) placed = ::rename(partial.constData(), target.constData()) == 0;
  ::unlink(partial.constData());
  if (!placed) RaiseCannotCreate(path);
}

}  // namespace data
