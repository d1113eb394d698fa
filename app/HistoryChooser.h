// "Statement History" as the main window asks for it: the list of the statements run before,
// to pick one from. A replaceable chooser of the main window's own rather than a member of the
// dialog provider, so that the dialog layer never learns what a history entry is. The program
// shows the real dialog (app/HistoryDialog.h); tests install one that answers without a modal
// loop.
#pragma once

#include "userfiles/StatementHistory.h"

#include <QList>
#include <optional>

class HistoryChooser {
 public:
  virtual ~HistoryChooser() = default;
  // "Statement History" over `entries` (newest first): the entry chosen, nullopt when
  // cancelled.
  virtual std::optional<data::HistoryEntry> ChooseFromHistory(
      const QList<data::HistoryEntry>& entries) = 0;
};

HistoryChooser& CurrentHistoryChooser();
// Replaces the chooser (tests); null restores the real dialog. Does not take ownership.
void SetHistoryChooser(HistoryChooser* chooser);
