// The main window: start-up state, connecting and disconnecting, failures while connecting,
// and the ways out of the program.
#include "ShellFixture.h"

#include "data/Exceptions.h"
#include "support/MessageThrown.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <functional>

namespace {

using forms::MsgIcon;

// Adds to the shell fixture one check of the whole connected state, the counterpart of
// ExpectDisconnected.
class MainWindowTest : public ShellFixture {
 protected:
  // Checks that the title names the alias, the button offers disconnecting, the alias list is
  // locked with that alias still selected, every statement control is enabled and the query points
  // at the alias. tablesShown is false only when the user has closed the table details window by
  // hand.
  void ExpectConnectedTo(const QString& alias, bool tablesShown = true) {
    EXPECT_EQ(frmMain->windowTitle(), "Brodex BDE SQL Vintor Thing - " + alias);
    EXPECT_EQ(frmMain->btnConnect->text(), "&Disconnect from database");
    EXPECT_FALSE(frmMain->lstAliases->isEnabled());
    EXPECT_EQ(forms::SelectedListItem(frmMain->lstAliases), alias);
    for (QWidget* control : StatementControls()) EXPECT_TRUE(control->isEnabled());
    EXPECT_EQ(frmMain->qryMain->DatabaseName, alias);
    EXPECT_EQ(frmTables->isVisible(), tablesShown);
  }

};

// The three aliases come back sorted without regard to case ("Broken", "empty", "Sample"). Nothing
// is selected (index -1), both statement boxes and the time label are empty, and no message box is
// shown.
TEST_F(MainWindowTest, StartsDisconnectedWithSortedAliasesAndNothingSelected) {
  StartProgram();
  EXPECT_EQ(Items(frmMain->lstAliases), QStringList({"Broken", "empty", "Sample"}));
  EXPECT_EQ(forms::ListItemIndex(frmMain->lstAliases), -1);
  EXPECT_TRUE(frmMain->memResultSQL->toPlainText().isEmpty());
  EXPECT_TRUE(frmMain->memUpdateSQL->toPlainText().isEmpty());
  EXPECT_TRUE(frmMain->labUpdateTime->text().isEmpty());
  ExpectDisconnected();
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

// With no alias selected, neither the button nor Return in the list connects, and neither shows a
// box.
TEST_F(MainWindowTest, ConnectWithoutSelectionDoesNothing) {
  StartProgram();
  QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
  QTest::keyClick(frmMain->lstAliases, Qt::Key_Return);
  ExpectDisconnected();
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

TEST_F(MainWindowTest, ConnectsByButtonReturnAndDoubleClick) {
  // Each way selects Sample first, because connecting needs a selected alias.
  const std::function<void()> ways[] = {
      [this] {
        SelectAlias("Sample");
        QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
      },
      [this] {
        SelectAlias("Sample");
        QTest::keyClick(frmMain->lstAliases, Qt::Key_Return);
      },
      [this] {
        SelectAlias("Sample");
        // The double click goes to the list's viewport, where item clicks land, at the centre of
        // the item's rectangle in viewport coordinates.
        const QListWidgetItem* item = frmMain->lstAliases->findItems("Sample", Qt::MatchExactly)[0];
        QTest::mouseDClick(frmMain->lstAliases->viewport(), Qt::LeftButton, {},
                           frmMain->lstAliases->visualItemRect(item).center());
      },
  };
  // All three ways run on one program start. Each one ends by disconnecting, so the next starts
  // from the disconnected state.
  StartProgram();
  for (const auto& connect : ways) {
    // Both boxes are filled before each connect so the test can show that connecting clears them.
    frmMain->memResultSQL->setPlainText("SELECT * FROM Loans");  // as loaded while disconnected
    frmMain->memUpdateSQL->setPlainText("text left from before");
    connect();
    ExpectConnectedTo("Sample");
    EXPECT_TRUE(frmMain->memResultSQL->toPlainText().isEmpty());
    EXPECT_TRUE(frmMain->memUpdateSQL->toPlainText().isEmpty());
    // The same button now disconnects.
    QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
    ExpectDisconnected();
  }
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

TEST_F(MainWindowTest, ConnectingShowsTablesAndReturnsTheCaretToTheResultStatement) {
  StartProgram();
  ConnectTo("Sample");
  QStringList expected;
  // The expected list is read straight from the session with the same pattern and flags, so
  // Sample's tables are not written into the test.
  data::Session::Default().GetTableNames("Sample", "*.*", true, false, expected);
  EXPECT_EQ(Items(frmTables->lstTables), expected);
  // Connecting selects the first table and opens it, and the detail tree has one row per field of
  // that table.
  EXPECT_EQ(forms::ListItemIndex(frmTables->lstTables), 0);
  EXPECT_TRUE(frmTables->tblInfo->Active());
  EXPECT_EQ(frmTables->tblInfo->TableName, expected.value(0));
  EXPECT_EQ(frmTables->lvDetail->topLevelItemCount(), frmTables->tblInfo->FieldCount());
  // Pending events are processed first, so queued activation and focus changes have landed before
  // they are checked.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), frmMain);
  EXPECT_EQ(frmMain->focusWidget(), frmMain->memResultSQL);
}

TEST_F(MainWindowTest, AliasWithoutTablesConnectsWithAnEmptyTableList) {
  StartProgram();
  // The left-over item shows that connecting clears the table list even when the alias has no
  // tables to put in it.
  frmTables->lstTables->addItem("left over");
  ConnectTo("empty");
  ExpectConnectedTo("empty");
  EXPECT_EQ(frmTables->lstTables->count(), 0);
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

// Disconnecting keeps the statement texts, the time label, the selected alias and the query's
// database name.
TEST_F(MainWindowTest, DisconnectingKeepsTextsAndHidesTableDetails) {
  StartProgram();
  ConnectTo("Sample");
  frmMain->memResultSQL->setPlainText("SELECT 1");
  frmMain->memUpdateSQL->setPlainText("DELETE FROM x");
  frmMain->labUpdateTime->setText("3 ms");
  QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
  ExpectDisconnected();
  EXPECT_EQ(frmMain->memResultSQL->toPlainText(), "SELECT 1");
  EXPECT_EQ(frmMain->memUpdateSQL->toPlainText(), "DELETE FROM x");
  EXPECT_EQ(frmMain->labUpdateTime->text(), "3 ms");
  EXPECT_EQ(forms::SelectedListItem(frmMain->lstAliases), "Sample");
  EXPECT_EQ(frmMain->qryMain->DatabaseName, "Sample");
}

// Hiding the details window leaves the connection alone. Disconnecting and connecting again shows
// the window once more, with the first table selected.
TEST_F(MainWindowTest, ClosingTableDetailsByHandKeepsTheConnection) {
  StartProgram();
  ConnectTo("Sample");
  frmTables->close();
  EXPECT_FALSE(frmTables->isVisible());
  ExpectConnectedTo("Sample", false);
  QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
  ConnectTo("Sample");
  EXPECT_TRUE(frmTables->isVisible());
  EXPECT_EQ(forms::ListItemIndex(frmTables->lstTables), 0);
}

TEST_F(MainWindowTest, FailureWhileListingTablesLeavesTheWindowExactlyDisconnected) {
  QString engineMessage;
  // The engine's own message for the broken alias is captured first. The two assertions make sure
  // something was thrown with a non-empty message, so the comparison of the box text below proves
  // something.
  engineMessage = testsupport::MessageThrownBy([] { data::Session::Default().OpenDatabase("Broken"); });
  ASSERT_NE(engineMessage, testsupport::kNothingThrown);
  ASSERT_FALSE(engineMessage.isEmpty());

  StartProgram();
  // Connecting to Sample first fills the table list, so the failed connect can be shown to leave
  // that list untouched.
  ConnectTo("Sample");
  const QStringList sampleTables = Items(frmTables->lstTables);
  QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
  ConnectTo("Broken");

  ExpectDisconnected();
  EXPECT_EQ(Items(frmTables->lstTables), sampleTables);
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Caption, "Error");
  EXPECT_EQ(dialogs.Boxes[0].Icon, MsgIcon::Error);
  // The box text joins the fixed prefix and the engine message with a carriage return.
  EXPECT_EQ(dialogs.Boxes[0].Text, "Error connecting to database.\rError: " + engineMessage);
}

TEST_F(MainWindowTest, TableThatCannotBeOpenedIsReportedAndTheConnectionCompletes) {
  // The view refers to a table that is then dropped. Listing the tables still works, but opening
  // a_view, first in the list, fails.
  AddSqliteAlias("Stale", MakeDatabase("stale.sqlite",
                                       "CREATE TABLE base (a INTEGER);"
                                       "CREATE VIEW a_view AS SELECT a FROM base;"
                                       "CREATE TABLE z_table (b TEXT);"
                                       "DROP TABLE base;"));
  StartProgram();
  ConnectTo("Stale");
  ExpectConnectedTo("Stale");
  EXPECT_EQ(Items(frmTables->lstTables), QStringList({"a_view", "z_table"}));
  // The first table could not be opened, so nothing is open. The connection still completes, and
  // one box under the program's caption names the missing table.
  EXPECT_FALSE(frmTables->tblInfo->Active());
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Caption, "Brodex SQL query tool");
  EXPECT_EQ(dialogs.Boxes[0].Icon, MsgIcon::Error);
  EXPECT_TRUE(dialogs.Boxes[0].Text.contains("base")) << dialogs.Boxes[0].Text.toStdString();
}

TEST_F(MainWindowTest, EscapeInTheAliasListEndsTheProgramThroughQuit) {
  StartProgram();
  frmMain->lstAliases->setFocus();
  QTest::keyClick(frmMain->lstAliases, Qt::Key_Escape);
  // Escape marks the application as terminated and hides the main window.
  EXPECT_TRUE(forms::Application->Terminated);
  EXPECT_FALSE(frmMain->isVisible());
}

TEST_F(MainWindowTest, QuitEndsTheProgramWhileConnected) {
  StartProgram();
  ConnectTo("Sample");
  QTest::mouseClick(frmMain->btnQuit, Qt::LeftButton);
  EXPECT_TRUE(forms::Application->Terminated);
}

TEST_F(MainWindowTest, FailureListingAliasesKeepsTheInitialTexts) {
  // Appending a line that is no alias to the alias registry makes the listing fail at start-up.
  QFile registry(dir.filePath("aliases.ini"));
  ASSERT_TRUE(registry.open(QIODevice::Append));
  registry.write("this line is no alias\n");
  registry.close();

  StartProgram();
  // The window keeps its initial texts, the list stays empty, and one box reports the failure.
  EXPECT_EQ(frmMain->windowTitle(), "SQL thing");
  EXPECT_EQ(frmMain->btnConnect->text(), "connect");
  EXPECT_EQ(frmMain->memUpdateSQL->toPlainText(), "memUpdateSQL");
  EXPECT_EQ(frmMain->labUpdateTime->text(), "labUpdateTime");
  EXPECT_EQ(frmMain->lstAliases->count(), 0);
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Caption, "Brodex SQL query tool");
  // With nothing listed, the button connects nothing and adds no second box.
  QTest::mouseClick(frmMain->btnConnect, Qt::LeftButton);
  EXPECT_EQ(dialogs.Boxes.size(), 1);
}

// While disconnected the statement boxes are disabled: a right click on them reaches the
// window, as on every control without a menu of its own.
TEST_F(MainWindowTest, RightClickOpensTheFileMenuOnControlsWithoutAMenu) {
  StartProgram();
  ASSERT_FALSE(frmMain->memResultSQL->isEnabled());
  // Scroll areas get the event on their viewport, so the viewports are the targets there.
  QWidget* places[] = {frmMain->memResultSQL->viewport(), frmMain->memUpdateSQL->viewport(),
                       frmMain->lstAliases->viewport(), frmMain->btnQuit, frmMain};
  for (QWidget* place : places) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), place->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(place, &event);
    EXPECT_TRUE(frmMain->PopupMenu1->isVisible()) << place->metaObject()->className();
    // The menu is hidden after each target, so the next check starts with it closed.
    frmMain->PopupMenu1->hide();
  }
  QStringList items;
  for (QAction* action : frmMain->PopupMenu1->actions())
    items << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(items, QStringList({"Load Result SQL...", "Save Result SQL...", "-",
                                "Load Update SQL...", "Save Update SQL...", "-", "History...", "-",
                                "Worksheet..."}));
}

