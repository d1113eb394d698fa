// The main window's controls and its connection handling. Statement running and the SQL text
// file menu are in frmMainStatements.cpp.
#include "app/frmMain.h"

#include "app/KeptStatementBoxes.h"
#include "app/StatementBoxEditor.h"
#include "app/StatementBoxHistory.h"
#include "app/StatementBoxKeys.h"
#include "app/StatementBoxText.h"

#include "data/Exceptions.h"
#include "data/Session.h"
#include "forms/ActivationReturn.h"
#include "forms/TListBox.h"
#include "structure/frmReport.h"
#include "structure/frmTables.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QStyle>

TfrmMain* frmMain = nullptr;

namespace {

const QString kConnectCaption = QStringLiteral("&Connect to database");
const QString kDisconnectCaption = QStringLiteral("&Disconnect from database");
const QString kCaptionPrefix = QStringLiteral("Brodex BDE SQL Vintor Thing - ");

QPlainTextEdit* NewStatementBox(QWidget* parent) {
  auto* memo = new StatementBoxEditor(parent);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setTabChangesFocus(true);
  return memo;
}

QStringList ItemsOf(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

void SetStatementControlsEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
  for (QWidget* control : controls) control->setEnabled(enabled);
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : forms::TForm(parent), qryMain(new data::TQuery) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("SQL thing"));
  setFixedSize(510, 354);
  CreateControls();
  CreatePopupMenu();
  SetUpFileDialogs();
  keptBoxes_ = new KeptStatementBoxes(memResultSQL, memUpdateSQL, this);
  history_ = std::make_unique<StatementBoxHistory>(memResultSQL, memUpdateSQL);
  ConnectHandlers();
  CentreOnScreen();
}

TfrmMain::~TfrmMain() {
  keptBoxes_->Flush();
  delete qryMain;
}

void TfrmMain::CreateControls() {
  GroupBox1 = new QGroupBox(QStringLiteral(" BDE Aliases "), this);
  GroupBox1->setGeometry(12, 12, 177, 277);
  lstAliases = new forms::TListBox(GroupBox1);
  lstAliases->Sorted = true;
  lstAliases->SetItemHeight(13);
  lstAliases->setGeometry(12, 24, 153, 205);
  btnConnect = new QPushButton(QStringLiteral("connect"), GroupBox1);
  btnConnect->setGeometry(12, 236, 153, 29);

  GroupBox2 = new QGroupBox(QStringLiteral(" Input "), this);
  GroupBox2->setGeometry(200, 12, 297, 277);
  memResultSQL = NewStatementBox(GroupBox2);
  memResultSQL->setGeometry(12, 32, 273, 69);
  btnExecSQLResult = new QPushButton(QStringLiteral("SQL Returns a &result set"), GroupBox2);
  btnExecSQLResult->setGeometry(12, 108, 273, 29);
  memUpdateSQL = NewStatementBox(GroupBox2);
  memUpdateSQL->setGeometry(12, 160, 273, 69);
  memUpdateSQL->setPlainText(QStringLiteral("memUpdateSQL"));
  btnExecSQLUpdate = new QPushButton(QStringLiteral("SQL is an &update statement"), GroupBox2);
  btnExecSQLUpdate->setGeometry(12, 236, 181, 29);
  labUpdateTime = new QLabel(QStringLiteral("labUpdateTime"), GroupBox2);
  labUpdateTime->setGeometry(208, 244, 86, 13);
  QFont bold = labUpdateTime->font();
  bold.setBold(true);
  labUpdateTime->setFont(bold);
  // Black is the window-text colour of a light palette; the palette's own keeps a dark one
  // readable.

  btnQuit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                            QStringLiteral("&Quit"), this);
  btnQuit->setGeometry(12, 300, 485, 29);
  btnQuit->setAutoDefault(false);
  SetCancelButton(btnQuit);

  aboutLine_ = QStringLiteral("Version 1.10 - SQL statements, their results and table structures");
  Label1 = new QLabel(aboutLine_, this);
  Label1->setGeometry(0, 336, 510, 13);
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  Panel1 = new QFrame(this);
  Panel1->setGeometry(0, 349, 510, 5);
  Panel1->setFrameShape(QFrame::NoFrame);

  NameControls();
  setTabOrder(lstAliases, btnConnect);
  setTabOrder(btnConnect, memResultSQL);
  setTabOrder(memResultSQL, btnExecSQLResult);
  setTabOrder(btnExecSQLResult, memUpdateSQL);
  setTabOrder(memUpdateSQL, btnExecSQLUpdate);
  setTabOrder(btnExecSQLUpdate, btnQuit);
}

