// The data-aware grid over real SQLite results: columns and titles, lazy rows, the current
// cell moving the dataset's record and back, the column-enter event, copying, and a result of
// a million rows.
#include "data/SqliteFixture.h"

#include "data/TDataSource.h"
#include "data/TQuery.h"
#include "forms/DBGridModel.h"
#include "forms/TDBGrid.h"
#include "support/RecordingDialogs.h"
#include "support/ScriptedWait.h"

#include "data/Exceptions.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

namespace {

using data::testing::SqliteFixture;

// A number series of any length, without a table: rows are made as they are read.
QString Series(int rows) {
  return QString("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                 "SELECT n, 'row ' || n AS label, n * 2 AS twice FROM s")
      .arg(rows);
}

class DBGridTest : public SqliteFixture {
 protected:
  void SetUp() override {
    SqliteFixture::SetUp();
    query_.DatabaseName = MakeDatabase("grid", R"sql(
      CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20), note TEXT, data BLOB);
      INSERT INTO items VALUES (1, 'one', 'first' || char(10) || 'note', x'00ff');
      INSERT INTO items VALUES (2, 'two', NULL, NULL);
      INSERT INTO items VALUES (3, 'three', 'third', x'01');
    )sql");
    source_.SetDataSet(&query_);
    grid_.SetDataSource(&source_);
    grid_.resize(400, 300);
    grid_.OnColEnter = [this] { ++colEnters_; };
    moves_.SetDataSet(&query_);
    moves_.OnDataChange = [this](data::TField*) { ++dataChanges_; };
  }

  void Run(const QString& sql) {
    query_.SQL.Clear();
    query_.SQL.Add(sql);
    query_.Open();
  }

  QString Cell(int row, int column) const {
    return grid_.model()->index(row, column).data().toString();
  }

  // Shows the grid and lets the view do what it does after a layout (fetch more rows).
  void ShowGrid() {
    grid_.show();
    QApplication::processEvents();
    QApplication::processEvents();
  }

  data::TQuery query_;
  data::TDataSource source_;
  data::TDataSource moves_;  // another viewer of the same dataset, counting data changes
  forms::TDBGrid grid_;
  forms::RecordingDialogs dialogs_;
  int colEnters_ = 0;
  int dataChanges_ = 0;
};

TEST_F(DBGridTest, ShowsFieldsInResultOrderAndNothingWhenClosed) {
  EXPECT_EQ(grid_.model()->rowCount(), 0);
  EXPECT_EQ(grid_.FieldCount(), 0);
  EXPECT_EQ(grid_.SelectedField(), nullptr);

  Run("SELECT name, id, note, data FROM items ORDER BY id");
  ASSERT_EQ(grid_.FieldCount(), 4);
  ASSERT_EQ(grid_.model()->columnCount(), 4);
  const char* titles[] = {"name", "id", "note", "data"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(grid_.model()->headerData(i, Qt::Horizontal).toString(), titles[i]);
    EXPECT_EQ(grid_.Fields(i)->FieldName(), titles[i]);
  }
  EXPECT_EQ(grid_.model()->rowCount(), 3);
  EXPECT_EQ(Cell(0, 0), "one");
  EXPECT_EQ(Cell(0, 2), "first note");
  EXPECT_EQ(Cell(1, 2), "");
  EXPECT_EQ(Cell(0, 3), "(BLOB)");
  EXPECT_EQ(grid_.SelectedField(), grid_.Fields(0));

  query_.Close();
  EXPECT_EQ(grid_.model()->rowCount(), 0);
  EXPECT_EQ(grid_.model()->columnCount(), 0);
  EXPECT_EQ(grid_.FieldCount(), 0);
  EXPECT_EQ(grid_.SelectedField(), nullptr);
}

TEST_F(DBGridTest, CurrentCellAndRecordMoveTogether) {
  Run("SELECT id, name FROM items ORDER BY id");
  ShowGrid();
  grid_.setFocus();
  const int changesBefore = dataChanges_;

  QTest::keyClick(&grid_, Qt::Key_Down);
  EXPECT_EQ(query_.RecNo(), 1);
  EXPECT_EQ(dataChanges_, changesBefore + 1);
  EXPECT_EQ(colEnters_, 0);

  QTest::keyClick(&grid_, Qt::Key_Right);
  EXPECT_EQ(colEnters_, 1);
  EXPECT_EQ(grid_.SelectedField()->FieldName(), "name");
  EXPECT_EQ(query_.RecNo(), 1);
  EXPECT_EQ(dataChanges_, changesBefore + 1) << "a column move is no record move";

  // The program moves the record: the cell and the indicator follow, with no move back.
  query_.MoveTo(2);
  EXPECT_EQ(grid_.currentIndex().row(), 2);
  EXPECT_EQ(grid_.currentIndex().column(), 1);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(grid_.model()->headerData(row, Qt::Vertical).toString().isEmpty(), row != 2) << row;
  EXPECT_EQ(colEnters_, 1);
}

