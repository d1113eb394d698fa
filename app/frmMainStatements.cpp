// Running statements and the SQL text file menu of the main window. Both execute handlers
// catch the message-carrying failures of every step and show them in the statement error box;
// the file handlers catch nothing, so their failures reach the default error display.
#include "app/SqlTextFile.h"
#include "app/TickCounter.h"
#include "app/frmMain.h"
#include "data/Exceptions.h"
#include "forms/Dialogs.h"
#include "results/frmOutput.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// A statement box's whole text, its line breaks as CR LF the way the user sees the lines.
QString StatementText(const QPlainTextEdit* memo) {
  return sqlfile::TextWithCrLfBreaks(memo->document()->toRawText());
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

void TfrmMain::btnExecResult() {
  try {
    ReplaceStatement(*qryMain, StatementText(memResultSQL));
    const std::uint32_t start = GetTickCount();
    // The results window refreshes its BLOB panel inside Open: that is part of the time.
    qryMain->Open();
    const std::uint32_t end = GetTickCount();
    frmOutput->labQueryTime->setText(ElapsedTimeText(start, end));
    ShowServingHost();
    frmOutput->Show();
  } catch (const data::Exception& failure) {
    ShowServingHost();
    ShowStatementError(failure);
  }
}

void TfrmMain::btnExecSQLUpdateClick() {
  try {
    ReplaceStatement(*qryMain, StatementText(memUpdateSQL));
    const std::uint32_t start = GetTickCount();
    qryMain->ExecSQL();
    const std::uint32_t end = GetTickCount();
    labUpdateTime->setText(ElapsedTimeText(start, end));
    ShowServingHost();
  } catch (const data::Exception& failure) {
    ShowServingHost();
    ShowStatementError(failure);
  }
}

void TfrmMain::LoadResultSQL1Click() { LoadMemo(memResultSQL); }
void TfrmMain::SaveResultSQL1Click() { SaveMemo(memResultSQL); }
void TfrmMain::LoadUpdateSQL1Click() { LoadMemo(memUpdateSQL); }
void TfrmMain::SaveUpdateSQL1Click() { SaveMemo(memUpdateSQL); }

void TfrmMain::LoadMemo(QPlainTextEdit* memo) {
  forms::FileDialogOptions options = dlgLoad;
  if (!forms::Dialogs().OpenFile(options)) return;
  dlgLoad = options;  // the dialog offers the chosen name next time, whichever memo it serves
  LoadMemoFrom(memo, dlgLoad.FileName);
}

void TfrmMain::LoadMemoFrom(QPlainTextEdit* memo, const QString& fileName) {
  const data::DecodedText file = sqlfile::ReadSqlFile(fileName);
  memo->setWordWrapMode(sqlfile::LongestLine(file.Text) > sqlfile::WordWrapLineLimit
                            ? QTextOption::WrapAnywhere
                            : QTextOption::WrapAtWordBoundaryOrAnywhere);
  memo->setPlainText(file.Text);
  memoEncodings_[memo] = file.Encoding;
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
