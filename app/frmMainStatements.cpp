// Running statements and the SQL text file menu of the main window. Both execute handlers
// catch the message-carrying failures of every step and show them in the statement error box;
// the file handlers catch nothing, so their failures reach the default error display.
#include "app/SqlTextFile.h"
#include "app/StatementBoxHistory.h"
#include "app/StatementBoxText.h"
#include "app/TickCounter.h"
#include "app/frmMain.h"
#include "data/Exceptions.h"
#include "forms/Dialogs.h"
#include "results/frmOutput.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QDateTime>
#include <QTextDocument>
#include <optional>

namespace {

// A run of a statement box as the history records it; the outcome is filled in as it ends.
data::HistoryEntry NewRun(data::StatementBox box, const QString& alias, const QString& sql) {
  data::HistoryEntry run;
  run.Box = box;
  run.Alias = alias;
  run.RunAt = QDateTime::currentDateTimeUtc();
  run.Statement = sql;
  return run;
}

// The same difference of the two tick readings that the time label shows.
qint64 ElapsedMs(std::uint32_t start, std::uint32_t end) {
  return static_cast<std::int32_t>(end - start);
}

void Failed(data::HistoryEntry& run, std::optional<std::uint32_t> start, const QString& message) {
  if (start) run.ElapsedMs = ElapsedMs(*start, GetTickCount());
  run.Error = message;
}

// Replacing the statement closes a result set still open from an earlier run.
void ReplaceStatement(data::TQuery& query, const QString& text) {
  query.SQL.Clear();
  query.SQL.Add(text);
}

void ShowStatementError(const data::Exception& failure) {
  forms::Dialogs().MessageBox(QStringLiteral("Error"),
                              QStringLiteral("Error executing SQL statement.\rError: ") +
                                  failure.Message,
                              forms::MsgIcon::Error);
}

}  // namespace

// Each button runs the entire text of its box, whatever is selected there: a selected
// "delete from t" out of "delete from t where id = 5" must not empty the table. Every run
// goes into the statement history.
void TfrmMain::btnExecResult() { ExecResultStatement(EntireStatement(memResultSQL)); }

void TfrmMain::btnExecSQLUpdateClick() { ExecUpdateStatement(EntireStatement(memUpdateSQL)); }

void TfrmMain::ExecResultStatement(const QString& sql) {
  data::HistoryEntry run = NewRun(data::StatementBox::Result, qryMain->DatabaseName, sql);
  std::optional<std::uint32_t> start;
  try {
    ReplaceStatement(*qryMain, run.Statement);
    start = GetTickCount();
    // The results window refreshes its BLOB panel inside Open: that is part of the time.
    qryMain->Open();
    const std::uint32_t end = GetTickCount();
    run.ElapsedMs = ElapsedMs(*start, end);
    frmOutput->labQueryTime->setText(ElapsedTimeText(*start, end));
    ShowConnectionState();
    frmOutput->Show();
  } catch (const data::Exception& failure) {
    Failed(run, start, failure.Message);
    ShowConnectionState();
    ShowStatementError(failure);
  }
  history_->Record(run);
  ShowServerNotices();
}

void TfrmMain::ExecUpdateStatement(const QString& sql) {
  data::HistoryEntry run = NewRun(data::StatementBox::Update, qryMain->DatabaseName, sql);
  std::optional<std::uint32_t> start;
  try {
    ReplaceStatement(*qryMain, run.Statement);
    start = GetTickCount();
    qryMain->ExecSQL();
    const std::uint32_t end = GetTickCount();
    run.ElapsedMs = ElapsedMs(*start, end);
    run.RowsChanged = qryMain->RowsAffected;
    labUpdateTime->setText(ElapsedTimeText(*start, end));
    ShowConnectionState();
  } catch (const data::Exception& failure) {
    Failed(run, start, failure.Message);
    ShowConnectionState();
    ShowStatementError(failure);
  }
  history_->Record(run);
  ShowServerNotices();
}

void TfrmMain::LoadResultSQL1Click() { LoadMemo(memResultSQL); }
void TfrmMain::SaveResultSQL1Click() { SaveMemo(memResultSQL); }
void TfrmMain::LoadUpdateSQL1Click() { LoadMemo(memUpdateSQL); }
void TfrmMain::SaveUpdateSQL1Click() { SaveMemo(memUpdateSQL); }
void TfrmMain::History1Click() { history_->ChooseFromList(); }

void TfrmMain::LoadMemo(QPlainTextEdit* memo) {
  forms::FileDialogOptions options = dlgLoad;
  if (!forms::Dialogs().OpenFile(options)) return;
  dlgLoad = options;  // the dialog offers the chosen name next time, whichever memo it serves
  LoadMemoFrom(memo, dlgLoad.FileName);
}

void TfrmMain::LoadMemoFrom(QPlainTextEdit* memo, const QString& fileName) {
  const data::DecodedText file = sqlfile::ReadSqlFile(fileName);
  // An edit of the box, so Undo brings back what was typed before the file came in.
  ReplaceStatementBoxText(memo, file.Text);
  memoEncodings_[memo] = file.Encoding;
  history_->ForgetSteps();
}

void TfrmMain::SaveMemo(QPlainTextEdit* memo) {
  forms::FileDialogOptions options = dlgSave;
  if (!forms::Dialogs().SaveFile(options)) return;
  dlgSave = options;
  const auto known = memoEncodings_.find(memo);
  const data::TextEncoding encoding =
      known != memoEncodings_.end() ? known->second : data::TextEncoding::Utf8;
  sqlfile::WriteSqlFile(dlgSave.FileName,
                        sqlfile::FileBytesFromEditorText(memo->document()->toRawText(), encoding));
}
