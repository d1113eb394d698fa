// Splitting a SQLite script into statements: SQLite prepares each one (nothing is run, so no
// input can change the database or run for long), and the walk must end for every text, with
// at most one statement per byte. Input: the script's bytes.
// fuzz-links: brodex_data brodex_data_sqlite
#include "data/Exceptions.h"
#include "data/sqlite/SqliteScript.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

using namespace data;

namespace {

std::string databasePath;

void RemoveDatabase() { std::remove(databasePath.c_str()); }

// A small database of its own, so statements on a table can be prepared.
std::shared_ptr<SqliteDatabase> Database() {
  static std::shared_ptr<SqliteDatabase> database = [] {
    databasePath = "/tmp/brodex-script-fuzz-" + std::to_string(getpid()) + ".sqlite";
    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS t (a INTEGER PRIMARY KEY, b TEXT)", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    std::atexit(RemoveDatabase);
    return std::make_shared<SqliteDatabase>(QString::fromStdString(databasePath));
  }();
  return database;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray sql(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    SqliteScript script(Database(), sql);
    size_t statements = 0;
    while (script.Next()) {
      if (++statements > size) {
        std::fprintf(stderr, "broken: more statements than bytes\n");
        std::abort();
      }
      script.AtEnd();
    }
  } catch (const EDatabaseError&) {
    // A statement SQLite rejects, or a zero byte: both are answers.
  }
  return 0;
}
