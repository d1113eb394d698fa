#include "app/StatementBoxHistory.h"

#include "app/StatementBoxText.h"
#include "data/Exceptions.h"
#include "forms/Dialogs.h"

#include <QPlainTextEdit>

namespace {

// Statements are recorded with CR LF breaks; a box holds "\n".
QStringList AsEditorTexts(QStringList statements) {
  for (QString& statement : statements)
    statement.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return statements;
}

}  // namespace

StatementBoxHistory::StatementBoxHistory(QPlainTextEdit* resultBox, QPlainTextEdit* updateBox)
    : result_{resultBox, {}}, update_{updateBox, {}} {}

StatementBoxHistory::~StatementBoxHistory() = default;

StatementBoxHistory::Box& StatementBoxHistory::BoxOf(data::StatementBox box) {
  return box == data::StatementBox::Result ? result_ : update_;
}

data::StatementHistory& StatementBoxHistory::Store() {
  if (!store_)
    store_ = std::make_unique<data::StatementHistory>(data::StatementHistory::DefaultPath());
  return *store_;
}

void StatementBoxHistory::Record(const data::HistoryEntry& entry) {
  BoxOf(entry.Box).stepper.Reset();
  try {
    Store().Add(entry);
  } catch (const data::Exception&) {
    // Not recorded; the run's own outcome has been shown.
  }
}

void StatementBoxHistory::StepOlder(data::StatementBox which) {
  Box& box = BoxOf(which);
  if (!box.stepper.Stepping())
    box.stepper.Begin(AsEditorTexts(Store().Statements(which, kRecalled)));
  Put(box, box.stepper.Older(EditorText(box.editor)));
}

void StatementBoxHistory::StepNewer(data::StatementBox which) {
  Box& box = BoxOf(which);
  Put(box, box.stepper.Newer(EditorText(box.editor)));
}

void StatementBoxHistory::Put(Box& box, const std::optional<QString>& text) {
  if (text) ReplaceStatementBoxText(box.editor, *text);
}

void StatementBoxHistory::ChooseFromList() {
  const std::optional<data::HistoryEntry> chosen =
      forms::Dialogs().ChooseFromHistory(Store().Recent(kRecalled));
  if (!chosen) return;
  Box& box = BoxOf(chosen->Box);
  box.stepper.Reset();
  ReplaceStatementBoxText(box.editor, chosen->Statement);
  if (box.editor->isEnabled()) box.editor->setFocus();
}

void StatementBoxHistory::ForgetSteps() {
  result_.stepper.Reset();
  update_.stepper.Reset();
}