TEST_F(DBGridTest, ColumnIsKeptWhenAResultReplacesAnother) {
  Run("SELECT id, name, note FROM items");
  grid_.SetSelectedIndex(2);
  EXPECT_EQ(colEnters_, 1);
  Run("SELECT 1 AS a, 2 AS b, 3 AS c, 4 AS d");
  EXPECT_EQ(grid_.SelectedField()->FieldName(), "c");
  Run("SELECT 1 AS only");
  EXPECT_EQ(grid_.SelectedField()->FieldName(), "only");
}

TEST_F(DBGridTest, EmptyResultHasColumnsButNoRows) {
  Run("SELECT id, note FROM items WHERE id < 0");
  EXPECT_EQ(grid_.model()->rowCount(), 0);
  EXPECT_EQ(grid_.FieldCount(), 2);
  ASSERT_NE(grid_.SelectedField(), nullptr);
  EXPECT_TRUE(grid_.SelectedField()->IsNull());
}

TEST_F(DBGridTest, CopiesTheWholeValueOfTheCurrentCellExactly) {
  Run("SELECT note FROM items ORDER BY id");
  ShowGrid();
  grid_.setFocus();
  QApplication::clipboard()->clear();
  QTest::keyClick(&grid_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "first\nnote");
}

// A block of cells pastes into a spreadsheet as it looks: titles first, tabs between values,
// and values with tabs, breaks or quotes in quotes.
TEST_F(DBGridTest, CopiesSeveralCellsAsTabSeparatedLinesWithTitles) {
  Run("SELECT id, name, note, 'say \"' || name || '\"' || char(9) || 'x' AS \"quoted \"\"title\"\"\" "
      "FROM items ORDER BY id");
  ShowGrid();
  grid_.setFocus();
  grid_.setCurrentIndex(grid_.model()->index(0, 1));
  for (int i = 0; i < 2; ++i) QTest::keyClick(&grid_, Qt::Key_Down, Qt::ShiftModifier);
  for (int i = 0; i < 2; ++i) QTest::keyClick(&grid_, Qt::Key_Right, Qt::ShiftModifier);
  QApplication::clipboard()->clear();
  QTest::keyClick(&grid_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(),
            "name\tnote\t\"quoted \"\"title\"\"\"\n"
            "one\t\"first\nnote\"\t\"say \"\"one\"\"\tx\"\n"
            "two\t\t\"say \"\"two\"\"\tx\"\n"
            "three\tthird\t\"say \"\"three\"\"\tx\"\n");
}

