/*
 * Opens or creates the SQLite file and runs the whole script in one sqlite3_exec call. An open or
 * script failure becomes a gtest assertion failure that carries the engine's message.
 */
#include "support/SqliteFile.h"

#include "data/FileName.h"

#include <sqlite3.h>

namespace testsupport {

::testing::AssertionResult MakeSqliteFile(const QString& path, const QByteArray& script) {
  sqlite3* db = nullptr;
  // The name in the bytes the program itself would use: names need not be UTF-8.
  const int opened = sqlite3_open_v2(data::FileNameToBytes(path).constData(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) {
    const ::testing::AssertionResult failure = ::testing::AssertionFailure()
        << "cannot open " << path.toStdString() << ": " << sqlite3_errstr(opened);
    // sqlite3_open_v2 can hand back a handle even when it fails, so that handle is closed here
    // too.
    sqlite3_close(db);
    return failure;
  }
  char* error = nullptr;
  const int ran = sqlite3_exec(db, script.constData(), nullptr, nullptr, &error);
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  if (ran != SQLITE_OK) {
    // The error text from exec is preferred; the generic text for the result code is used when
    // exec gave none.
    result = ::testing::AssertionFailure()
             << "script failed on " << path.toStdString() << ": " << (error ? error : sqlite3_errstr(ran));
  }
  sqlite3_free(error);
  sqlite3_close(db);
  return result;
}

}  // namespace testsupport
