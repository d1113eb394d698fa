// The replaceable history chooser: the real dialog, modal over the active window, unless a
// test installed another.
#include "app/HistoryChooser.h"

#include "app/HistoryDialog.h"

#include <QApplication>

namespace {

class DialogHistoryChooser : public HistoryChooser {
 public:
  std::optional<data::HistoryEntry> ChooseFromHistory(
      const QList<data::HistoryEntry>& entries) override {
    HistoryDialog dialog(entries, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Chosen();
  }
};

HistoryChooser* installed = nullptr;

}  // namespace

HistoryChooser& CurrentHistoryChooser() {
  static DialogHistoryChooser real;
  return installed ? *installed : real;
}

void SetHistoryChooser(HistoryChooser* chooser) { installed = chooser; }
