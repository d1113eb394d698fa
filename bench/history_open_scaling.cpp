// Opening "Statement History" over a history of 10,000 runs against one of 100: reading the
// entries from the history database, building the dialog and painting it. The list draws
// one line per visible entry and measures no row up front, so the history's length should
// hardly show (linear would be 100).
#include "sqlite_support.h"

#include "app/HistoryDialog.h"
#include "userfiles/StatementHistory.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

constexpr int kOpensPerRound = 5;
constexpr int kRounds = 7;

// A history of `count` runs, each a statement of a few lines, some of them long.
void Fill(data::StatementHistory& history, int count) {
  for (int i = 0; i < count; ++i) {
    data::HistoryEntry entry;
    entry.Box = i % 3 ? data::StatementBox::Result : data::StatementBox::Update;
    entry.Alias = i % 2 ? "Sales" : "Sample";
    entry.RunAt = QDateTime::currentDateTimeUtc();
    entry.ElapsedMs = i % 97;
    entry.Statement = QStringLiteral("SELECT id, name, state\nFROM orders\nWHERE id = %1\n").arg(i);
    if (i % 50 == 0) entry.Statement += QString(20000, QChar(u'x'));
    history.Add(entry);
  }
}

// Seconds of `times` opens of the list over the whole history, each painted once.
double Open(data::StatementHistory& history, int limit, int times, QImage& image) {
  double seconds = 0;
  for (int i = 0; i < times; ++i) {
    const auto start = std::chrono::steady_clock::now();
    {
      HistoryDialog dialog(history.Recent(limit));
      dialog.show();
      QApplication::processEvents();
      dialog.render(&image);
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    QApplication::processEvents();
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  data::StatementHistory small(dir.filePath("small.sqlite"));
  data::StatementHistory large(dir.filePath("large.sqlite"));
  Fill(small, 100);
  Fill(large, 10000);
  QImage image(720, 400, QImage::Format_ARGB32_Premultiplied);
  Open(large, 10000, 2, image);  // warm: caches filled
  Open(small, 100, 2, image);
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round)
    ratios.push_back(Open(large, 10000, kOpensPerRound, image) /
                     Open(small, 100, kOpensPerRound, image));
  std::sort(ratios.begin(), ratios.end());
  sqlitebench::PrintRatio("history_open_scaling", ratios[ratios.size() / 2], "3");
  return 0;
}
