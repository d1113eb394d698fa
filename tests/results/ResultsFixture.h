// The program's window set over a throwaway SQLite database whose columns cover every kind of
// value the results window treats apart: numbers, strings, memo text, BLOBs with zero bytes,
// fixed and varying bytes, formatted memos, NULLs, and a large BLOB followed by a small one.
// The main window connects to it as the user's Connect does; dialogs are recorded, never shown.
#pragma once

#include "app/frmMain.h"
#include "app/Startup.h"
#include "data/Alias.h"
#include "data/AliasRegistry.h"
#include "data/Session.h"
#include "data/TQuery.h"
#include "forms/Application.h"
#include "forms/TDBGrid.h"
#include "results/frmOutput.h"
#include "support/RecordingDialogs.h"
#include "support/SqliteFile.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

inline constexpr const char* kResultsDatabase = R"sql(
CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20), note TEXT, data BLOB,
                    raw BINARY(4), vraw VARBINARY(8), fm FMTMEMO);
INSERT INTO items VALUES (1, 'one', 'memo text', x'4142004344', x'00010203', x'0a0b', 'rich');
INSERT INTO items VALUES (2, 'two', NULL, NULL, NULL, NULL, NULL);
INSERT INTO items VALUES (3, 'three', 'third', x'ff', x'ffffffff', x'', 'r3');
CREATE TABLE blobs (id INTEGER PRIMARY KEY, b BLOB);
INSERT INTO blobs VALUES (1, randomblob(10000));
INSERT INTO blobs VALUES (2, x'000102030405060708090a0b0c0d0e0f10111213');
CREATE TABLE log (entry TEXT);
)sql";

class ResultsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    data::Session::Default().SetRegistryPath(dir.filePath("aliases.ini"));
    data::Alias alias;
    alias.Name = "results";
    alias.Driver = "SQLITE";
    alias.Path = MakeDatabase("results.sqlite", kResultsDatabase);
    data::Session::Default().Aliases().Add(alias);
    CreateWindowSet();
    dialogs.Boxes.clear();  // whatever start-up reported
    // Connected as the user connects (the main window shown, the alias selected, Connect
    // pressed): the statement boxes and buttons come with it.
    frmMain->Show();
    const QList<QListWidgetItem*> found =
        frmMain->lstAliases->findItems(alias.Name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    frmMain->lstAliases->setCurrentItem(found[0]);
    frmMain->btnConnectClick();
    ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
    ASSERT_TRUE(frmMain->btnExecSQLResult->isEnabled());
  }

  void TearDown() override {
    DestroyWindowSet();
    data::Session::Default().CloseDatabases();
    data::Session::Default().SetRegistryPath(QString());
  }

  QString MakeDatabase(const QString& fileName, const char* script) {
    const QString path = dir.filePath(fileName);
    EXPECT_TRUE(testsupport::MakeSqliteFile(path, script));
    return path;
  }

  // Presses "SQL Returns a &result set" with this statement.
  void RunResultSql(const QString& sql) {
    frmMain->memResultSQL->setPlainText(sql);
    QTest::mouseClick(frmMain->btnExecSQLResult, Qt::LeftButton);
  }

  // Presses "SQL is an &update statement" with this statement.
  void RunUpdateSql(const QString& sql) {
    frmMain->memUpdateSQL->setPlainText(sql);
    QTest::mouseClick(frmMain->btnExecSQLUpdate, Qt::LeftButton);
  }

  // A value straight from the database, apart from qryMain.
  QString Scalar(const QString& sql) {
    data::TQuery query;
    query.DatabaseName = "results";
    query.SQL.Add(sql);
    query.Open();
    return QString::fromUtf8(query.Fields(0)->AsString());
  }

  forms::TDBGrid* Grid() const { return frmOutput->grdOutput; }
  int GridRows() const { return Grid()->model()->rowCount(); }
  QStringList GridTitles() const {
    QStringList titles;
    for (int i = 0; i < Grid()->model()->columnCount(); ++i)
      titles << Grid()->model()->headerData(i, Qt::Horizontal).toString();
    return titles;
  }

  // The statement error box's text for a failure message.
  static QString StatementError(const QString& message) {
    return "Error executing SQL statement.\rError: " + message;
  }

  QTemporaryDir dir;
  forms::RecordingDialogs dialogs;
};
