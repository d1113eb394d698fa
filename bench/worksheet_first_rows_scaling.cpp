// From F5 to the first rows shown in the worksheet's result tab, for a 1,000,000-row result
// against a 1,000-row one: the worksheet reads its results lazily, as the results window
// does, so the size of the result should not show.
#include "sqlite_support.h"
#include "worksheet_support.h"
#include "data/drivers/RegisterDrivers.h"

namespace {

constexpr int kRounds = 9;

double FirstRows(worksheetbench::Worksheet& sheet, const char* table) {
  sheet.SetText(QString("SELECT id, name, amount, note, data FROM %1").arg(table));
  const double seconds = sqlitebench::MedianSeconds(1, [&] { sheet.PressF5(); });
  if (!sheet.LastMessage().contains("rows returned")) {
    std::fprintf(stderr, "worksheet_first_rows_scaling: %s\n", qPrintable(sheet.LastMessage()));
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  sqlitebench::Database database;
  worksheetbench::Worksheet sheet;
  FirstRows(sheet, "small");  // warm: the connection, fonts
  std::vector<double> ratios;
  for (int round = 0; round < kRounds; ++round)
    ratios.push_back(FirstRows(sheet, "big") / FirstRows(sheet, "small"));
  std::sort(ratios.begin(), ratios.end());
  sqlitebench::PrintRatio("worksheet_first_rows_scaling", ratios[ratios.size() / 2], "1.2");
  return 0;
}
