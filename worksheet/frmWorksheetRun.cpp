// Running the worksheet's statements: each on the worksheet's own connection as long work
// (the wait box and Cancel of the main window), timed, listed in "Messages", recorded in the
// statement history; rows in a tab of their own. The focus stays in the editor throughout.
#include "worksheet/frmWorksheet.h"

#include "data/Exceptions.h"
#include "data/Session.h"
#include "data/SqlParameters.h"
#include "data/SqlStatementSpans.h"
#include "data/TDataSource.h"
#include "forms/DBGridCells.h"
#include "forms/Dialogs.h"
#include "forms/TDBGrid.h"
#include "userfiles/StatementHistory.h"
#include "worksheet/ColumnFit.h"
#include "worksheet/NullCellDelegate.h"
#include "worksheet/ParameterValues.h"
#include "worksheet/WorksheetEditor.h"
#include "worksheet/WorksheetStatement.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTextBlock>

namespace {

// The item data role that holds a message's place in the text (errors only).
constexpr int kPositionRole = Qt::UserRole + 1;
// How many of the first rows the column widths are fitted to.
constexpr int kFittedRows = 50;

}  // namespace

void TfrmWorksheet::RunScript() {
  const QTextCursor cursor = memSQL->textCursor();
  if (cursor.hasSelection()) {
    // A selection's paragraph breaks come as U+2029; the engine wants line feeds.
    const QString selected = cursor.selectedText().replace(QChar(0x2029), u'\n');
    RunText(selected, cursor.selectionStart());
  } else {
    RunText(memSQL->toPlainText(), 0);
  }
}

void TfrmWorksheet::RunStatementAtCursor() {
  const QString text = memSQL->toPlainText();
  const data::SqlStatementSpan span =
      data::StatementAtCursor(text, DialectOfAlias(), memSQL->textCursor().position());
  if (span.end <= span.start) return;
  RunText(text.mid(span.start, span.end - span.start), span.start);
}

void TfrmWorksheet::Commit() { RunText(QStringLiteral("COMMIT"), -1); }
void TfrmWorksheet::Rollback() { RunText(QStringLiteral("ROLLBACK"), -1); }

// `offset`: where `text` stands in the editor (-1: a command of the window, not the user's
// text, so an error in it has no place to go to).
void TfrmWorksheet::RunText(const QString& text, qsizetype offset) {
  ClearResults();
  const QList<data::SqlStatementSpan> spans = data::SplitSqlStatements(text, DialectOfAlias());
  for (const data::SqlStatementSpan& span : spans) {
    const qsizetype position = offset < 0 ? -1 : offset + span.start;
    if (!RunOne(text.mid(span.start, span.end - span.start), position)) break;
  }
  ShowTransactionState();
  memSQL->setFocus();
}

bool TfrmWorksheet::RunOne(const QString& sql, qsizetype position) {
  QElapsedTimer clock;
  qint64 ms = 0;
  try {
    data::Connection& connection = Connection();
    const QString bound = WithValuesAsked(sql, connection.Dialect());
    auto statement = std::make_unique<WorksheetStatement>(connection, bound, true);
    clock.start();
    statement->Open();
    ms = clock.elapsed();
    TakeNotices();
    if (statement->ReturnsRows()) {
      AddMessage(RunMessage::RowsReturned(statement->FetchedCount(), statement->AllFetched(), ms));
      Record(sql, ms, true, 0, QString());
      AddResultTab(std::move(statement));
    } else {
      AddMessage(RunMessage::RowsAffected(statement->RowsAffected(), ms));
      Record(sql, ms, false, statement->RowsAffected(), QString());
    }
    return true;
  } catch (const data::Exception& failure) {
    if (clock.isValid()) ms = clock.elapsed();
    TakeNotices();
    const TextPlace place = position < 0 ? TextPlace{} : PlaceOf(memSQL->toPlainText(), position);
    AddMessage(RunMessage::Failure(failure.Message, place, position));
    Record(sql, ms, false, 0, failure.Message);
    return false;
  }
}

QString TfrmWorksheet::WithValuesAsked(const QString& sql, data::SqlDialect dialect) {
  const QStringList names = ParameterNames(sql, dialect);
  if (names.isEmpty()) return data::ScanParameters(sql, dialect).text;
  QHash<QString, QString> values = parameterValues_;
  if (!AskParameterValues(names, values))
    throw data::EDatabaseError(QString("No value for parameter '%1'").arg(names.first()));
  parameterValues_ = values;
  return WithParameterValues(sql, dialect, values);
}

data::Connection& TfrmWorksheet::Connection() {
  if (!connection_ || connectedAlias_ != Alias()) {
    ClearResults();
    connection_.reset();
    connection_ = data::Session::Default().ConnectApart(Alias());
    connectedAlias_ = Alias();
  }
  return *connection_;
}

