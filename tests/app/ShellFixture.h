// The program's window set over a throwaway alias registry: the sample database, a database
// with tables made for the test, one without tables, and an alias whose file is missing.
// Message boxes and dialogs are recorded, never shown.
#pragma once

#include "app/frmMain.h"
#include "app/Startup.h"
#include "RecordingHistoryChooser.h"
#include "data/AliasRegistry.h"
#include "data/Session.h"
#include "data/TQuery.h"
#include "forms/Application.h"
#include "forms/TListBox.h"
#include "structure/frmTables.h"
#include "support/RecordingDialogs.h"
#include "support/SqliteFile.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    data::Session::Default().SetRegistryPath(dir.filePath("aliases.ini"));
    data::AliasRegistry& aliases = data::Session::Default().Aliases();
    aliases.Names();  // first use: the Sample alias and its database
    AddSqliteAlias("Broken", dir.filePath("missing/none.sqlite"));
    AddSqliteAlias("empty", MakeDatabase("empty.sqlite", ""));
    CreateWindowSet();
    dialogs.Boxes.clear();  // the report window's own start-up box, if any
  }

  // The four controls that only the connected state enables.
  QList<QWidget*> StatementControls() {
    return {frmMain->memResultSQL, frmMain->btnExecSQLResult, frmMain->memUpdateSQL,
            frmMain->btnExecSQLUpdate};
  }

  // Exactly the disconnected state of the main window and what it closes.
  void ExpectDisconnected() {
    EXPECT_EQ(frmMain->windowTitle(), "Brodex BDE SQL Vintor Thing - No Database");
    EXPECT_EQ(frmMain->btnConnect->text(), "&Connect to database");
    EXPECT_TRUE(frmMain->lstAliases->isEnabled());
    for (QWidget* control : StatementControls()) EXPECT_FALSE(control->isEnabled());
    EXPECT_FALSE(frmTables->isVisible());
    EXPECT_FALSE(frmTables->tblInfo->Active());
    EXPECT_FALSE(frmMain->qryMain->Active());
  }

  void TearDown() override {
    DestroyWindowSet();
    data::Session::Default().CloseDatabases();
    forms::Application->Terminated = false;
  }

  void AddSqliteAlias(const QString& name, const QString& path) {
    data::Alias alias;
    alias.Name = name;
    alias.Driver = "SQLITE";
    alias.Path = path;
    data::Session::Default().Aliases().Add(alias);
  }

  // A new database file in the test's folder, made by the given script.
  QString MakeDatabase(const QString& fileName, const QByteArray& script) {
    const QString path = dir.filePath(fileName);
    EXPECT_TRUE(testsupport::MakeSqliteFile(path, script));
    return path;
  }

  // The main window shown as at start-up.
  void StartProgram() {
    frmMain->Show();
    QApplication::setActiveWindow(frmMain);
  }

  void SelectAlias(const QString& name) {
    const QList<QListWidgetItem*> found = frmMain->lstAliases->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QTest::mouseClick(frmMain->lstAliases->viewport(), Qt::LeftButton, {},
                      frmMain->lstAliases->visualItemRect(found[0]).center());
  }

  void ConnectTo(const QString& name) {
    SelectAlias(name);
    QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
  }

  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }

  bool Connected() const {
    return frmMain->btnConnect->text() == "&Disconnect from database";
  }

  QTemporaryDir dir;
  forms::RecordingDialogs dialogs;
  RecordingHistoryChooser historyList;
};
