// The worksheet's layout and its life: the tool bar (alias, run, commit, roll back, the
// transaction mark), the editor over the results, the kept size, and closing.
#include "worksheet/frmWorksheet.h"

#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/Session.h"
#include "data/TDataSource.h"
#include "forms/TForm.h"
#include "forms/WindowSettings.h"
#include "userfiles/StatementHistory.h"
#include "worksheet/FindBar.h"
#include "worksheet/ParameterDialog.h"
#include "worksheet/SqlHighlighter.h"
#include "worksheet/WorksheetEditor.h"
#include "worksheet/WorksheetStatement.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kWindow = QStringLiteral("Worksheet");

}  // namespace

TfrmWorksheet::TfrmWorksheet(const QString& alias, QWidget* parent) : QMainWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  AskParameterValues = [this](const QStringList& names, QHash<QString, QString>& values) {
    return ParameterDialog::Ask(names, values, this);
  };
  setObjectName(kWindow);
  CreateControls();
  CreateActions();
  FillAliases(alias);
  highlighter_ = new SqlHighlighter(memSQL->document(), DialectOfAlias());
  connect(memSQL->document(), &QTextDocument::modificationChanged, this,
          &QWidget::setWindowModified);
  SetUpKeeping();
  setMinimumSize(kMinimumSize);
  resize(WindowSettings(kWindow).Size(kDefaultSize));
  UpdateCaption();
  ShowTransactionState();
  memSQL->setFocus();
}

// Result tabs close before the connection their cursors read from. A worksheet destroyed
// without being closed (the program ends) stays kept, as it is now.
TfrmWorksheet::~TfrmWorksheet() {
  if (keepTimer_->isActive()) KeepNow();
  ClearResults();
}

void TfrmWorksheet::CreateControls() {
  memSQL = new WorksheetEditor;
  memSQL->setObjectName("memSQL");
  tabResults = new QTabWidget;
  tabResults->setObjectName("tabResults");
  // Clicking a tab shows it without taking the focus from the editor.
  tabResults->setFocusPolicy(Qt::NoFocus);
  tabResults->tabBar()->setFocusPolicy(Qt::NoFocus);
  lstMessages = new QListWidget;
  lstMessages->setObjectName("lstMessages");
  lstMessages->setFocusPolicy(Qt::NoFocus);
  tabResults->addTab(lstMessages, QStringLiteral("Messages"));
  connect(lstMessages, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    forms::TForm::Guard([&] { MessageClicked(lstMessages->row(item)); });
  });
  barFind = new FindBar(memSQL);
  barFind->setObjectName("barFind");
  auto* editing = new QWidget;
  auto* column = new QVBoxLayout(editing);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(memSQL, 1);
  column->addWidget(barFind);
  auto* splitter = new QSplitter(Qt::Vertical);
  splitter->addWidget(editing);
  splitter->addWidget(tabResults);
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setChildrenCollapsible(false);
  setCentralWidget(splitter);
}