void TfrmWorksheet::ClearResults() {
  // The grids go first: they read the statements' rows.
  while (tabResults->count() > 1) {
    QWidget* page = tabResults->widget(1);
    tabResults->removeTab(1);
    delete page;
  }
  sources_.clear();
  results_.clear();
  lstMessages->clear();
}

void TfrmWorksheet::AddResultTab(std::unique_ptr<WorksheetStatement> statement) {
  auto source = std::make_unique<data::TDataSource>();
  source->SetDataSet(statement.get());
  auto* grid = new forms::TDBGrid;
  grid->setItemDelegate(new NullCellDelegate(grid));
  grid->SetDataSource(source.get());
  FitColumns(grid);
  results_.push_back(std::move(statement));
  sources_.push_back(std::move(source));
  const int tab = tabResults->addTab(grid, QString("Result %1").arg(results_.size()));
  // The first result comes to the front; the focus stays where it is, in the editor.
  if (results_.size() == 1) tabResults->setCurrentIndex(tab);
}

forms::TDBGrid* TfrmWorksheet::ResultGrid(int tab) const {
  return qobject_cast<forms::TDBGrid*>(tabResults->widget(tab));
}

// Each column as wide as its title and the widest of the first rows (as the cell shows them,
// a NULL as "NULL"), within the fit's bounds.
void TfrmWorksheet::FitColumns(forms::TDBGrid* grid) {
  const QAbstractItemModel* model = grid->model();
  const QFontMetrics metrics(grid->font());
  const QFontMetrics titleMetrics(grid->horizontalHeader()->font());
  const int rows = std::min(model->rowCount(), kFittedRows);
  const ColumnFit fit;
  for (int column = 0; column < model->columnCount(); ++column) {
    QList<int> widths;
    for (int row = 0; row < rows; ++row) {
      const QModelIndex index = model->index(row, column);
      const QString text = NullCellDelegate::IsNull(index) ? QStringLiteral("NULL")
                                                           : index.data().toString();
      widths << metrics.horizontalAdvance(text);
    }
    const QString title = model->headerData(column, Qt::Horizontal).toString();
    grid->setColumnWidth(column, fit.Width(titleMetrics.horizontalAdvance(title), widths));
  }
}

void TfrmWorksheet::AddMessage(const RunMessage& message) {
  auto* item = new QListWidgetItem(message.text, lstMessages);
  if (message.kind == RunMessage::Error) {
    item->setForeground(QColor(0xc0, 0x20, 0x20));
    item->setData(kPositionRole, QVariant::fromValue<qint64>(message.position));
    item->setToolTip(QStringLiteral("Click to go to the statement"));
  }
  lstMessages->scrollToItem(item);
}

void TfrmWorksheet::MessageClicked(int row) {
  const QVariant position = lstMessages->item(row)->data(kPositionRole);
  if (!position.isValid() || position.toLongLong() < 0) return;
  memSQL->MoveCursorTo(position.toLongLong());
  memSQL->setFocus();
}

void TfrmWorksheet::TakeNotices() {
  if (!connection_) return;
  for (const data::ServerNotice& notice : connection_->TakeNotices())
    AddMessage(RunMessage::FromServer(notice.Severity, notice.Text));
}

// The history never turns a statement's outcome into a failure: a history that cannot be
// written loses the entry.
void TfrmWorksheet::Record(const QString& sql, qint64 ms, bool rows, std::int64_t changed,
                           const QString& error) {
  data::HistoryEntry entry;
  entry.Box = rows ? data::StatementBox::Result : data::StatementBox::Update;
  entry.Alias = Alias();
  entry.RunAt = QDateTime::currentDateTimeUtc().addMSecs(-ms);
  entry.ElapsedMs = ms;
  entry.Statement = sql;
  if (!error.isEmpty())
    entry.Error = error;
  else if (!rows)
    entry.RowsChanged = changed;
  try {
    if (!history_)
      history_ = std::make_unique<data::StatementHistory>(data::StatementHistory::DefaultPath());
    history_->Add(entry);
  } catch (const data::Exception&) {
  }
}

bool TfrmWorksheet::InTransaction() const { return connection_ && connection_->InTransaction(); }

void TfrmWorksheet::ShowTransactionState() {
  const bool open = InTransaction();
  labTransaction->setVisible(open);
  actCommit->setEnabled(open);
  actRollback->setEnabled(open);
}

bool TfrmWorksheet::EndOpenTransaction() {
  if (!InTransaction()) return true;
  enum { kCommit, kRollBack, kCancel };
  const int answer = forms::Dialogs().Ask(
      QStringLiteral("Open transaction"),
      QString("A transaction is open on %1: its changes are not committed.\r"
              "Commit them, or roll them back?")
          .arg(connectedAlias_),
      {QStringLiteral("Commit"), QStringLiteral("Roll back"), QStringLiteral("Cancel")},
      forms::MsgIcon::Question);
  if (answer != kCommit && answer != kRollBack) return false;
  answer == kCommit ? Commit() : Rollback();
  return !InTransaction();
}
