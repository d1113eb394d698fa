// The BLOB panel of the results window: which page each kind of field gets, what the text and
// hex pages hold, the check box as the window is shown, and that a clear box reads nothing.
#include "ResultsFixture.h"

#include "data/TextDecoding.h"
#include "hexdump/AnsiCharacter.h"
#include "hexdump/HexDump.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <cstring>

namespace {

class OutputBlob : public ResultsFixture {
 protected:
  // Runs the statement and ticks the box, as a user does before moving through the grid.
  void ShowWithPanel(const QString& sql) {
    RunResultSql(sql);
    ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
    frmOutput->chkShowBlob->setChecked(true);
  }

  void GoToColumn(const QString& name) {
    for (int i = 0; i < Grid()->FieldCount(); ++i)
      if (Grid()->Fields(i)->FieldName() == name) {
        Grid()->setCurrentIndex(Grid()->model()->index(Grid()->currentIndex().row(), i));
        return;
      }
    FAIL() << "no column " << name.toStdString();
  }

  void GoToRow(int row) {
    Grid()->setCurrentIndex(Grid()->model()->index(row, Grid()->currentIndex().column()));
  }

  QWidget* Page() const { return frmOutput->pcData->currentWidget(); }
  QString Text() const { return frmOutput->memBlob->toPlainText(); }
  QByteArray HexBytes() const {
    const THexDump* hex = frmOutput->HexView;
    if (hex->DataLength() == 0) return QByteArray();
    return QByteArray(static_cast<const char*>(hex->Data()), hex->DataLength());
  }
};

TEST_F(OutputBlob, EachKindOfFieldGetsItsPage) {
  struct Case {
    const char* column;
    int row;
    const char* page;  // "text", "hex" or "none"
    bool tabsEnabled;
    QString text;      // text page (when loaded)
    QByteArray bytes;  // hex page
  };
  const Case cases[] = {
      {"note", 0, "text", true, "memo text", "memo text"},
      {"data", 0, "hex", true, "AB", QByteArray("AB\0CD", 5)},  // text stops at the zero byte
      {"raw", 0, "hex", true, QString(), QByteArray("\0\1\2\3", 4)},
      {"vraw", 0, "hex", true, QString(), "\x0a\x0b"},
      {"fm", 0, "text", true, "rich", "rich"},
      {"note", 1, "text", false, "<No Value>", ""},  // NULLs show on the text page
      {"data", 1, "text", false, "<No Value>", ""},
      {"vraw", 2, "hex", true, QString(), ""},        // a value of no bytes is no NULL
  };
  ShowWithPanel("SELECT id, name, note, data, raw, vraw, fm FROM items ORDER BY id");
  EXPECT_TRUE(frmOutput->panBlob->isVisible());
  for (const Case& c : cases) {
    const std::string where = std::string(c.column) + " row " + std::to_string(c.row);
    GoToRow(c.row);
    GoToColumn(c.column);
    QWidget* page = QString(c.page) == "text" ? frmOutput->tsText : frmOutput->tsHex;
    EXPECT_EQ(Page(), page) << where;
    EXPECT_EQ(frmOutput->pcData->isEnabled(), c.tabsEnabled) << where;
    if (!c.text.isNull()) {
      EXPECT_EQ(Text(), c.text) << where;
    }
    EXPECT_EQ(HexBytes(), c.bytes) << where;
  }
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

// The text page reads the bytes as the SQL files are read: UTF-8 where the bytes before the
// first zero are UTF-8, else the 8-bit code page, so a picture's first bytes read as the hex
// page's character column shows them.
TEST_F(OutputBlob, TextPageDecodesLikeTheFilesAndTheHexPage) {
  struct Case {
    const char* value;  // an SQL literal
    QString text;
  };
  const Case cases[] = {
      {"x'FFD8FFE000104A464946'", QString::fromUtf8("\xc3\xbf\xc3\x98\xc3\xbf\xc3\xa0")},
      {"x'636166E9'", QString::fromUtf8("caf\xc3\xa9")},
      {"x'80209C'", QString::fromUtf8("\xe2\x82\xac \xc5\x93")},
      {"x'636166C3A900FF'", QString::fromUtf8("caf\xc3\xa9")},  // bytes after the zero do not count
      {"CAST('caf\u00e9' AS BLOB)", QString::fromUtf8("caf\xc3\xa9")},
  };
  for (const Case& c : cases) {
    ShowWithPanel(QString("SELECT %1 AS b").arg(c.value));
    ASSERT_EQ(Page(), frmOutput->tsHex) << c.value;
    EXPECT_EQ(Text(), c.text) << c.value;
  }
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

// The hex page draws each byte as the character the text page reads it as: every byte value,
// the euro sign, quotes and dashes of 80..9F among them.
TEST(OutputBlobPages, HexCharactersAreTheTextPagesCharacters) {
  for (int value = 0; value <= 0xFF; ++value) {
    const char byte = static_cast<char>(value);
    EXPECT_EQ(QChar(AnsiCharacter(static_cast<std::uint8_t>(value))),
              data::DecodeCodePage1252(QByteArrayView(&byte, 1)).at(0))
        << "byte " << value;
  }
}

TEST_F(OutputBlob, FieldsOutsideTheLargeTypesShowNotABlobField) {
  ShowWithPanel("SELECT note, id, name FROM items ORDER BY id");
  GoToColumn("note");
  ASSERT_EQ(Page(), frmOutput->tsText);
  for (const char* column : {"id", "name"}) {
    GoToColumn(column);
    EXPECT_EQ(Page(), frmOutput->tsNoBlob) << column;
    EXPECT_FALSE(frmOutput->pcData->isEnabled()) << column;
    // The page's tab is hidden: only the program selects it.
    EXPECT_FALSE(frmOutput->pcData->isTabVisible(frmOutput->pcData->indexOf(frmOutput->tsNoBlob)));
    EXPECT_EQ(frmOutput->Label2->text(), "< Not a BLOB field >");
  }
  // The last value loaded stays behind the disabled tabs.
  EXPECT_EQ(Text(), "memo text");
}

// Ctrl+Tab and Ctrl+Shift+Tab walk the two pages a user may choose and never show the
// hidden one, whichever control inside the page control has the key.
TEST_F(OutputBlob, CtrlTabNeverReachesTheHiddenPage) {
  ShowWithPanel("SELECT note, id FROM items ORDER BY id");
  GoToColumn("note");
  ASSERT_EQ(Page(), frmOutput->tsText);
  ASSERT_TRUE(frmOutput->pcData->isEnabled());
  QWidget* expected[] = {frmOutput->tsHex, frmOutput->tsText, frmOutput->tsHex, frmOutput->tsText};
  for (QWidget* target : {static_cast<QWidget*>(frmOutput->pcData), static_cast<QWidget*>(frmOutput->memBlob)}) {
    for (QWidget* page : expected) {
      QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
      EXPECT_EQ(Page(), page) << target->metaObject()->className();
    }
    for (QWidget* page : expected) {
      QTest::keyClick(target, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_EQ(Page(), page) << target->metaObject()->className();
    }
  }
  // The program still selects it.
  GoToColumn("id");
  EXPECT_EQ(Page(), frmOutput->tsNoBlob);
  EXPECT_EQ(frmOutput->Label2->text(), "< Not a BLOB field >");
}

TEST_F(OutputBlob, SmallBlobAfterALargeOneShowsExactlyItsBytes) {
  ShowWithPanel("SELECT b FROM blobs ORDER BY id");
  EXPECT_EQ(frmOutput->HexView->DataLength(), 10000);
  GoToRow(1);
  ASSERT_EQ(frmOutput->HexView->DataLength(), 20);
  QByteArray expected;
  for (char i = 0; i < 20; ++i) expected.append(i);
  EXPECT_EQ(HexBytes(), expected);
  EXPECT_EQ(frmOutput->HexView->Data(), Grid()->SelectedField()->AsBytes().data())
      << "the hex view shows the value where the query keeps it, not a copy";
}

// The hex page points into the query's rows: closing the query takes the bytes from the view
// before they go, whichever way it closes (the next statement, disconnecting).
TEST_F(OutputBlob, ClosingTheQueryTakesTheValueFromTheHexPage) {
  ShowWithPanel("SELECT b FROM blobs ORDER BY id");
  ASSERT_TRUE(frmOutput->HexView->HasData());
  frmMain->qryMain->Close();
  EXPECT_FALSE(frmOutput->HexView->HasData());
  EXPECT_EQ(frmOutput->HexView->DataLength(), 0);
  frmOutput->HexView->grab();  // paints nothing it no longer has
}

TEST_F(OutputBlob, CheckBoxOnShowFollowsTheLargeColumns) {
  struct Case {
    const char* sql;
    bool available;
  };
  const Case cases[] = {
      {"SELECT id, name FROM items", false},
      {"SELECT id, fm FROM items", false},  // a formatted memo alone does not offer the panel
      {"SELECT id, vraw FROM items", true},
      {"SELECT id, note FROM items", true},
  };
  for (const Case& c : cases) {
    frmOutput->Close();
    RunResultSql(c.sql);
    ASSERT_TRUE(frmOutput->isVisible()) << c.sql;
    EXPECT_EQ(frmOutput->chkShowBlob->isChecked(), c.available) << c.sql;
    EXPECT_EQ(frmOutput->chkShowBlob->isEnabled(), c.available) << c.sql;
    EXPECT_EQ(frmOutput->panBlob->isVisible(), c.available) << c.sql;
  }
}

TEST_F(OutputBlob, ShownWindowKeepsItsCheckBoxForTheNextStatement) {
  RunResultSql("SELECT id, note FROM items ORDER BY id");
  ASSERT_TRUE(frmOutput->chkShowBlob->isChecked());
  // Still open: no new show, so the box keeps its state; the panel follows the new field.
  RunResultSql("SELECT data, id FROM items ORDER BY id");
  EXPECT_TRUE(frmOutput->chkShowBlob->isChecked());
  EXPECT_EQ(Page(), frmOutput->tsHex);
  EXPECT_EQ(HexBytes(), QByteArray("AB\0CD", 5));

  // Esc hides it; the next statement shows it again and the box is worked out afresh.
  QTest::keyClick(Grid(), Qt::Key_Escape);
  EXPECT_FALSE(frmOutput->isVisible());
  RunResultSql("SELECT id FROM items");
  EXPECT_TRUE(frmOutput->isVisible());
  EXPECT_FALSE(frmOutput->chkShowBlob->isChecked());
  EXPECT_FALSE(frmOutput->panBlob->isVisible());
}

TEST_F(OutputBlob, ClearBoxReadsNoValueWhileMovingThroughTheGrid) {
  ShowWithPanel("SELECT id, note, data FROM items ORDER BY id");
  frmOutput->chkShowBlob->setChecked(false);
  EXPECT_FALSE(frmOutput->panBlob->isVisible());
  // What the panel holds now: a value read while the box is clear would replace it.
  const QString shownText = frmOutput->memBlob->toPlainText();
  const void* shownBytes = frmOutput->HexView->Data();
  const std::int32_t shownLength = frmOutput->HexView->DataLength();
  const QWidget* shownPage = frmOutput->pcData->currentWidget();
  Grid()->setFocus();
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up})
    QTest::keyClick(Grid(), key);
  EXPECT_EQ(frmMain->qryMain->RecNo(), 1);
  ASSERT_EQ(Grid()->SelectedField()->FieldName(), "data");  // a NULL BLOB in this row
  EXPECT_EQ(frmOutput->memBlob->toPlainText(), shownText);
  EXPECT_EQ(frmOutput->HexView->Data(), shownBytes);
  EXPECT_EQ(frmOutput->HexView->DataLength(), shownLength);
  EXPECT_EQ(frmOutput->pcData->currentWidget(), shownPage);

  // Ticked again, the panel reads the current value.
  frmOutput->chkShowBlob->setChecked(true);
  EXPECT_EQ(frmOutput->memBlob->toPlainText(), "<No Value>");
  EXPECT_EQ(frmOutput->pcData->currentWidget(), frmOutput->tsText);
}

TEST_F(OutputBlob, EmptyResultShowsNoValue) {
  ShowWithPanel("SELECT note FROM items WHERE id < 0");
  EXPECT_EQ(Page(), frmOutput->tsText);
  EXPECT_EQ(Text(), "<No Value>");
  EXPECT_FALSE(frmOutput->pcData->isEnabled());
}

}  // namespace
