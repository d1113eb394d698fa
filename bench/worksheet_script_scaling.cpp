// A script of 10,000 statements run with F5 in the worksheet, against one of 1,000, per
// statement: each statement runs as long work on the worksheet's connection, gets its line in
// Messages and its history entry. Nothing in a run should grow with the statements before it.
#include "sqlite_support.h"
#include "worksheet_support.h"
#include "data/drivers/RegisterDrivers.h"

namespace {

constexpr int kRounds = 3;

QString Script(int statements) {
  QString script = "BEGIN;\n";
  for (int i = 0; i < statements - 2; ++i)
    script += QString("INSERT INTO log VALUES (%1, 'entry; %1');\n").arg(i);
  return script + "ROLLBACK;\n";
}

// Seconds per statement of running `script` (of `statements` statements) with F5.
double PerStatement(worksheetbench::Worksheet& sheet, const QString& script, int statements) {
  sheet.SetText(script);
  const double seconds = sqlitebench::MedianSeconds(1, [&] { sheet.PressF5(); });
  if (sheet->lstMessages->count() != statements) {
    std::fprintf(stderr, "worksheet_script_scaling: %d messages for %d statements: %s\n",
                 sheet->lstMessages->count(), statements, qPrintable(sheet.LastMessage()));
    std::exit(1);
  }
  return seconds / statements;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sqlitebench::Database database(1000);
  worksheetbench::Worksheet sheet;
  sheet.SetText("CREATE TABLE log (id integer, entry text)");
  sheet.PressF5();
  const QString small = Script(1000), large = Script(10000);
  PerStatement(sheet, small, 1000);  // warm: the connection, the history file
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round)
    ratios.push_back(PerStatement(sheet, large, 10000) / PerStatement(sheet, small, 1000));
  std::sort(ratios.begin(), ratios.end());
  sqlitebench::PrintRatio("worksheet_script_scaling", ratios[ratios.size() / 2], "1.3");
  return 0;
}
