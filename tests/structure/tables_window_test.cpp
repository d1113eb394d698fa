// The table details window: field lists of the sample database, type names, the print
// buttons' state, selection by the user and by the program, and the window's own settings.
#include "app/ShellFixture.h"

#include "data/Exceptions.h"
#include "structure/frmReport.h"
#include "support/MessageThrown.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>

namespace {

class TablesWindowTest : public ShellFixture {
 protected:
  // Clicks the entry like a user would, which is what opens a table; a program-made selection does
  // not, as a later test shows. A failed ASSERT here leaves only this helper, so the calling test
  // goes on and its next checks fail too.
  void ClickTable(const QString& name) {
    const QList<QListWidgetItem*> found = frmTables->lstTables->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    // The entry must be in view first, or its visual rectangle lies outside the viewport and the
    // click misses it.
    frmTables->lstTables->scrollToItem(found[0]);
    QTest::mouseClick(frmTables->lstTables->viewport(), Qt::LeftButton, {},
                      frmTables->lstTables->visualItemRect(found[0]).center());
  }

  // The row of lvDetail for a field: its five texts.
  QStringList Row(const QString& field) {
    // Scans the top-level rows in order and returns the first whose column 0 equals the field. The
    // five texts are name, type, size, required and key, as the cases below list them.
    for (int i = 0; i < frmTables->lvDetail->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = frmTables->lvDetail->topLevelItem(i);
      if (item->text(0) == field) {
        return {item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)};
      }
    }
    // An unknown field yields an empty list, so the comparison with the expected row fails and
    // shows both sides.
    return {};
  }

  // One column's texts for every top-level row, in display order, e.g. {"x", "y"} for column 0 of
  // a two-field table.
  QStringList Column(int column) {
    QStringList texts;
    for (int i = 0; i < frmTables->lvDetail->topLevelItemCount(); ++i)
      texts << frmTables->lvDetail->topLevelItem(i)->text(column);
    return texts;
  }
};

// Each case clicks its table again and checks one row. For example, "Rate" in "Loan Items" is BCD
// with size 2, and "Deposit" is Money with size 0.
TEST_F(TablesWindowTest, FieldsOfTheSampleTablesShowTypeSizeRequiredAndKey) {
  struct Case {
    const char* table;
    QStringList row;
  } cases[] = {
      {"Members", {"MemberId", "32-bit integer", "0", "No", "Yes"}},
      {"Members", {"FullName", "String", "40", "Yes", "No"}},
      {"Members", {"Email", "String", "60", "No", "No"}},
      {"Members", {"Deposit", "Money", "0", "No", "No"}},
      {"Loan Items", {"LoanId", "32-bit integer", "0", "Yes", "Yes"}},
      {"Loan Items", {"ItemNo", "16-bit integer", "0", "Yes", "Yes"}},
      {"Loan Items", {"Tool", "String", "20", "Yes", "No"}},
      {"Loan Items", {"Rate", "BCD", "2", "No", "No"}},
      {"Attachments", {"Content", "BLOB", "0", "No", "No"}},
      {"Attachments", {"Thumb", "Bitmap", "0", "No", "No"}},
      {"All Types", {"id", "Auto-inc 32-bit integer", "0", "No", "Yes"}},
      {"All Types", {"notes", "Text memo", "0", "No", "No"}},
  };
  StartProgram();
  ConnectTo("Sample");
  for (const Case& c : cases) {
    ClickTable(c.table);
    // The click moves tblInfo to the clicked table before the row is read.
    EXPECT_EQ(frmTables->tblInfo->TableName, c.table);
    EXPECT_EQ(Row(c.row[0]), c.row) << c.table;
  }
}

// Attachments has no index, so the key column is "No" for each of its four fields rather than
// marking any field.
TEST_F(TablesWindowTest, TableWithoutIndexShowsNoKeyFieldAtAll) {
  StartProgram();
  ConnectTo("Sample");
  ClickTable("Attachments");
  EXPECT_EQ(Column(0), QStringList({"Name", "Kind", "Content", "Thumb"}));
  EXPECT_EQ(Column(4), QStringList({"No", "No", "No", "No"}));
}