// The items of the menu a right click opens on place (the menu is closed again).
QStringList ContextMenuItems(QWidget* place) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), place->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(place, &event);
  QStringList items;
  // Whatever menu the event opened is the active popup. If none opened, the list stays empty.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return items;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) items << action->text().remove('&').section('\t', 0, 0);
  menu->close();
  return items;
}

TEST_F(MainWindowTest, StatementBoxesKeepTheirOwnEditMenu) {
  StartProgram();
  for (QPlainTextEdit* memo : {frmMain->memResultSQL, frmMain->memUpdateSQL}) {
    // Without this the disabled box would pass the event on to the window's menu.
    memo->setEnabled(true);  // as connected
    const QStringList items = ContextMenuItems(memo->viewport());
    for (const char* item : {"Undo", "Cut", "Copy", "Paste", "Select All"})
      EXPECT_TRUE(items.contains(item)) << item << " in " << items.join('|').toStdString();
    EXPECT_FALSE(items.contains("Load Result SQL...")) << items.join('|').toStdString();
    EXPECT_FALSE(frmMain->PopupMenu1->isVisible());
  }
  // The rest of the window still opens the window's menu.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), frmMain->btnQuit->mapToGlobal(QPoint(5, 5)));
  // The quit button has no menu of its own.
  QApplication::sendEvent(frmMain->btnQuit, &event);
  EXPECT_TRUE(frmMain->PopupMenu1->isVisible());
  frmMain->PopupMenu1->hide();
}

