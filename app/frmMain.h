// The main window: the alias list and the connection state, the two statement boxes with
// their execute buttons, the SQL text file menu, and Quit. It owns qryMain, the one query
// through which every statement runs.
#pragma once

#include "data/TQuery.h"
#include "data/TextDecoding.h"
#include "forms/Dialogs.h"
#include "forms/TForm.h"
#include "forms/TListBox.h"

#include <functional>
#include <map>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QFrame;
class KeptStatementBoxes;
class StatementBoxHistory;

class TfrmMain : public forms::TForm {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Controls, in tab order within each parent.
  QGroupBox* GroupBox1;
  forms::TListBox* lstAliases;
  QPushButton* btnConnect;
  QGroupBox* GroupBox2;
  QPlainTextEdit* memResultSQL;
  QPushButton* btnExecSQLResult;
  QPlainTextEdit* memUpdateSQL;
  QPushButton* btnExecSQLUpdate;
  QLabel* labUpdateTime;
  QPushButton* btnQuit;
  QLabel* Label1;
  QFrame* Panel1;

  // Owned non-visual components.
  data::TQuery* qryMain;
  QMenu* PopupMenu1;
  QAction* LoadResultSQL1;
  QAction* SaveResultSQL1;
  QAction* N1;
  QAction* LoadUpdateSQL1;
  QAction* SaveUpdateSQL1;
  QAction* N2;
  QAction* History1;
  QAction* N3;
  QAction* Worksheet1;  // enabled while connected
  forms::FileDialogOptions dlgLoad;
  forms::FileDialogOptions dlgSave;

  // Connection (main window and connection).
  void btnConnectClick();
  void lstAliasesKeyPress(QChar key);
  void lstAliasesDblClick();
  void btnQuitClick();
  void ToggleConnection();
  void ConnectToAlias(const QString& alias);
  void CloseConnection();
  void ShowTableList(const QString& alias);

  // The user's own transaction and what the server said (frmMainTransaction.cpp).
  // Tooltips of the window, labUpdateTime and the results window: the server that served
  // and, while it is open, the user's transaction.
  void ShowConnectionState();
  // Warnings of the latest statement in a box, notices on the version line.
  void ShowServerNotices();
  // Before the connection closes (Quit, disconnecting): with the user's transaction open, asks
  // whether to commit or roll it back. False when the user chose Cancel, or ending the
  // transaction failed (its error box shown): then nothing closes.
  bool EndOpenTransaction();

  // Statements and SQL text files (frmMainStatements.cpp). The buttons (and their
  // accelerators) run their box's entire text; Ctrl+Return in a box runs its selection.
  void btnExecResult();
  void btnExecSQLUpdateClick();
  void LoadResultSQL1Click();
  void SaveResultSQL1Click();
  void LoadUpdateSQL1Click();
  void SaveUpdateSQL1Click();
  // The statement history list; the chosen statement goes into the box it was run from.
  void History1Click();
  // "Worksheet...": a worksheet on the connected alias, opened by what start-up wires here
  // (the windows do not know each other).
  std::function<void(const QString& alias)> OpenWorksheet;

  // Requests of the command line, made once the window is shown (frmMainCommandLine.cpp).
  // Selects the alias (case-insensitively) and connects as Return on the list would; raises
  // EDatabaseError "Unknown alias '%s'" when the list has no such alias.
  void ConnectAtStart(const QString& alias);
  // Loads the file into the result-set box as "Load Result SQL..." would with it chosen.
  void LoadResultSQLFrom(const QString& fileName);

 protected:
  void FormShow() override;
  // Brings the alias list up to date with the alias file (edited by brodex-alias meanwhile).
  void FormActivate() override;
  // The kept statement boxes are saved whichever way the window is closed.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateControls();
  void CreatePopupMenu();
  void SetUpFileDialogs();
  void ConnectHandlers();
  void CentreOnScreen();
  void RefreshAliasList();
  void NameControls();
  void LoadMemo(QPlainTextEdit* memo);
  void LoadMemoFrom(QPlainTextEdit* memo, const QString& fileName);
  void SaveMemo(QPlainTextEdit* memo);
  void ConnectStatementBoxKeys();
  // Run `sql` as the result-set or the update statement, with timing, history and the
  // statement error box.
  void ExecResultStatement(const QString& sql);
  void ExecUpdateStatement(const QString& sql);
  // Clears a statement box as one edit that Ctrl+Z takes back.
  void ClearStatementBox(QPlainTextEdit* memo);

  // The encoding of the file last loaded into each statement box, so that saving writes the
  // text back the way it came; a box never loaded into saves UTF-8.
  std::map<const QPlainTextEdit*, data::TextEncoding> memoEncodings_;
  KeptStatementBoxes* keptBoxes_ = nullptr;  // a child object of the window
  std::unique_ptr<StatementBoxHistory> history_;
  QString aboutLine_;  // Label1's text while it shows no notice of the server
};

extern TfrmMain* frmMain;
