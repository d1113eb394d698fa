// Renders the program's windows to PNG files, connected to the Sample alias of a throwaway
// registry, so their look can be checked by eye. Dialogs are recorded, never shown.
// To add a window: add one line to the table in Shots(); entries run in order, each
// preparing the state it needs from the state the previous ones left.
#include "app/HistoryDialog.h"
#include "app/WorksheetWindows.h"
#include "app/frmMain.h"
#include "app/Startup.h"
#include "data/AliasRegistry.h"
#include "data/LongWork.h"
#include "data/Session.h"
#include "forms/Application.h"
#include "forms/Fonts.h"
#include "forms/ProgramIcon.h"
#include "forms/TDBGrid.h"
#include "forms/TListBox.h"
#include "forms/TQApplication.h"
#include "forms/WaitBox.h"
#include "results/frmOutput.h"
#include "structure/frmTables.h"
#include "support/RecordingDialogs.h"
#include "userfiles/StatementHistory.h"
#include "data/drivers/RegisterDrivers.h"
#include "worksheet/WorksheetEditor.h"
#include "worksheet/frmWorksheet.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Shot {
  QString file;                    // PNG name in the output folder
  std::function<QWidget*()> show;  // brings the window into the state to picture
};

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void SelectListItem(QListWidget* list, const QString& text) {
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  if (!found.isEmpty()) list->setCurrentItem(found.constFirst());
}

void ConnectTo(const QString& alias) {
  SelectListItem(frmMain->lstAliases, alias);
  frmMain->btnConnect->click();
}

void ShowTable(const QString& table) {
  SelectListItem(frmTables->lstTables, table);
  frmTables->lstTablesClick();
}

void RunResultStatement(const QString& sql) {
  frmMain->memResultSQL->setPlainText(sql);
  frmMain->btnExecSQLResult->click();
}

// The results window with its BLOB panel open on the grid's cell at (row, column). Closed
// first, so that showing it again offers the panel for the new result's large columns.
QWidget* ResultsWithBlobPanel(const QString& sql, int row, int column) {
  frmOutput->Close();
  RunResultStatement(sql);
  forms::TDBGrid* grid = frmOutput->grdOutput;
  grid->setCurrentIndex(grid->model()->index(row, column));
  return frmOutput;
}

std::vector<Shot> Shots() {
  return {
      {"main-disconnected.png", [] { return frmMain; }},
      {"main-connected.png",
       [] {
         ConnectTo("Sample");
         frmMain->memResultSQL->setPlainText("SELECT * FROM Members WHERE Deposit < 0");
         return frmMain;
       }},
      {"main-update-time.png",
       [] {
         frmMain->memUpdateSQL->setPlainText("UPDATE Members SET Town = Town WHERE 1 = 0");
         frmMain->btnExecSQLUpdate->click();
         return frmMain;
       }},
      {"table-details.png", [] { return frmTables; }},
      {"table-details-loan-items.png",
       [] {
         ShowTable("Loan Items");
         return frmTables;
       }},
      {"results.png",
       [] {
         RunResultStatement("SELECT * FROM Members");
         return frmOutput;
       }},
      {"results-blob-text.png",
       [] {
         return ResultsWithBlobPanel("SELECT LoanId, Fee, Remarks FROM Loans", 0, 2);
       }},
      {"results-blob-hex.png",
       [] {
         return ResultsWithBlobPanel("SELECT Name, Kind, Content FROM Attachments", 1, 2);
       }},
      // The statements the shots above ran, with a failed one among them.
      {"history.png",
       [] {
         RunResultStatement("SELECT * FROM Nowhere");
         data::StatementHistory history(data::StatementHistory::DefaultPath());
         auto* dialog = new HistoryDialog(history.Recent(1000), frmMain);
         dialog->show();
         return dialog;
       }},
      // A script with counts, rows (NULL beside an empty string), one error and the
      // transaction it left open.
      {"worksheet.png",
       [] {
         TfrmWorksheet* worksheet = OpenWorksheet(QStringLiteral("Sample"));
         worksheet->memSQL->setPlainText(
             "-- Members in debt, inside a transaction of the worksheet's own\n"
             "BEGIN;\n"
             "UPDATE Members SET Town = Town WHERE Deposit < 0;\n"
             "SELECT Name, Town, NULL AS missing, '' AS empty, Deposit\n"
             "  FROM Members WHERE Deposit < 100 /* ; never splits */;\n"
             "SELECT * FROM Nowhere;\n");
         worksheet->actRun->trigger();
         worksheet->resize(TfrmWorksheet::kDefaultSize);
         return worksheet;
       }},
      // Last: the box is application-modal while it shows.
      {"wait-box.png",
       [] {
         static data::LongWork work("Reading all rows");
         work.SetRows(1234567);
         // Owned by the main window, so it goes before the application object does.
         static forms::WaitBox* box = new forms::WaitBox(frmMain);
         box->Show(work);
         return box;
       }},
  };
}

