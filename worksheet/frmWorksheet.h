// The worksheet: one editor that runs any statement, with the results below it. F5 runs the
// selection, or with none the whole text as a script; Ctrl+Return the statement at the cursor.
// Statements that return rows get a tab of their own; every statement run gets a line in
// "Messages" (rows returned, rows affected, the server's notices, errors with their place).
// The worksheet has a connection of its own, so its transaction never mixes with the main
// window's; a mark in the tool bar shows while one is open. It is not one of the program's
// fixed window set: each one lives until it is closed.
#pragma once

#include "data/Driver.h"
#include "worksheet/KeptWorksheets.h"
#include "worksheet/RunMessage.h"
#include "worksheet/WorksheetFile.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class FindBar;
class QLabel;
class QListWidget;
class QTabWidget;
class QTimer;
class SqlHighlighter;
class WorksheetEditor;
class WorksheetStatement;
namespace data {
class StatementHistory;
class TDataSource;
}  // namespace data
namespace forms {
class TDBGrid;
}

class TfrmWorksheet : public QMainWindow {
  Q_OBJECT

 public:
  // Opens on `alias` (connecting when the first statement runs); empty: the first alias.
  explicit TfrmWorksheet(const QString& alias, QWidget* parent = nullptr);
  ~TfrmWorksheet() override;

  // Controls.
  QComboBox* cmbAlias;
  WorksheetEditor* memSQL;
  FindBar* barFind;          // under the editor: Ctrl+F, Ctrl+H
  QTabWidget* tabResults;
  QListWidget* lstMessages;  // the first tab, "Messages"
  QLabel* labTransaction;    // in the status bar while the connection is in a transaction
  QAction* actRun;           // F5
  QAction* actRunStatement;  // Ctrl+Return
  QAction* actCommit;
  QAction* actRollback;
  QAction* actOpen;    // Ctrl+O
  QAction* actSave;    // Ctrl+S
  QAction* actSaveAs;  // Ctrl+Shift+S
  QAction* actFind;    // Ctrl+F
  QAction* actReplace; // Ctrl+H

  QString Alias() const;

  // The document (frmWorksheetDocument.cpp): the text file in the editor, if any.
  // Loads the file into the editor in place of its text. Raises EFOpenError.
  void LoadDocument(const QString& fileName);
  // Ctrl+O: asks for a file (after the user's say on unsaved changes) and loads it.
  void OpenDocument();
  // Ctrl+S: into the document's file (asking for one when it has none); false if not saved.
  bool SaveDocument();
  // Ctrl+Shift+S: into a file the user names; false when cancelled.
  bool SaveDocumentAs();
  // The caption's name of the document: its file's name, or "Untitled".
  QString DocumentName() const;

  // Keeping across runs (frmWorksheetKept.cpp). The worksheet as the kept file holds it.
  KeptWorksheet Kept() const;
  // Takes over a worksheet kept from an earlier run: its entry, file and text.
  void Restore(const KeptWorksheet& kept);
  // Puts the worksheet's entry into the kept file now when it changed. Never raises: the
  // text is still in the editor, and the next change tries again.
  void KeepNow();
  // How long after the last change the worksheet is kept.
  static constexpr int kKeepDelayMs = 1000;

  // F5: the selection, or with none the whole text, statement by statement; a failure stops
  // the script there.
  void RunScript();
  // Ctrl+Return: the statement the cursor stands in.
  void RunStatementAtCursor();
  void Commit();
  void Rollback();
  // The grid of a result tab (1 and on; 0 is "Messages").
  forms::TDBGrid* ResultGrid(int tab) const;

  // Asks for the values of a statement's parameters, `values` filled with those this
  // worksheet was given before; false when the user cancels. The real dialog unless a test
  // replaces it.
  std::function<bool(const QStringList& names, QHash<QString, QString>& values)>
      AskParameterValues;

  // Sizes a window of this kind starts at, and may not be made smaller than.
  static constexpr QSize kDefaultSize{900, 640};
  static constexpr QSize kMinimumSize{480, 360};

 protected:
  // With a transaction open, asks to commit or roll it back first (Cancel keeps the window).
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreateActions();
  void FillAliases(const QString& alias);
  void AliasChosen();
  void UpdateCaption();
  void SetUpKeeping();
  // The user closed the worksheet: its entry leaves the kept file.
  void Forget();
  // Unsaved changes: asks to save them first. False when the user cancels or saving failed.
  bool KeepOrDropChanges();
  void SaveTo(const QString& fileName);
  data::SqlDialect DialectOfAlias() const;

  // Running (frmWorksheetRun.cpp).
  void RunText(const QString& text, qsizetype offset);
  // Runs one statement; false when it failed.
  bool RunOne(const QString& sql, qsizetype position);
  // The statement with its parameters' values put in (asked for when it has parameters).
  // Raises EDatabaseError when the user cancels.
  QString WithValuesAsked(const QString& sql, data::SqlDialect dialect);
  void ClearResults();
  void AddResultTab(std::unique_ptr<WorksheetStatement> statement);
  void FitColumns(forms::TDBGrid* grid);
  void AddMessage(const RunMessage& message);
  void MessageClicked(int row);
  void TakeNotices();
  void Record(const QString& sql, qint64 ms, bool rows, std::int64_t changed,
              const QString& error);
  data::Connection& Connection();
  void ShowTransactionState();
  bool InTransaction() const;
  // Before the connection closes: true when nothing is open or the user ended it.
  bool EndOpenTransaction();

  std::unique_ptr<data::Connection> connection_;  // opened by the first statement run
  QString connectedAlias_;                         // the alias connection_ belongs to
  std::vector<std::unique_ptr<WorksheetStatement>> results_;  // one per result tab
  std::vector<std::unique_ptr<data::TDataSource>> sources_;
  std::unique_ptr<data::StatementHistory> history_;
  QString fileName_;    // the document's file; empty while it has none
  QHash<QString, QString> parameterValues_;  // given for this document, by name
  QString keptId_;      // the worksheet's entry in the kept file
  QTimer* keepTimer_;   // runs from a change until the worksheet is kept
  WorksheetFile file_;  // how that file was stored (encoding, line breaks)
  SqlHighlighter* highlighter_;
};