TEST_F(MainWindowTest, EachLoadAndSaveCommandAsksWithItsOwnSqlTextFileDialog) {
  // For each command: whether it saves, and the dialog title and filter description it must use.
  // Load says "Text File" and save says "Text file".
  struct Case {
    QAction* command;
    bool save;
    const char* title;
    const char* description;
  };
  StartProgram();
  ConnectTo("Sample");
  ASSERT_TRUE(Connected());
  const Case cases[] = {
      {frmMain->LoadResultSQL1, false, "Load SQL from file", "Text File"},
      {frmMain->SaveResultSQL1, true, "Save SQL as", "Text file"},
      {frmMain->LoadUpdateSQL1, false, "Load SQL from file", "Text File"},
      {frmMain->SaveUpdateSQL1, true, "Save SQL as", "Text file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    dialogs.OpenRequests.clear();
    dialogs.SaveRequests.clear();
    // One cancelling answer makes the dialog return with no file, so nothing is loaded or written
    // and no box should appear.
    dialogs.FileAnswers = {std::nullopt};  // the user cancels
    c.command->trigger();
    // The request must land in the list matching the command's kind, and the other list must stay
    // empty.
    const QList<forms::FileDialogOptions>& asked = c.save ? dialogs.SaveRequests : dialogs.OpenRequests;
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ((c.save ? dialogs.OpenRequests : dialogs.SaveRequests).size(), 0);
    const forms::FileDialogOptions& dialog = asked[0];
    EXPECT_EQ(dialog.Title, c.title);
    EXPECT_EQ(dialog.FilterDescription, c.description);
    EXPECT_EQ(dialog.FilterPattern, "*.TXT");
    EXPECT_EQ(dialog.DefaultExt, "TXT");
    EXPECT_FALSE(dialog.MustExist);
    EXPECT_FALSE(dialog.ConfirmOverwrite);
    // A user's .sql files, and any other file, are reachable after the text file entry.
    EXPECT_EQ(dialog.ExtraFilters, QStringList({"SQL File (*.sql)", "All Files (*)"}));
    EXPECT_TRUE(dialogs.Boxes.isEmpty());
  }
}

}  // namespace
