// Pasting (clipboard + Ctrl+V) a 1 MiB one-line text into a statement box, against pasting a
// 64 KiB one: the paste, its layout and painting the box. A line that long wraps anywhere,
// which lays out in time linear in its length, so the ratio should stay near 16 (word wrap
// would make it quadratic: 256, and minutes for the large one).
#include "app/Startup.h"
#include "app/StatementBoxText.h"
#include "app/frmMain.h"
#include "support/RecordingDialogs.h"
#include "data/drivers/RegisterDrivers.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr qsizetype kSmall = 64 * 1024;
constexpr qsizetype kLarge = 1024 * 1024;

void PrintRatio(const char* name, double ratio, const char* target) {
  std::printf("%s: %.2f (target ≤ %s)\n", name, ratio, target);
  std::fflush(stdout);
}

// Ctrl+V as the keyboard sends it.
void PressCtrlV(QWidget* box) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  QApplication::sendEvent(box, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  QApplication::sendEvent(box, &release);
}

// Seconds of one paste of a one-line text of `length` characters into the emptied box, with
// the box painted; emptying it and filling the clipboard are not timed.
double Paste(QPlainTextEdit* box, qsizetype length) {
  SetStatementBoxText(box, QString());
  QGuiApplication::clipboard()->setText("SELECT '" + QString(length - 9, QChar(u'x')) + "'");
  QApplication::processEvents();
  box->setFocus();
  const auto start = std::chrono::steady_clock::now();
  PressCtrlV(box);
  QApplication::processEvents();
  box->viewport()->repaint();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  forms::RecordingDialogs dialogs;  // a refusal is recorded and reported below, never shown
  CreateWindowSet();
  QPlainTextEdit* box = frmMain->memResultSQL;
  frmMain->show();
  box->setEnabled(true);
  Paste(box, kSmall);  // warm: fonts and caches
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round) {
    double small = 0;
    for (int i = 0; i < 4; ++i) small += Paste(box, kSmall) / 4;
    ratios.push_back(Paste(box, kLarge) / small);
    if (box->document()->characterCount() - 1 != kLarge || !dialogs.Boxes.isEmpty()) {
      std::fprintf(stderr, "paste_long_line_scaling: the text did not go in: %s\n",
                   qPrintable(dialogs.Boxes.value(0).Text));
      return 1;
    }
  }
  std::sort(ratios.begin(), ratios.end());
  PrintRatio("paste_long_line_scaling", ratios[ratios.size() / 2], "20");
  DestroyWindowSet();
  return 0;
}
