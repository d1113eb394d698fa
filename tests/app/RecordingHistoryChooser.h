// A history chooser for tests: records the entries each "Statement History" list was asked to
// show and answers from a script, without a window or a modal loop. It is the chooser while it
// lives: made, it installs itself; destroyed, it restores the real dialog.
#pragma once

#include "app/HistoryChooser.h"

#include <QList>
#include <optional>

class RecordingHistoryChooser : public HistoryChooser {
 public:
  RecordingHistoryChooser() { SetHistoryChooser(this); }
  ~RecordingHistoryChooser() override { SetHistoryChooser(nullptr); }
  RecordingHistoryChooser(const RecordingHistoryChooser&) = delete;
  RecordingHistoryChooser& operator=(const RecordingHistoryChooser&) = delete;

  // The entries each list showed, in order.
  QList<QList<data::HistoryEntry>> Requests;
  // The row chosen in each list (an index into its entries); nullopt, a row out of range or
  // an empty script cancels the list.
  QList<std::optional<int>> Answers;

  std::optional<data::HistoryEntry> ChooseFromHistory(
      const QList<data::HistoryEntry>& entries) override {
    Requests.append(entries);
    if (Answers.isEmpty()) return std::nullopt;
    const std::optional<int> row = Answers.takeFirst();
    if (!row || *row < 0 || *row >= entries.size()) return std::nullopt;
    return entries[*row];
  }
};
