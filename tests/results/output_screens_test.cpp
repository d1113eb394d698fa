// The results window drawn with its BLOB panel on each page: the pages must paint the value
// (not an empty box). With BRODEX_SCREENSHOT_DIR set, the pictures are saved there as PNG for
// checking the look by eye.
#include "ResultsFixture.h"

#include "forms/Fonts.h"
#include "hexdump/HexDump.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QTabWidget>

namespace {

// Pixels clearly darker than the background: painted text.
int DarkPixels(const QImage& image) {
  const int background = qGray(image.pixel(image.width() / 2, image.height() - 2));
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < background - 120) ++dark;
  return dark;
}

class OutputScreens : public ResultsFixture {
 protected:
  void SetUp() override {
    forms::InstallFontSubstitutes();
    ResultsFixture::SetUp();
    frmOutput->setFont(forms::BaseFont());
  }

  void Save(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("BRODEX_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(name))) << name.toStdString();
  }

  void GoToColumn(int column) {
    Grid()->setCurrentIndex(Grid()->model()->index(0, column));
    QApplication::processEvents();
  }
};

TEST_F(OutputScreens, BlobPanelPaintsTheValueOnBothPages) {
  frmOutput->resize(720, 360);
  RunResultSql("SELECT id, name, note, data FROM items ORDER BY id");
  frmOutput->chkShowBlob->setChecked(true);
  QApplication::processEvents();

  GoToColumn(2);
  ASSERT_EQ(frmOutput->pcData->currentWidget(), frmOutput->tsText);
  EXPECT_GT(DarkPixels(frmOutput->memBlob->viewport()->grab().toImage()), 20);
  Save(frmOutput, "results-blob-text.png");

  GoToColumn(3);
  ASSERT_EQ(frmOutput->pcData->currentWidget(), frmOutput->tsHex);
  EXPECT_GT(DarkPixels(frmOutput->HexView->viewport()->grab().toImage()), 20);
  Save(frmOutput, "results-blob-hex.png");

  // Behind the disabled tabs the notice is still meant to be read: not greyed out.
  GoToColumn(1);
  EXPECT_GT(DarkPixels(frmOutput->tsNoBlob->grab().toImage()), 20);
  Save(frmOutput, "results-not-blob.png");
}

}  // namespace
