// A temporary folder with an alias registry of its own and SQLite databases made from SQL,
// wired into the default session, so tests run the real engine on throwaway files.
#pragma once

#include "data/Alias.h"
#include "data/AliasRegistry.h"
#include "data/Session.h"
#include "support/SqliteFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace data::testing {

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
    EXPECT_TRUE(testsupport::MakeSqliteFile(path, script));
    return AddAlias(name, path);
  }

  QTemporaryDir dir_;
  QList<Alias> aliases_;
};

}  // namespace data::testing
