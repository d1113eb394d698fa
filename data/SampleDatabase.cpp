/*
 * Builds the sample SQLite database from a script in the Qt resources, unless a file is already at
 * the path. The script runs into a ".partial" file beside the target, which is renamed into place
 * only once the script has succeeded. Failures raise EFOpenError, EDBEngineError or EFCreateError.
 */
#include "data/SampleDatabase.h"

#include "data/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace data {
namespace {

QByteArray SampleScript() {
  QFile script(":/brodex/sample.sql");
  if (!script.open(QIODevice::ReadOnly))
    throw EFOpenError(QString("Cannot open file %1").arg(script.fileName()));
  return script.readAll();
}

// Runs the script into a new file; the file is complete or absent.
void RunScript(const QString& path, const QByteArray& script) {
  sqlite3* db = nullptr;
  const QByteArray name = QFile::encodeName(path);
  int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  QString message;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr);
  // If opening failed without a handle, the message comes from the result code; sqlite3_open_v2
  // usually returns a handle even on failure, so it is closed either way.
  if (rc != SQLITE_OK)
    message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  sqlite3_close_v2(db);
  if (rc != SQLITE_OK) {
    QFile::remove(path);
    throw EDBEngineError(message);
  }
}

}  // namespace

void BuildSampleDatabase(const QString& path) {
  if (QFileInfo::exists(path)) return;
  const QString dir = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(dir)) throw EFCreateError(QString("Cannot create file %1").arg(path));
  const QString partial = path + ".partial";
  // A partial file left by an earlier failed run is removed first, so the script starts on an
  // empty file instead of one already holding some of its tables.
  QFile::remove(partial);
  RunScript(partial, SampleScript());
  if (!QFile::rename(partial, path)) {
    QFile::remove(partial);
    throw EFCreateError(QString("Cannot create file %1").arg(path));
  }
}

}  // namespace data
