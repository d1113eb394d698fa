// The results window's size and its BLOB panel's width are kept between runs in the user's
// settings file: a new window (the next run) comes up as the last one was left, and a
// damaged file gives the layout's own figures.
#include "ResultsFixture.h"

#include "forms/WindowSettings.h"

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <sys/stat.h>

namespace {

class OutputKeptLayout : public ResultsFixture {
 protected:
  // As the user sees it, once the splitter has laid out the panel just shown.
  int BlobPanelWidth() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return frmOutput->Splitter1->sizes().value(1);
  }

  void ShowWithBlobPanel() {
    RunResultSql("select * from items");
    frmOutput->chkShowBlob->setChecked(true);
    ASSERT_TRUE(frmOutput->panBlob->isVisible());
  }

  // The program ends and starts again: the window is made anew from the settings file.
  void NextRun() {
    DestroyWindowSet();
    CreateWindowSet();
    frmMain->qryMain->DatabaseName = "results";
    frmMain->btnExecSQLResult->setEnabled(true);
  }

  void DragSplitterTo(int blobWidth) {
    QList<int> sizes = frmOutput->Splitter1->sizes();
    const int total = sizes[0] + sizes[1];
    // As a drag ends: the splitter moves its handle and says so.
    frmOutput->Splitter1->setSizes({total - blobWidth, blobWidth});
    emit frmOutput->Splitter1->splitterMoved(total - blobWidth, 1);
  }
};

TEST_F(OutputKeptLayout, SizeAndBlobPanelWidthComeBackInTheNextRun) {
  EXPECT_EQ(frmOutput->size(), QSize(640, 420));  // nothing kept yet: the layout's figures
  ShowWithBlobPanel();
  EXPECT_EQ(BlobPanelWidth(), 207);
  frmOutput->resize(760, 560);  // within the test screen
  DragSplitterTo(333);
  frmOutput->Close();
  EXPECT_TRUE(QFile::exists(WindowSettings::FilePath()));
  // The window program made the file: the user's alone, as the alias file is.
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(WindowSettings::FilePath()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  NextRun();
  EXPECT_EQ(frmOutput->size(), QSize(760, 560));
  ShowWithBlobPanel();
  EXPECT_EQ(BlobPanelWidth(), 333);

  // Ending the program with the window open keeps it too.
  frmOutput->resize(700, 500);
  NextRun();
  EXPECT_EQ(frmOutput->size(), QSize(700, 500));
}

// Figures kept on a larger screen, or a panel kept wide in a wide window, come back fitted:
// the window within the screen, the grid at least a third of the splitter, also as the
// window is made narrower with the panel shown.
TEST_F(OutputKeptLayout, KeptFiguresFitTheScreenAndLeaveTheGridAThird) {
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  const struct {
    QByteArray file;
    QSize size;
  } cases[] = {
      {"[Output]\nWidth=640\nHeight=420\nBlobPanelWidth=942\n", QSize(640, 420)},
      {"[Output]\nWidth=" + QByteArray::number(screen.width() + 900) + "\nHeight=" +
           QByteArray::number(screen.height() + 700) + "\nBlobPanelWidth=" +
           QByteArray::number(screen.width() + 100) + "\n",
       screen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    QFile file(WindowSettings::FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.file);
    file.close();
    NextRun();
    EXPECT_EQ(frmOutput->size(), c.size);
    ShowWithBlobPanel();
    for (int width : {c.size.width(), 500, 300}) {
      frmOutput->resize(width, c.size.height());
      const int blob = BlobPanelWidth();
      const int grid = frmOutput->Splitter1->sizes().value(0);
      const int splitter = frmOutput->Splitter1->width();
      EXPECT_GE(3 * grid, splitter) << "window " << width << ": grid " << grid << ", panel " << blob;
      EXPECT_GT(blob, 0);
    }
    frmOutput->Close();
  }
}

TEST_F(OutputKeptLayout, DamagedOrAbsurdFiguresGiveTheLayoutsOwn) {
  const char* files[] = {
      "[Output]\nWidth=abc\nHeight=\nBlobPanelWidth=-5\n",
      "[Output]\nWidth=2\nHeight=999999\nBlobPanelWidth=99999999999\n",
      "\x00\xff garbage \n[[[",
  };
  for (const char* text : files) {
    QFile file(WindowSettings::FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text, qstrlen(text) + (text[0] == '\0' ? 16 : 0));
    file.close();
    NextRun();
    EXPECT_EQ(frmOutput->size(), QSize(640, 420)) << text;
    ShowWithBlobPanel();
    EXPECT_EQ(BlobPanelWidth(), 207) << text;
    frmOutput->Close();
  }
}

}  // namespace