TEST_F(TablesWindowTest, FieldTypeNamesByOrdinal) {
  const char* names[] = {"Unknown", "String", "16-bit integer", "32-bit integer",
                         "16-bit unsigned integer", "Boolean", "Float", "Money", "BCD", "Date",
                         "Time", "DateTime", "Fixed bytes (binary)", "Variable bytes (binary)",
                         "Auto-inc 32-bit integer", "BLOB", "Text memo", "Bitmap",
                         "Formatted text memo", "Paradox OLE", "dBASE OLE", "Typed binary",
                         "Unknown" /* ftCursor */, "Unknown", "Unknown"};
  // There are 25 names, so ordinals runs 0 to 24.
  const int ordinals = sizeof(names) / sizeof(names[0]);
  for (int ordinal = 0; ordinal < ordinals; ++ordinal) {
    // Ordinals 0 to 23 are passed as they are; the last entry is tested with 255 instead of 24. So
    // an ordinal past every named type also reads "Unknown".
    const int value = ordinal < ordinals - 1 ? ordinal : 255;
    data::TField field(nullptr, 0, "f", static_cast<data::TFieldType>(value), 0, false, false);
    EXPECT_EQ(TfrmTables::FieldTypeName(&field), names[ordinal]) << "ordinal " << value;
  }
}

// "Field Name" and "Type" fit their text: five fields that differ only at their ends, and a
// table of 559 columns whose longest name is its last, far out of view.
TEST_F(TablesWindowTest, FieldNameAndTypeColumnsFitEveryNameOfTheTable) {
  // Builds c1 to c558 plus one long-named last column, 559 in all. The widest name is in the last
  // row, far below the visible rows, so fitting must measure every row and not only those on
  // screen.
  QByteArray wide = "CREATE TABLE wide (";
  for (int i = 1; i <= 558; ++i) wide += "c" + QByteArray::number(i) + " INT, ";
  wide += "the_very_last_column_of_a_wide_export_table_with_a_long_name VARBINARY(8));";
  AddSqliteAlias("shop", MakeDatabase("shop.sqlite",
                                      "CREATE TABLE invoices (InvoiceId INTEGER PRIMARY KEY,"
                                      " BillingAddress TEXT, BillingCity TEXT, BillingState TEXT,"
                                      " BillingCountry TEXT, BillingPostalCode TEXT);" +
                                          wide));
  StartProgram();
  ConnectTo("shop");
  // The table list's pane width is kept to check that widening the detail columns never moves the
  // splitter.
  const int tableListWidth = frmTables->Splitter1->sizes().value(0);
  const QHeaderView* header = frmTables->lvDetail->header();
  for (const char* table : {"invoices", "wide"}) {
    SCOPED_TRACE(table);
    ClickTable(table);
    // One lvDetail row per field of the opened table.
    ASSERT_EQ(frmTables->lvDetail->topLevelItemCount(), frmTables->tblInfo->FieldCount());
    // What a cell needs (picture, margins, text) fits its column: no name is cut short.
    for (int row = 0; row < frmTables->lvDetail->topLevelItemCount(); ++row) {
      // Column 0 is the field name and column 1 the type. The size hint covers picture, margins
      // and text, and it must not exceed the section width.
      for (int column : {0, 1}) {
        const QModelIndex cell = frmTables->lvDetail->model()->index(row, column);
        EXPECT_LE(frmTables->lvDetail->sizeHintForIndex(cell).width(), header->sectionSize(column))
            << cell.data().toString().toStdString();
      }
    }
    EXPECT_EQ(frmTables->Splitter1->sizes().value(0), tableListWidth);
  }
  // With BRODEX_SCREENSHOTS set to a folder, the window is left there for a look.
  const QString folder = qEnvironmentVariable("BRODEX_SCREENSHOTS");
  if (!folder.isEmpty()) {
    ClickTable("invoices");
    QDir().mkpath(folder);
    frmTables->grab().save(folder + "/table-details-fitted-names.png");
  }
}

TEST_F(TablesWindowTest, PrintButtonsFollowReportsAvailableWhenShown) {
  // Each pass starts the program anew with the flag set beforehand. The print buttons are enabled
  // exactly when reports were available at show time.
  for (bool available : {false, true}) {
    ReportsAvailable = available;
    StartProgram();
    ConnectTo("Sample");
    EXPECT_EQ(frmTables->btnPrintAllStruct->isEnabled(), available);
    EXPECT_EQ(frmTables->btnPrintThisStruct->isEnabled(), available);
    // Clicks btnConnect once more before the next pass starts the program again.
    QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
  }
}