// With SCREENSHOTS_MARIADB_INFO naming the info file of scripts/mariadb-test-server: the
// alias "Shop" on that server, a small schema with a BLOB, and the windows on it.
QString MariadbInfo(const QString& key) {
  QFile file(qEnvironmentVariable("SCREENSHOTS_MARIADB_INFO"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith("MARIADBTEST_" + key.toUtf8() + "="))
      return QString::fromUtf8(line.mid(line.indexOf('=') + 1));
  return QString();
}

void AddMariadbAlias() {
  data::Alias alias;
  alias.Name = "Shop";
  alias.Driver = "MARIADB";
  alias.Host = MariadbInfo("HOST");
  alias.Port = MariadbInfo("PORT").toInt();
  alias.Database = MariadbInfo("DATABASE");
  alias.User = MariadbInfo("USER");
  alias.SSLMode = "disabled";
  data::Session::Default().Aliases().Add(alias);
  data::Session::Default().SetLoginPrompt([](const QString&, QString&, QString& password) {
    password = MariadbInfo("PASSWORD");
    return true;
  });
  data::Session::Default().OpenDatabase("Shop").Execute(
      "DROP TABLE IF EXISTS `Order Lines`, products;"
      "CREATE TABLE products (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(40) NOT NULL,"
      " price DECIMAL(10,2), stock BIGINT UNSIGNED, added DATETIME, kind ENUM('tool','part'),"
      " picture BLOB, KEY ix_name (name(12), added DESC));"
      "CREATE TABLE `Order Lines` (product INT, qty SMALLINT, note TEXT);"
      "INSERT INTO products (name, price, stock, added, kind, picture) VALUES"
      " ('Hammer', 12.50, 18446744073709551615, '2024-05-01 10:00:00', 'tool',"
      "  x'89504e470d0a1a0a0000000d49484452'),"
      " ('Größe 10 € bolt', 0.05, 0, '0000-00-00 00:00:00', 'part', x'00ff00ff41424344')");
}

std::vector<Shot> MariadbShots() {
  return {
      {"mariadb-main-connected.png",
       [] {
         frmMain->btnConnect->click();  // disconnects from the Sample alias
         ConnectTo("Shop");
         frmMain->memResultSQL->setPlainText("SELECT * FROM products");
         return frmMain;
       }},
      {"mariadb-table-details.png",
       [] {
         frmTables->Show();
         ShowTable("products");
         return frmTables;
       }},
      {"mariadb-results-blob-hex.png",
       [] { return ResultsWithBlobPanel("SELECT * FROM products", 0, 6); }},
  };
}

// A dark desktop's palette, for checking that every text stays readable on it.
QPalette DarkPalette() {
  QPalette dark;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
  dark.setColor(QPalette::HighlightedText, Qt::black);
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
  return dark;
}

}  // namespace

int main(int argc, char** argv) {
  data::RegisterDrivers();
  forms::TQApplication app(argc, argv);
  forms::InstallFontSubstitutes();
  QApplication::setFont(forms::BaseFont());
  QApplication::setWindowIcon(forms::ProgramIcon());
  QString outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "screenshots";
  // SCREENSHOTS_PALETTE=dark: the same windows under a dark palette, in a "dark" subfolder.
  if (qEnvironmentVariable("SCREENSHOTS_PALETTE") == QStringLiteral("dark")) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DarkPalette());
    outputFolder += QStringLiteral("/dark");
  }
  QDir().mkpath(outputFolder);

  QTemporaryDir registry;
  data::Session::Default().SetRegistryPath(registry.filePath("aliases.ini"));
  forms::RecordingDialogs dialogs;
  const bool mariadb = qEnvironmentVariableIsSet("SCREENSHOTS_MARIADB_INFO");
  if (mariadb) AddMariadbAlias();  // listed from the start
  CreateWindowSet();
  frmMain->Show();
  Settle();

  std::vector<Shot> shots = Shots();
  if (mariadb) {
    std::vector<Shot> more = MariadbShots();
    shots.insert(shots.end() - 1, more.begin(), more.end());  // before the wait box
  }
  int failures = 0;
  for (const Shot& shot : shots) {
    dialogs.Boxes.clear();
    QWidget* window = shot.show();
    Settle();
    for (const auto& box : dialogs.Boxes)
      std::fprintf(stderr, "%s: box \"%s\": %s\n", qPrintable(shot.file), qPrintable(box.Caption),
                   qPrintable(box.Text));
    const QString path = QDir(outputFolder).filePath(shot.file);
    if (!window || !window->grab().save(path)) {
      std::fprintf(stderr, "%s: could not be written\n", qPrintable(path));
      ++failures;
      continue;
    }
    std::printf("%s\n", qPrintable(path));
  }
  DestroyWindowSet();
  return failures == 0 ? 0 : 1;
}
