// A temporary folder with an alias registry of its own and SQLite databases made from SQL,
// wired into the default session, so tests run the real engine on throwaway files.
#pragma once

#include "data/Alias.h"
#include "data/AliasRegistry.h"
#include "data/Session.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace data::testing {

// Creates a database file from a script; fails the test on an engine error.
inline void CreateSqliteFile(const QString& path, const char* script) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, script, nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class SqliteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    Session::Default().SetRegistryPath(dir_.filePath("aliases.ini"));
  }
  void TearDown() override { Session::Default().SetRegistryPath(QString()); }

  QString FilePath(const QString& name) const { return dir_.filePath(name); }

  // Registers an alias for a file (which need not exist) and returns its name.
  QString AddAlias(const QString& name, const QString& path) {
    aliases_.append(Alias{name, "SQLITE", path});
    QFile file(dir_.filePath("aliases.ini"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(AliasRegistry::Format(aliases_));
    return name;
  }

  // A database made from `script`, under an alias of the same name.
  QString MakeDatabase(const QString& name, const char* script) {
    const QString path = FilePath(name + ".sqlite");
    CreateSqliteFile(path, script);
    return AddAlias(name, path);
  }

  QTemporaryDir dir_;
  QList<Alias> aliases_;
};

}  // namespace data::testing
