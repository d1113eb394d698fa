// A worksheet over a throwaway alias registry, with the real threaded runner and wait box,
// driven by keys and clicks. Message boxes and questions are recorded, never shown.
#pragma once

#include "data/AliasRegistry.h"
#include "data/Session.h"
#include "data/TDataSet.h"
#include "forms/DBGridModel.h"
#include "forms/TDBGrid.h"
#include "forms/WaitBox.h"
#include "support/RecordingDialogs.h"
#include "worksheet/WorksheetEditor.h"
#include "worksheet/frmWorksheet.h"

#include <QStyledItemDelegate>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class WorksheetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    data::Session::Default().SetRegistryPath(dir.filePath("aliases.ini"));
    data::Session::Default().Aliases().Names();  // first use: the Sample alias
    forms::InstallWaitBoxRunner();
  }

  void TearDown() override {
    delete worksheet;
    data::Session::Default().CloseDatabases();
    forms::RemoveWaitBoxRunner();
  }

  void AddAlias(const data::Alias& alias) { data::Session::Default().Aliases().Add(alias); }

  // A worksheet on `alias`, shown and active, the caret in its editor.
  void Open(const QString& alias) {
    worksheet = new TfrmWorksheet(alias);
    worksheet->setAttribute(Qt::WA_DeleteOnClose, false);
    worksheet->show();
    QApplication::setActiveWindow(worksheet);
    worksheet->memSQL->setFocus();
  }

  void Type(const QString& text) {
    worksheet->memSQL->selectAll();
    worksheet->memSQL->insertPlainText(text);
  }
  void PutCursorAt(qsizetype position) { worksheet->memSQL->MoveCursorTo(position); }
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(worksheet->memSQL, static_cast<Qt::Key>(key), modifiers);
  }

  QStringList Messages() const {
    QStringList lines;
    for (int i = 0; i < worksheet->lstMessages->count(); ++i)
      lines << worksheet->lstMessages->item(i)->text();
    return lines;
  }
  // The messages with their milliseconds left out ("1 row affected in N ms").
  QStringList MessagesWithoutTimes() const {
    QStringList lines = Messages();
    for (QString& line : lines) line.replace(QRegularExpression(" in \\d+ ms$"), " in N ms");
    return lines;
  }
  QStringList ResultTabs() const {
    QStringList tabs;
    for (int i = 0; i < worksheet->tabResults->count(); ++i)
      tabs << worksheet->tabResults->tabText(i);
    return tabs;
  }
  // What a result grid's cell shows, as its delegate draws it.
  QString Shown(int tab, int row, int column) const {
    forms::TDBGrid* grid = worksheet->ResultGrid(tab);
    QStyleOptionViewItem option;
    option.initFrom(grid);
    const QModelIndex index = grid->model()->index(row, column);
    auto* delegate = static_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(index));
    StyleOption(delegate, &option, index);
    return option.text;
  }
  bool MarkShown() const { return worksheet->labTransaction->isVisibleTo(worksheet); }

  QTemporaryDir dir;
  forms::RecordingDialogs dialogs;
  TfrmWorksheet* worksheet = nullptr;

 private:
  // initStyleOption is protected: reached through a subclass's static that calls it.
  struct OpenDelegate : QStyledItemDelegate {
    static void Init(QStyledItemDelegate* delegate, QStyleOptionViewItem* option,
                     const QModelIndex& index) {
      (delegate->*&OpenDelegate::initStyleOption)(option, index);
    }
  };
  static void StyleOption(QStyledItemDelegate* delegate, QStyleOptionViewItem* option,
                          const QModelIndex& index) {
    OpenDelegate::Init(delegate, option, index);
  }
};
