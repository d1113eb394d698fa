// The list box's user events and its selection rules.
#include "data/Exceptions.h"
#include "forms/TListBox.h"
#include "support/MessageThrown.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using forms::TListBox;

// A shown, active list of three items with a fixed item height and nothing selected at the start.
class TListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.SetItemHeight(13);
    list.AddStrings({"alpha", "beta", "gamma"});
    list.resize(150, 200);
    list.show();
    // Makes the list's window active so that key clicks are handled as the user's keys would be.
    QApplication::setActiveWindow(&list);
  }
  // Mouse clicks go to the viewport at the middle of the row's rectangle, in viewport coordinates.
  QPoint RowCentre(int row) { return list.visualItemRect(list.item(row)).center(); }

  TListBox list;
};

TEST_F(TListBoxTest, UserSelectionRaisesClickProgramSelectionDoesNot) {
  QSignalSpy clicks(&list, &TListBox::Click);
  // Setting the index from code, including -1 to clear, raises no Click; only mouse and key
  // changes do.
  list.SetItemIndex(1);
  list.SetItemIndex(-1);
  EXPECT_EQ(clicks.count(), 0);

  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, RowCentre(2));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.ItemIndex(), 2);
  QTest::keyClick(&list, Qt::Key_Up);
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_EQ(list.ItemIndex(), 1);
}

// With ItemIndex -1 and no current index, Down selects row 0 instead of staying with nothing
// selected.
TEST_F(TListBoxTest, FirstDownInAnUnselectedListSelectsTheFirstItem) {
  list.setFocus();
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_FALSE(list.currentIndex().isValid());
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.ItemIndex(), 0);
}

// Clearing must drop the current index too, or Down would move on from row 2 instead of selecting
// row 0.
TEST_F(TListBoxTest, ClearingTheSelectionClearsTheCurrentItem) {
  list.SetItemIndex(2);
  list.SetItemIndex(-1);
  EXPECT_FALSE(list.currentIndex().isValid());
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.ItemIndex(), 0);
}

TEST_F(TListBoxTest, ReturnAndDoubleClickReachTheirEvents) {
  QSignalSpy keys(&list, &TListBox::KeyPress);
  QSignalSpy doubles(&list, &TListBox::DblClick);
  QTest::keyClick(&list, Qt::Key_Return);
  QTest::keyClick(&list, Qt::Key_B);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, RowCentre(0));
  ASSERT_EQ(keys.count(), 2);
  // The first signal argument carries the key's character: Return arrives as character 13, the B
  // key as 'b'.
  EXPECT_EQ(keys[0][0].value<QChar>(), QChar(13));
  EXPECT_EQ(keys[1][0].value<QChar>(), QChar('b'));
  EXPECT_EQ(doubles.count(), 1);
}

TEST_F(TListBoxTest, ItemsOutsideTheListRaiseTheListIndexError) {
  EXPECT_EQ(forms::ListItem(&list, 1), "beta");
  // Both -1 and 3, one past the last of three items, are out of bounds, and the message names the
  // index asked for.
  for (int index : {-1, 3}) {
    EXPECT_EQ(testsupport::MessageThrownBy<data::EStringListError>(
                  [&] { forms::ListItem(&list, index); }),
              QString("List index out of bounds (%1)").arg(index));
  }
  // With nothing selected, SelectedListItem throws instead of returning an empty string.
  EXPECT_THROW(forms::SelectedListItem(&list), data::EStringListError);
  list.SetItemIndex(2);
  EXPECT_EQ(forms::SelectedListItem(&list), "gamma");
}

TEST(TListBoxSorting, SortedListOrdersCaseInsensitivelyAndKeepsTheSelection) {
  TListBox list;
  // Sorted is set before the strings are added, and the order ignores case: "Beta" sorts between
  // "alpha" and "DBDEMOS", "Zeta" last.
  list.Sorted = true;
  list.AddStrings({"sample", "Zeta", "alpha"});
  list.SetItemIndex(1);  // "sample"
  // The new items sort ahead of "sample", moving it from index 1 to 3; the selection follows the
  // item, not the index.
  list.AddStrings({"Beta", "DBDEMOS"});
  QStringList shown;
  for (int i = 0; i < list.count(); ++i) shown << list.item(i)->text();
  EXPECT_EQ(shown, QStringList({"alpha", "Beta", "DBDEMOS", "sample", "Zeta"}));
  EXPECT_EQ(forms::ListItem(&list, list.ItemIndex()), "sample");
}

}  // namespace
