// A PDF written onto a full disk, by "Save as PDF..." and by printing to a PDF file: the
// program says which file could not be made and why, the file that was there stays as it
// was, and nothing is left beside it. The full disk is real: a small tmpfs mounted for the
// test (which needs root, or skips saying so).
#include "report_fixture.h"

#include <QDir>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {

class ReportPdfFullDisk : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    disk_ = dir.filePath("disk");
    ASSERT_TRUE(QDir().mkpath(disk_));
    if (::mount("tmpfs", QFile::encodeName(disk_).constData(), "tmpfs", 0, "size=256k") != 0)
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                   << "): the full-disk test needs root";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(QFile::encodeName(disk_).constData(), MNT_DETACH);
    ReportFixture::TearDown();
  }

  // Fills the disk to its last few kilobytes: room to start a PDF, none to finish one.
  void FillLeaving(qint64 bytes) {
    QFile filler(disk_ + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(1024, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    ASSERT_TRUE(filler.resize(filler.size() - bytes));
  }

  QStringList Files() const { return QDir(disk_).entryList(QDir::Files | QDir::Hidden); }

  QString disk_;
  bool mounted_ = false;
};

TEST_F(ReportPdfFullDisk, FailedWriteKeepsTheOldFileAndSaysWhy) {
  ShowTables("Sample", [] {
    QStringList tables;
    data::Session::Default().GetTableNames("Sample", "*.*", false, false, tables);
    return tables;
  }());
  const QString target = disk_ + "/report.pdf";
  const QByteArray old = "%PDF-1.4 the report saved last week\n%%EOF\n";
  {
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(old);
  }
  FillLeaving(8 * 1024);
  forms::CurrentPrinter().setOutputFileName(target);

  QList<bool> written;
  PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview& preview) {
    dialogs.FileAnswers = {target};
    preview.findChild<QPushButton*>("btnSavePdf")->click();
    written << preview.OutputError().isEmpty();
    written << preview.Print();
    EXPECT_TRUE(preview.isVisible() || !preview.IsClosed()) << "the preview stays open";
  });
  EXPECT_EQ(written, QList<bool>({false, false}));
  const QString expected =
      "Cannot create file " + target + ": No space left on device.";
  ASSERT_EQ(dialogs.Boxes.size(), 2);
  for (const auto& box : dialogs.Boxes) {
    EXPECT_EQ(box.Caption, "Brodex SQL query tool");
    EXPECT_EQ(box.Text, expected);
    EXPECT_EQ(box.Icon, forms::MsgIcon::Error);
  }
  QFile kept(target);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), old);
  kept.close();
  EXPECT_EQ(Files(), QStringList({"filler", "report.pdf"}));

  // With room again, both write the whole report over the old file.
  ASSERT_TRUE(QFile::remove(disk_ + "/filler"));
  dialogs.Boxes.clear();
  const QString saved = disk_ + "/saved.pdf";
  PressPrint(frmTables->btnPrintAllStruct, [&](reporting::Preview& preview) {
    EXPECT_TRUE(preview.SaveAsPdf(saved));
    EXPECT_TRUE(preview.Print());
  });
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  for (const QString& file : {target, saved})
    EXPECT_TRUE(PdfText(file).contains("Table Structure Report")) << file.toStdString();
  EXPECT_EQ(Files(), QStringList({"report.pdf", "saved.pdf"}));
}

}  // namespace