// The menu opens on the window and on every control without a menu of its own: those
// controls pass their right click up to the window. The statement boxes keep their own
// editing menu (Undo, Cut, Copy, Paste, Select All); while disconnected they are disabled,
// take no click, and the window's menu opens over them.
void TfrmMain::CreatePopupMenu() {
  PopupMenu1 = new QMenu(this);
  LoadResultSQL1 = PopupMenu1->addAction(QStringLiteral("Load Result SQL..."));
  SaveResultSQL1 = PopupMenu1->addAction(QStringLiteral("Save Result SQL..."));
  N1 = PopupMenu1->addSeparator();
  LoadUpdateSQL1 = PopupMenu1->addAction(QStringLiteral("Load Update SQL..."));
  SaveUpdateSQL1 = PopupMenu1->addAction(QStringLiteral("Save Update SQL..."));
  N2 = PopupMenu1->addSeparator();
  History1 = PopupMenu1->addAction(QStringLiteral("History..."));
  N3 = PopupMenu1->addSeparator();
  Worksheet1 = PopupMenu1->addAction(QStringLiteral("Worksheet..."));
  Worksheet1->setEnabled(false);

  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu1->popup(mapToGlobal(pos)); });
}

void TfrmMain::SetUpFileDialogs() {
  dlgLoad.Title = QStringLiteral("Load SQL from file");
  dlgLoad.FilterDescription = QStringLiteral("Text File");
  dlgSave.Title = QStringLiteral("Save SQL as");
  dlgSave.FilterDescription = QStringLiteral("Text file");
  for (forms::FileDialogOptions* dialog : {&dlgLoad, &dlgSave}) {
    dialog->FilterPattern = QStringLiteral("*.TXT");
    dialog->DefaultExt = QStringLiteral("TXT");
    dialog->HideReadOnly = true;
    dialog->MustExist = false;
    dialog->ConfirmOverwrite = false;
    // Offered after the text files, so SQL files and any other file can be picked as well.
    dialog->ExtraFilters = {QStringLiteral("SQL File (*.sql)"), QStringLiteral("All Files (*)")};
  }
}

void TfrmMain::ConnectHandlers() {
  auto* aliases = lstAliases;
  connect(btnConnect, &QPushButton::clicked, this, Guarded([this] { btnConnectClick(); }));
  connect(aliases, &forms::TListBox::KeyPress, this,
          [this](QChar key) { Guard([this, key] { lstAliasesKeyPress(key); }); });
  connect(aliases, &forms::TListBox::DblClick, this, Guarded([this] { lstAliasesDblClick(); }));
  connect(btnQuit, &QPushButton::clicked, this, Guarded([this] { btnQuitClick(); }));
  connect(btnExecSQLResult, &QPushButton::clicked, this, Guarded([this] { btnExecResult(); }));
  connect(btnExecSQLUpdate, &QPushButton::clicked, this,
          Guarded([this] { btnExecSQLUpdateClick(); }));
  connect(LoadResultSQL1, &QAction::triggered, this, Guarded([this] { LoadResultSQL1Click(); }));
  connect(SaveResultSQL1, &QAction::triggered, this, Guarded([this] { SaveResultSQL1Click(); }));
  connect(LoadUpdateSQL1, &QAction::triggered, this, Guarded([this] { LoadUpdateSQL1Click(); }));
  connect(SaveUpdateSQL1, &QAction::triggered, this, Guarded([this] { SaveUpdateSQL1Click(); }));
  connect(History1, &QAction::triggered, this, Guarded([this] { History1Click(); }));
  connect(Worksheet1, &QAction::triggered, this, Guarded([this] {
            if (OpenWorksheet) OpenWorksheet(qryMain->DatabaseName);
          }));
  ConnectStatementBoxKeys();
}

// Ctrl+Return runs the box's selection, or its entire text when nothing is selected, as its
// button would run it (and nothing while the button is disabled); Ctrl+Up and Ctrl+Down step
// through the statements run from the box before.
void TfrmMain::ConnectStatementBoxKeys() {
  using data::StatementBox;
  new StatementBoxKeys(
      memResultSQL,
      {[this] {
         if (btnExecSQLResult->isEnabled())
           Guard([this] { ExecResultStatement(SelectedStatement(memResultSQL)); });
       },
       [this] { Guard([this] { history_->StepOlder(StatementBox::Result); }); },
       [this] { Guard([this] { history_->StepNewer(StatementBox::Result); }); }});
  new StatementBoxKeys(
      memUpdateSQL,
      {[this] {
         if (btnExecSQLUpdate->isEnabled())
           Guard([this] { ExecUpdateStatement(SelectedStatement(memUpdateSQL)); });
       },
       [this] { Guard([this] { history_->StepOlder(StatementBox::Update); }); },
       [this] { Guard([this] { history_->StepNewer(StatementBox::Update); }); }});
}

void TfrmMain::CentreOnScreen() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void TfrmMain::FormShow() {
  // The texts kept from the last run come back however the steps below end, so that no
  // failure here can lose them.
  const auto restoreKeptTexts = qScopeGuard([this] { keptBoxes_->Restore(); });
  lstAliases->clear();
  QStringList names;
  data::Session::Default().GetAliasNames(names);
  lstAliases->AddStrings(names);
  CloseConnection();
  memResultSQL->clear();
  memUpdateSQL->clear();
  labUpdateTime->setText(QString());
}

