// Typing one character at the end of a 20,000-line script in the worksheet, against a
// 200-line one, highlighting on: the key, the highlighting of what changed and painting. The
// highlighter carries what is open at each line's end in the line's state, so a keystroke
// rescans its own line only and the ratio should stay near 1.
#include "sqlite_support.h"
#include "worksheet_support.h"
#include "data/drivers/RegisterDrivers.h"

#include <QTextCursor>

namespace {

constexpr int kRounds = 7;
constexpr int kKeys = 40;

QString Script(int lines) {
  QString script;
  for (int i = 0; i < lines; ++i)
    script += QString("SELECT %1, 'text; %1', \"name\" FROM t /* c */ WHERE x = %1; -- n\n").arg(i);
  return script;
}

// Seconds of kKeys keystrokes at the end of `script`, each with its highlighting and paint.
double TypeAtEnd(worksheetbench::Worksheet& sheet, const QString& script) {
  sheet.SetText(script);
  sheet->memSQL->moveCursor(QTextCursor::End);
  return sqlitebench::MedianSeconds(1, [&] {
    for (int i = 0; i < kKeys; ++i) {
      sheet.Press(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
      sheet->memSQL->viewport()->repaint();
    }
  });
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sqlitebench::Database database(1000);
  worksheetbench::Worksheet sheet;
  const QString small = Script(200), large = Script(20000);
  TypeAtEnd(sheet, small);  // warm: fonts and caches
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round)
    ratios.push_back(TypeAtEnd(sheet, large) / TypeAtEnd(sheet, small));
  std::sort(ratios.begin(), ratios.end());
  sqlitebench::PrintRatio("worksheet_keystroke_scaling", ratios[ratios.size() / 2], "1.5");
  return 0;
}
