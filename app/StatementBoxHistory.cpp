/*
 * Gives each of the two statement boxes its own stepper and its own list of stored lengths, and
 * opens the history store only when something first needs it. Stepping older reads the recalled
 * statements once for each stepping run. It turns their CR LF breaks into "\n" for the editor and
 * keeps their stored lengths at the same indexes, so a shown stored entry can report that it was
 * cut. Recording, choosing from the list and ForgetSteps reset a stepper, so that box's next step
 * reads the store afresh.
 */
#include "app/StatementBoxHistory.h"

#include "app/HistoryChooser.h"
#include "app/StatementBoxText.h"
#include "data/Exceptions.h"
#include "forms/Dialogs.h"

#include <QPlainTextEdit>

namespace {

// Statements are recorded with CR LF breaks; a box holds "\n".
QStringList AsEditorTexts(const QList<data::StoredStatement>& statements) {
  QStringList texts;
  for (const data::StoredStatement& statement : statements)
    texts << QString(statement.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return texts;
}

}  // namespace

StatementBoxHistory::StatementBoxHistory(QPlainTextEdit* resultBox, QPlainTextEdit* updateBox)
    : result_{resultBox, {}, {}}, update_{updateBox, {}, {}} {}

StatementBoxHistory::~StatementBoxHistory() = default;

StatementBoxHistory::Box& StatementBoxHistory::BoxOf(data::StatementBox box) {
  // Any value other than Result selects the update box.
  return box == data::StatementBox::Result ? result_ : update_;
}

data::StatementHistory& StatementBoxHistory::Store() {
  if (!store_)
    store_ = std::make_unique<data::StatementHistory>(data::StatementHistory::DefaultPath());
  return *store_;
}

void StatementBoxHistory::Record(const data::HistoryEntry& entry) {
  BoxOf(entry.Box).stepper.Reset();
  // The stepper is reset before the store is written, so stepping starts afresh even when
  // recording fails.
  try {
    Store().Add(entry);
  } catch (const data::Exception&) {
    // Not recorded; the run's own outcome has been shown.
  }
}

void StatementBoxHistory::StepOlder(data::StatementBox which) {
  Box& box = BoxOf(which);
  // The list and the lengths are read only when a stepping run begins; later steps reuse them, so
  // each index into lengths matches the stepper's texts.
  if (!box.stepper.Stepping()) {
    const QList<data::StoredStatement> statements = Store().Statements(which, kRecalled);
    box.stepper.Begin(AsEditorTexts(statements));
    box.lengths.clear();
    for (const data::StoredStatement& statement : statements) box.lengths << statement.Length;
  }
  Put(box, box.stepper.Older(EditorText(box.editor)));
}

void StatementBoxHistory::StepNewer(data::StatementBox which) {
  Box& box = BoxOf(which);
  Put(box, box.stepper.Newer(EditorText(box.editor)));
}

void StatementBoxHistory::Put(Box& box, const std::optional<QString>& text) {
  if (!text) return;
  ReplaceStatementBoxText(box.editor, *text);
  // QList::value gives an empty optional for an index beyond lengths, so then no message appears.
  if (const std::optional<int> stored = box.stepper.StoredShown())
    SayWhenCut(text->size(), box.lengths.value(*stored));
}

void StatementBoxHistory::SayWhenCut(qint64 keptLength, std::optional<qint64> wholeLength) {
  // An empty whole length means the history stored the statement in full.
  if (!wholeLength) return;
  forms::Dialogs().MessageBox(
      QStringLiteral("Information"),
      QStringLiteral("The history kept only the first %1 of this statement's %2 characters.")
          .arg(keptLength)
          .arg(*wholeLength),
      forms::MsgIcon::Information);
}

void StatementBoxHistory::ChooseFromList() {
  const std::optional<data::HistoryEntry> chosen =
      CurrentHistoryChooser().ChooseFromHistory(Store().Recent(kRecalled));
  if (!chosen) return;
  Box& box = BoxOf(chosen->Box);
  box.stepper.Reset();
  ReplaceStatementBoxText(box.editor, chosen->Statement);
  if (box.editor->isEnabled()) box.editor->setFocus();
  SayWhenCut(chosen->Statement.size(), chosen->StatementLength);
}

void StatementBoxHistory::ForgetSteps() {
  result_.stepper.Reset();
  update_.stepper.Reset();
}