void TfrmMain::FormActivate() { RefreshAliasList(); }

// Aliases added or removed by brodex-alias show up when the user comes back to the window;
// the selected alias stays selected while it is still there.
void TfrmMain::RefreshAliasList() {
  // Only in the disconnected state: while connected the selected item is the connected
  // alias, and after a failed start the window keeps what the failure left.
  if (btnConnect->text() != kConnectCaption) return;
  QStringList names;
  try {
    data::Session::Default().GetAliasNames(names);
  } catch (const data::Exception&) {
    // A box here would return with every activation; connecting reports the file's fault.
    return;
  }
  auto* aliases = lstAliases;
  const QStringList shown = ItemsOf(aliases);
  if (QSet<QString>(names.begin(), names.end()) == QSet<QString>(shown.begin(), shown.end()))
    return;
  const int selected = aliases->ItemIndex();
  const QString selectedName = selected >= 0 ? aliases->item(selected)->text() : QString();
  aliases->Clear();
  aliases->AddStrings(names);
  aliases->SetItemIndex(static_cast<int>(ItemsOf(aliases).indexOf(selectedName)));
}

void TfrmMain::btnConnectClick() {
  if (isEnabled() && forms::ListItemIndex(lstAliases) != -1) ToggleConnection();
}

void TfrmMain::ToggleConnection() {
  if (btnConnect->text() == kConnectCaption) {
    ConnectToAlias(forms::SelectedListItem(lstAliases));
  } else if (btnConnect->text() == kDisconnectCaption) {
    if (EndOpenTransaction()) CloseConnection();
  }
}

void TfrmMain::ConnectToAlias(const QString& alias) {
  try {
    ShowTableList(alias);
    qryMain->DatabaseName = alias;
    setWindowTitle(kCaptionPrefix + alias);
    btnConnect->setText(kDisconnectCaption);
    labUpdateTime->setText(QString());
    lstAliases->setEnabled(false);
    SetStatementControlsEnabled({memResultSQL, btnExecSQLResult, memUpdateSQL, btnExecSQLUpdate},
                                true);
    Worksheet1->setEnabled(true);
    ClearStatementBox(memResultSQL);
    ClearStatementBox(memUpdateSQL);
    history_->ForgetSteps();
    ShowConnectionState();
    // The table details window took the activation; the caret goes back to the statement,
    // also when the window system hands that window its activation only later.
    activateWindow();
    memResultSQL->setFocus();
    forms::ActivationReturn::Arm(frmTables, this, memResultSQL);
  } catch (const data::Exception& failure) {
    lstAliases->setEnabled(true);
    qryMain->Close();
    frmTables->tblInfo->Close();
    forms::Dialogs().MessageBox(
        QStringLiteral("Error"),
        QStringLiteral("Error connecting to database.\rError: ") + failure.Message,
        forms::MsgIcon::Error);
  }
}

void TfrmMain::CloseConnection() {
  // A preview left open would read the closed database again (and so reconnect) when it is
  // closed or printed.
  if (frmReport) frmReport->ClosePreview();
  frmTables->Close();
  frmTables->tblInfo->Close();
  qryMain->Close();
  // With every dataset closed, no connection to a server is left open either.
  data::Session::Default().CloseDatabases();
  lstAliases->setEnabled(true);
  SetStatementControlsEnabled({memResultSQL, btnExecSQLResult, memUpdateSQL, btnExecSQLUpdate},
                              false);
  Worksheet1->setEnabled(false);
  setWindowTitle(kCaptionPrefix + QStringLiteral("No Database"));
  btnConnect->setText(kConnectCaption);
  ShowConnectionState();
}

void TfrmMain::ShowTableList(const QString& alias) {
  QStringList names;
  data::Session::Default().GetTableNames(alias, QStringLiteral("*.*"), true, false, names);
  frmTables->lstTables->clear();
  frmTables->lstTables->addItems(names);
  frmTables->Show();
}

void TfrmMain::lstAliasesKeyPress(QChar key) {
  if (key == QChar(13)) btnConnectClick();
}

void TfrmMain::lstAliasesDblClick() { btnConnectClick(); }

void TfrmMain::btnQuitClick() { Close(); }

void TfrmMain::ClearStatementBox(QPlainTextEdit* memo) { ReplaceStatementBoxText(memo, QString()); }

// Quit, Escape and Alt+Q through it, the close box and Alt+F4 all end here. The user's open
// transaction would be rolled back without a word as the program ends: the user decides.
void TfrmMain::closeEvent(QCloseEvent* event) {
  if (!EndOpenTransaction()) {
    event->ignore();
    return;
  }
  keptBoxes_->Flush();
  forms::TForm::closeEvent(event);
}