void TfrmWorksheet::CreateActions() {
  QToolBar* bar = addToolBar(QStringLiteral("Worksheet"));
  bar->setObjectName("barWorksheet");
  bar->setMovable(false);
  bar->setFocusPolicy(Qt::NoFocus);
  cmbAlias = new QComboBox;
  cmbAlias->setObjectName("cmbAlias");
  cmbAlias->setFocusPolicy(Qt::NoFocus);
  cmbAlias->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  bar->addWidget(cmbAlias);
  const auto action = [this, bar](const QString& text, const QKeySequence& keys, auto handler) {
    QAction* made = bar->addAction(text);
    made->setShortcut(keys);
    made->setShortcutContext(Qt::WindowShortcut);
    made->setToolTip(QString("%1 (%2)").arg(text, keys.toString(QKeySequence::NativeText)));
    connect(made, &QAction::triggered, this, forms::TForm::Guarded(handler));
    return made;
  };
  actRun = action(QStringLiteral("Run"), QKeySequence(Qt::Key_F5), [this] { RunScript(); });
  actRunStatement = action(QStringLiteral("Run Statement"), QKeySequence(Qt::CTRL | Qt::Key_Return),
                           [this] { RunStatementAtCursor(); });
  // The keypad's Enter runs the statement as Return does.
  actRunStatement->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return),
                                 QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  bar->addSeparator();
  actOpen = action(QStringLiteral("Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                   [this] { OpenDocument(); });
  actSave = action(QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                   [this] { SaveDocument(); });
  actSaveAs = action(QStringLiteral("Save As..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                     [this] { SaveDocumentAs(); });
  actFind = action(QStringLiteral("Find..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                   [this] { barFind->Open(false); });
  actReplace = action(QStringLiteral("Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H),
                      [this] { barFind->Open(true); });
  bar->addSeparator();
  actCommit = action(QStringLiteral("Commit"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
                     [this] { Commit(); });
  actRollback = action(QStringLiteral("Rollback"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
                       [this] { Rollback(); });
  labTransaction = new QLabel(QStringLiteral("  \u25CF Transaction open  "));
  labTransaction->setObjectName("labTransaction");
  labTransaction->setToolTip(QStringLiteral(
      "A transaction is open: its changes are not committed until COMMIT (ROLLBACK undoes them)"));
  labTransaction->setStyleSheet(
      QStringLiteral("QLabel { color: white; background: #c05621; font-weight: bold; }"));
  // In the status bar, where it never overflows out of sight as a crowded tool bar would.
  statusBar()->addPermanentWidget(labTransaction);
}

void TfrmWorksheet::FillAliases(const QString& alias) {
  QStringList names;
  data::Session::Default().GetAliasNames(names);
  cmbAlias->addItems(names);
  const int found = cmbAlias->findText(alias, Qt::MatchFixedString);
  if (found >= 0) cmbAlias->setCurrentIndex(found);
  connect(cmbAlias, &QComboBox::activated, this, forms::TForm::Guarded([this] { AliasChosen(); }));
}

QString TfrmWorksheet::Alias() const { return cmbAlias->currentText(); }

// Another alias: the connection to the one before ends (after the user's say on an open
// transaction), and the next statement connects to the new one.
void TfrmWorksheet::AliasChosen() {
  if (connection_ && !EndOpenTransaction()) {
    // The transaction stays, and so does the alias it belongs to.
    const QSignalBlocker quiet(cmbAlias);
    cmbAlias->setCurrentIndex(cmbAlias->findText(connectedAlias_, Qt::MatchFixedString));
    return;
  }
  ClearResults();
  connection_.reset();
  highlighter_->SetDialect(DialectOfAlias());
  UpdateCaption();
  ShowTransactionState();
  memSQL->setFocus();
}

data::SqlDialect TfrmWorksheet::DialectOfAlias() const {
  if (Alias().isEmpty()) return data::SqlDialect::Sqlite();
  data::Alias alias;
  try {
    alias = data::Session::Default().Aliases().Find(Alias());
  } catch (const data::Exception&) {
    return data::SqlDialect::Sqlite();  // gone from the file: connecting will say so
  }
  if (alias.Driver.compare("POSTGRESQL", Qt::CaseInsensitive) == 0)
    return data::SqlDialect::Postgres();
  if (alias.Driver.compare("MARIADB", Qt::CaseInsensitive) == 0)
    return data::SqlDialect::Mariadb();
  return data::SqlDialect::Sqlite();
}

void TfrmWorksheet::UpdateCaption() {
  // "[*]" is where Qt shows the modified mark.
  setWindowTitle(QString("Worksheet \u2014 %1 \u2014 %2[*]").arg(Alias(), DocumentName()));
}

void TfrmWorksheet::closeEvent(QCloseEvent* event) {
  if (!KeepOrDropChanges() || !EndOpenTransaction()) {
    event->ignore();
    return;
  }
  WindowSettings(kWindow).SetSize(size());
  Forget();
  event->accept();
}