TEST_F(TablesWindowTest, EmptyTableListChangesNothingOnShow) {
  // With no tables to show, the window leaves the print button as it was created, enabled, even
  // though reports are unavailable.
  ReportsAvailable = false;
  StartProgram();
  ConnectTo("empty");
  EXPECT_TRUE(frmTables->isVisible());
  EXPECT_FALSE(frmTables->tblInfo->Active());
  EXPECT_EQ(frmTables->lvDetail->topLevelItemCount(), 0);
  EXPECT_TRUE(frmTables->btnPrintAllStruct->isEnabled());  // as created
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

TEST_F(TablesWindowTest, FailedOpenKeepsThePreviousRowsAndTheNewSelection) {
  // z_view refers to base, which is dropped, so opening the view fails. m_first is the table open
  // after connecting, as the assertion on x and y confirms.
  AddSqliteAlias("Stale", MakeDatabase("stale.sqlite",
                                       "CREATE TABLE base (a INTEGER);"
                                       "CREATE TABLE m_first (x INTEGER, y TEXT);"
                                       "CREATE VIEW z_view AS SELECT a FROM base;"
                                       "DROP TABLE base;"));
  StartProgram();
  ConnectTo("Stale");
  ASSERT_EQ(Column(0), QStringList({"x", "y"}));
  // After the failed open, the list selection and tblInfo's name follow the click. tblInfo is
  // inactive, lvDetail still holds m_first's rows, and exactly one message box appears.
  ClickTable("z_view");
  EXPECT_EQ(forms::SelectedListItem(frmTables->lstTables), "z_view");
  EXPECT_EQ(Column(0), QStringList({"x", "y"}));
  EXPECT_FALSE(frmTables->tblInfo->Active());
  EXPECT_EQ(frmTables->tblInfo->TableName, "z_view");
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Caption, "Brodex SQL query tool");
}

TEST_F(TablesWindowTest, ProgramSelectionDoesNotReopenUserSelectionDoes) {
  StartProgram();
  ConnectTo("Sample");
  const QString first = frmTables->tblInfo->TableName;
  // A program-made row change leaves tblInfo on the first table; only the key press below reopens.
  frmTables->lstTables->setCurrentRow(2);  // as the report moves through the tables
  EXPECT_EQ(frmTables->tblInfo->TableName, first);
  frmTables->lstTables->setFocus();
  // Down from row 2 selects row 3 and opens it, refilling lvDetail with that table's fields.
  QTest::keyClick(frmTables->lstTables, Qt::Key_Down);
  EXPECT_EQ(frmTables->tblInfo->TableName, frmTables->lstTables->item(3)->text());
  EXPECT_EQ(frmTables->lvDetail->topLevelItemCount(), frmTables->tblInfo->FieldCount());
}

TEST_F(TablesWindowTest, OpenSelectedTableForReportLeavesTheFieldList) {
  StartProgram();
  ConnectTo("Sample");
  const QStringList shown = Column(0);
  frmTables->lstTables->setCurrentRow(1);
  // Opening for the report activates row 1's table in tblInfo but leaves lvDetail showing the
  // fields it had before.
  frmTables->OpenSelectedTable(true);
  EXPECT_EQ(frmTables->tblInfo->TableName, frmTables->lstTables->item(1)->text());
  EXPECT_TRUE(frmTables->tblInfo->Active());
  EXPECT_EQ(Column(0), shown);
}

TEST_F(TablesWindowTest, OpenSelectedTableWithoutSelectionRaisesTheListIndexError) {
  StartProgram();
  ConnectTo("empty");
  // With nothing selected the row is -1, and the list's index check reports that -1 in its
  // message.
  EXPECT_EQ(testsupport::MessageThrownBy<data::EStringListError>([&] { frmTables->OpenSelectedTable(false); }),
            "List index out of bounds (-1)");
}

TEST_F(TablesWindowTest, StayOnTopFollowsTheCheckBoxAndStartsClear) {
  StartProgram();
  ConnectTo("Sample");
  EXPECT_FALSE(frmTables->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  QTest::mouseClick(frmTables->chkOnTop, Qt::LeftButton);
  // Changing window flags hides a Qt widget, so the window must be shown again to stay visible.
  EXPECT_TRUE(frmTables->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(frmTables->isVisible());
  QTest::mouseClick(frmTables->chkOnTop, Qt::LeftButton);
  EXPECT_FALSE(frmTables->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(TablesWindowTest, ActivationPutsTheFocusInTheTableList) {
  StartProgram();
  ConnectTo("Sample");
  // Letting the connect-time activation settle first keeps it from stealing focus after the check
  // below. The ASSERT then proves that activation moves the focus, not that it was already there.
  QApplication::processEvents();  // the main window's own activation on connecting settles
  ASSERT_NE(QApplication::focusWidget(), frmTables->lstTables);
  QApplication::setActiveWindow(frmTables);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), frmTables->lstTables);
}

TEST_F(TablesWindowTest, PrinterSetupRunsTheDialogOnTheCurrentPrinter) {
  StartProgram();
  ConnectTo("Sample");
  QTest::mouseClick(frmTables->BitBtn2, Qt::LeftButton);
  // The dialog stub counts printer setups; one click must run exactly one.
  EXPECT_EQ(dialogs.PrinterSetups, 1);
}

TEST_F(TablesWindowTest, WindowOffersNoCloseBox) {
  // Read without starting the program: these flags and the title are set when the window is
  // created.
  const Qt::WindowFlags flags = frmTables->windowFlags();
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(frmTables->windowTitle(), "Table Details");
}

}  // namespace