TEST_F(DBGridTest, RowsAreReadOnlyAsTheViewNeedsThem) {
  Run(Series(100000));
  const std::int64_t afterOpen = query_.FetchedCount();
  EXPECT_LT(afterOpen, 1000);
  EXPECT_EQ(grid_.model()->rowCount(), afterOpen);

  ShowGrid();
  EXPECT_FALSE(query_.AllFetched());
  EXPECT_EQ(grid_.model()->rowCount(), query_.FetchedCount());

  // Scrolling to the bottom of what is there asks for more, not for everything.
  const int before = grid_.model()->rowCount();
  grid_.verticalScrollBar()->setValue(grid_.verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_GT(grid_.model()->rowCount(), before);
  EXPECT_EQ(grid_.model()->rowCount(), query_.FetchedCount());
  EXPECT_FALSE(query_.AllFetched());

  // Cells far from the current record are read in place: the dataset never moves for them.
  const std::int64_t current = query_.RecNo();
  grid_.grab();  // paints the visible cells
  EXPECT_EQ(query_.RecNo(), current) << "painting moved the current record";
}

TEST_F(DBGridTest, ControlEndReachesTheLastOfAMillionRows) {
  Run(Series(1000000));
  ShowGrid();
  EXPECT_FALSE(query_.AllFetched());
  EXPECT_LT(grid_.model()->rowCount(), 10000);
  EXPECT_EQ(Cell(0, 1), "row 1");

  grid_.setFocus();
  QTest::keyClick(&grid_, Qt::Key_End, Qt::ControlModifier);
  EXPECT_TRUE(query_.AllFetched());
  ASSERT_EQ(grid_.model()->rowCount(), 1000000);
  EXPECT_EQ(query_.RecNo(), 999999);
  EXPECT_EQ(grid_.currentIndex().row(), 999999);
  QApplication::processEvents();
  const QRect last = grid_.visualRect(grid_.currentIndex());
  EXPECT_TRUE(grid_.viewport()->rect().intersects(last)) << "the last row is scrolled into view";
  EXPECT_EQ(Cell(999999, 1), "row 1000000");

  QTest::keyClick(&grid_, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(query_.RecNo(), 0);
  EXPECT_EQ(grid_.currentIndex().row(), 0);
}

// After a long result closes, the grid's row header is a fresh one (so the memory it held
// for every row goes back); the next result's indicator column looks and marks as before.
TEST_F(DBGridTest, RowHeaderAfterALongResultLooksAsBefore) {
  ShowGrid();
  const QHeaderView* first = grid_.verticalHeader();
  const int width = first->width(), height = first->defaultSectionSize();
  Run(Series(100000));
  grid_.setFocus();
  QTest::keyClick(&grid_, Qt::Key_End, Qt::ControlModifier);
  ASSERT_EQ(grid_.model()->rowCount(), 100000);
  query_.Close();
  Run("SELECT id, name FROM items ORDER BY id");
  query_.MoveTo(1);
  QApplication::processEvents();
  const QHeaderView* header = grid_.verticalHeader();
  EXPECT_EQ(header->count(), 3);
  EXPECT_EQ(header->width(), width);
  EXPECT_EQ(header->defaultSectionSize(), height);
  EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_FALSE(header->sectionsClickable());
  EXPECT_EQ(grid_.model()->headerData(1, Qt::Vertical).toString(), QString("\u25B6"));
  EXPECT_TRUE(header->isVisible());
}

// Stands in for the user at the wait box of "Reading all rows": at each refresh it looks at
// the grid as the window thread paints it (row count, the last row's cells, the titles and the
// indicator column, whether more can be fetched), and presses Cancel once the grid has grown
// twice.
class GridWatchingBox : public data::WaitPresenter {
 public:
  explicit GridWatchingBox(forms::TDBGrid& grid) : grid_(grid) {}
  void Show(data::LongWork&) override {}
  void Refresh(data::LongWork& work) override {
    QAbstractItemModel* model = grid_.model();
    const int rows = model->rowCount();
    if (rows > 0) {
      const QString expected = "row " + QString::number(rows);
      if (model->index(rows - 1, 1).data().toString() != expected) ++wrongCells;
    }
    model->headerData(0, Qt::Vertical);
    model->headerData(1, Qt::Horizontal);
    model->canFetchMore(QModelIndex());
    grid_.grab();  // paints every visible cell
    if (counts.isEmpty() || rows > counts.last()) counts.append(rows);
    // Cancel ends the endless read once the grid has grown twice, or after a few seconds.
    if (counts.size() == 3 || ++refreshes == 15) work.Cancel();
  }
  void Hide() override {}

  QList<int> counts;  // the grid's row count each time it had grown
  int wrongCells = 0;
  int refreshes = 0;

 private:
  forms::TDBGrid& grid_;
};

// While the worker reads all rows, the grid shows those read so far: their count grows in the
// window thread, their cells read as stored (not blank), and nothing the worker changes is
// read meanwhile (ThreadSanitizer's run holds that).
TEST_F(DBGridTest, ShowsTheRowsReadSoFarWhileReadingAllRows) {
  Run(Series(2000000000));
  ShowGrid();
  const int before = grid_.model()->rowCount();
  GridWatchingBox box(grid_);
  {
    testsupport::ThreadedRunnerScope runner(box, std::chrono::milliseconds(50));
    EXPECT_THROW(query_.Last(), data::EDBEngineError);  // ended by Cancel
  }
  ASSERT_EQ(box.counts.size(), 3) << "the grid did not grow while the rows were read";
  EXPECT_GT(box.counts[0], before);
  EXPECT_EQ(box.wrongCells, 0);
  // Cancelled: the rows read are kept and shown, and the result has ended.
  EXPECT_GE(grid_.model()->rowCount(), box.counts.last());
  EXPECT_EQ(grid_.model()->rowCount(), query_.FetchedCount());
  EXPECT_TRUE(query_.AllFetched());
}

TEST_F(DBGridTest, EngineFailureWhileScrollingIsReportedNotThrown) {
  // abs() of the smallest integer overflows: the engine fails on row 200, after Open's rows.
  Run("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 300) "
      "SELECT CASE WHEN n = 200 THEN abs(-9223372036854775807 - 1) ELSE n END AS v FROM s");
  ASSERT_LT(query_.FetchedCount(), 200);
  grid_.GridModel()->fetchMore(QModelIndex());
  ASSERT_EQ(dialogs_.Boxes.size(), 1);
  EXPECT_EQ(dialogs_.Boxes[0].Text, "integer overflow.");
  EXPECT_FALSE(grid_.GridModel()->canFetchMore(QModelIndex()));
  EXPECT_EQ(grid_.model()->rowCount(), query_.FetchedCount());
}

}  // namespace
