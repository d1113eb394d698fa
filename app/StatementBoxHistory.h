// The statement history as the main window uses it: each run recorded with its box, the
// box's earlier statements recalled with Ctrl+Up / Ctrl+Down, and "History..." choosing one
// from the list into its box. A recalled statement that the history stored only the
// beginning of comes back as stored, and a message box says so. The history database is
// opened on first use.
#pragma once

#include "app/HistoryStepper.h"
#include "userfiles/StatementHistory.h"

#include <memory>

class QPlainTextEdit;

class StatementBoxHistory {
 public:
  // How many entries the list and the stepping reach back.
  static constexpr int kRecalled = 1000;

  StatementBoxHistory(QPlainTextEdit* resultBox, QPlainTextEdit* updateBox);
  ~StatementBoxHistory();

  // Stores the run and starts that box's stepping afresh. Never raises: the statement ran,
  // and a history that cannot be written must not turn its outcome into a failure.
  void Record(const data::HistoryEntry& entry);
  // One step back or forward in the box's earlier statements. Raises when the history
  // cannot be read.
  void StepOlder(data::StatementBox box);
  void StepNewer(data::StatementBox box);
  // "History...": the list, and the chosen statement into its box. Raises when the history
  // cannot be read.
  void ChooseFromList();
  // The program replaced the boxes' texts: stepping starts afresh.
  void ForgetSteps();

 private:
  struct Box {
    QPlainTextEdit* editor;
    HistoryStepper stepper;
    QList<std::optional<qint64>> lengths;  // of the statements stepped through, when cut
  };

  Box& BoxOf(data::StatementBox box);
  data::StatementHistory& Store();
  void Put(Box& box, const std::optional<QString>& text);
  // Tells the user that the statement just put into a box is only its stored beginning.
  static void SayWhenCut(qint64 keptLength, std::optional<qint64> wholeLength);

  Box result_;
  Box update_;
  std::unique_ptr<data::StatementHistory> store_;
};
