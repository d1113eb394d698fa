// Shared by the SQLite benchmarks: a throwaway database of 1,000,000 rows under an alias of a
// temporary registry, timing by median of rounds, resident memory, and the one ratio line per
// benchmark that bench/run collects.
#pragma once

#include "data/AliasRegistry.h"
#include "data/Session.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace sqlitebench {

// Five columns: integer, varchar, real, text, blob.
constexpr char kSelectAll[] = "SELECT id, name, amount, note, data FROM big";

class Database {
 public:
  // Builds big (`rows` rows) and small (1,000 rows) and registers the alias "bench".
  explicit Database(int rows = 1000000) {
    path_ = dir_.filePath("bench.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path_).constData(), &db);
    const std::string fill =
        " AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
        "SELECT x AS id, 'customer name ' || x AS name, x * 1.25 AS amount, "
        "'a note of some length about row ' || x || ' for the memo column' AS note, "
        "randomblob(16 + x % 32) AS data FROM n";
    const QString script = QString("CREATE TABLE big") + QString::fromStdString(fill).arg(rows) +
                           "; CREATE TABLE small" + QString::fromStdString(fill).arg(1000) + ";";
    char* error = nullptr;
    if (sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite bench: %s\n", error);
      std::exit(1);
    }
    sqlite3_close(db);
    data::Alias alias{"bench", "SQLITE", path_};
    const QString registry = dir_.filePath("aliases.ini");
    QFile file(registry);
    file.open(QIODevice::WriteOnly);
    file.write(data::AliasRegistry::Format({alias}));
    file.close();
    data::Session::Default().SetRegistryPath(registry);
  }

  const QString& Path() const { return path_; }

 private:
  QTemporaryDir dir_;
  QString path_;
};

// Seconds of one call of `work`, the median of `rounds`.
inline double MedianSeconds(int rounds, const std::function<void()>& work) {
  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The median over `rounds` of ours / anchor, each round timing both back to back, so that a
// change in the machine's load falls on both sides of one ratio.
inline double MedianRatio(int rounds, const std::function<void()>& ours,
                          const std::function<void()>& anchor) {
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round)
    ratios.push_back(MedianSeconds(1, ours) / MedianSeconds(1, anchor));
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

inline void PrintRatio(const char* name, double ratio, const char* target) {
  std::printf("%s: %.2f (target ≤ %s)\n", name, ratio, target);
  std::fflush(stdout);
}

// Resident set size in bytes, from /proc/self/statm.
inline long long ResidentBytes() {
  long long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%lld %lld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

// The raw anchor: sqlite3_step over the statement, every column read as text (BLOBs as bytes).
inline long long ReadRaw(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  long long bytes = 0;
  const int columns = sqlite3_column_count(stmt);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int i = 0; i < columns; ++i) {
      const void* value = sqlite3_column_type(stmt, i) == SQLITE_BLOB
                              ? sqlite3_column_blob(stmt, i)
                              : static_cast<const void*>(sqlite3_column_text(stmt, i));
      if (value) bytes += sqlite3_column_bytes(stmt, i);
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return bytes;
}

// The typed raw anchor: sqlite3_step over the statement, each column read in its stored type
// (INTEGER and REAL as numbers, text and BLOBs as bytes), as the engine hands them out at the
// least cost. Returns a sum over the values so that no read can be left out.
inline long long ReadRawTyped(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  long long sum = 0;
  const int columns = sqlite3_column_count(stmt);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int i = 0; i < columns; ++i) {
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: sum += sqlite3_column_int64(stmt, i); break;
        case SQLITE_FLOAT: sum += static_cast<long long>(sqlite3_column_double(stmt, i)); break;
        case SQLITE_BLOB: sum += sqlite3_column_blob(stmt, i) ? sqlite3_column_bytes(stmt, i) : 0; break;
        case SQLITE_TEXT: sum += sqlite3_column_text(stmt, i) ? sqlite3_column_bytes(stmt, i) : 0; break;
        default: break;
      }
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return sum;
}

}  // namespace sqlitebench
