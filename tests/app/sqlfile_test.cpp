// SQL text files: line breaks on loading, exact bytes on saving, and the failures that must
// leave the user's files alone.
#include "app/SqlTextFile.h"
#include "data/Exceptions.h"
#include "support/MessageThrown.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
  return file.readAll();
}

void WriteRaw(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(SqlFileLineBreaks, EveryKindOfBreakBecomesOneCrLf) {
  struct Case {
    QByteArray file;
    QByteArray expected;
  };
  const Case cases[] = {
      {"", ""},
      {"select 1", "select 1"},
      {"a\r\nb", "a\r\nb"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\rb\r", "a\r\nb\r\n"},
      {"a\n\rb", "a\r\n\r\nb"},      // LF then CR: two breaks
      {"a\r\r\nb", "a\r\n\r\nb"},    // lone CR, then a pair
      {"a\r\n\nb", "a\r\n\r\nb"},
      {"\n", "\r\n"},
      {QByteArray("x\0y\rz", 5), QByteArray("x\0y\r\nz", 6)},  // zero bytes pass through
  };
  for (const Case& c : cases)
    EXPECT_EQ(sqlfile::NormaliseLineBreaks(c.file), c.expected) << c.file.toStdString();
}

TEST(SqlFileLineBreaks, EditorTextRoundTripsToCrLfBytes) {
  struct Case {
    QByteArray file;
    QString editorText;
    QByteArray savedAgain;
  };
  const Case cases[] = {
      {"", "", ""},
      {"select *\r\nfrom t", "select *\nfrom t", "select *\r\nfrom t"},
      {"select *\nfrom t\n", "select *\nfrom t\n", "select *\r\nfrom t\r\n"},
      {"a\rb", "a\nb", "a\r\nb"},
      {"caf\xc3\xa9 \xe2\x82\xac", QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"),
       "caf\xc3\xa9 \xe2\x82\xac"},
  };
  for (const Case& c : cases) {
    const QString text = sqlfile::EditorTextFromFileBytes(c.file).Text;
    EXPECT_EQ(text, c.editorText) << c.file.toStdString();
    EXPECT_EQ(sqlfile::FileBytesFromEditorText(text), c.savedAgain) << c.file.toStdString();
  }
}

TEST(SqlFileLineBreaks, EditorSeparatorsAreWrittenAsCrLf) {
  // A text editor's raw text separates paragraphs with U+2029 and soft lines with U+2028.
  const QString raw = QString("a") + QChar(QChar::ParagraphSeparator) + "b" +
                      QChar(QChar::LineSeparator) + "c" + QChar(QChar::Nbsp);
  EXPECT_EQ(sqlfile::FileBytesFromEditorText(raw), QByteArray("a\r\nb\r\nc\xc2\xa0"));
}

class SqlFileOnDisk : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(SqlFileOnDisk, SaveReplacesWholeFileAndLoadNormalises) {
  const QString path = Path("q.TXT");
  WriteRaw(path, "a much longer statement that used to be here\r\n");
  sqlfile::WriteSqlFile(path, "select 1");
  EXPECT_EQ(ReadAll(path), QByteArray("select 1"));

  WriteRaw(path, "select\nfrom\rwhere");
  EXPECT_EQ(sqlfile::ReadSqlFile(path).Text, QString("select\nfrom\nwhere"));
}

TEST_F(SqlFileOnDisk, EmptyTextMakesAnEmptyFile) {
  const QString path = Path("empty.TXT");
  sqlfile::WriteSqlFile(path, "");
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(QFile(path).size(), 0);
}

TEST_F(SqlFileOnDisk, MissingFileOrFolderCannotBeOpened) {
  ASSERT_TRUE(QDir().mkdir(Path("folder.TXT")));
  for (const QString& path : {Path("missing.TXT"), Path("folder.TXT")}) {
    EXPECT_EQ(testsupport::MessageThrownBy<data::EFOpenError>([&] { sqlfile::ReadSqlFile(path); }),
              "Cannot open file " + path);
  }
}

TEST_F(SqlFileOnDisk, FailedSaveLeavesOldFileWhole) {
  // Running as root ignores folder permissions, so the failures come from the paths
  // themselves: a parent that is a regular file, and a target that is a folder.
  const QString plainFile = Path("plain");
  WriteRaw(plainFile, "keep me");
  const QString folder = Path("folder.TXT");
  ASSERT_TRUE(QDir().mkdir(folder));
  for (const QString& target : {plainFile + "/q.TXT", folder}) {
    EXPECT_EQ(testsupport::MessageThrownBy<data::EFCreateError>([&] { sqlfile::WriteSqlFile(target, "new text"); }),
              "Cannot create file " + target);
  }
  EXPECT_EQ(ReadAll(plainFile), QByteArray("keep me"));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
      << "a temporary file was left behind";
}

// Lowers the largest file size this process may write, the one write failure that holds
// for root too; the kernel's signal for it is ignored so the write reports an error instead.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(SqlFileOnDisk, WriteFailureKeepsTheFileItReplaces) {
  const QString path = Path("q.TXT");
  WriteRaw(path, "select 1");
  {
    FileSizeLimit limit(4);
    EXPECT_THROW(sqlfile::WriteSqlFile(path, QByteArray(4096, 'x')), data::EFCreateError);
  }
  EXPECT_EQ(ReadAll(path), QByteArray("select 1"));
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
      << "a temporary file was left behind";
}

// Folder permissions bind everyone but root, and tests may run as root: while this lives, the
// process acts as an ordinary user (root takes its rights back at the end). Run as an
// ordinary user already, it changes nothing.
class OrdinaryUser {
 public:
  OrdinaryUser() {
    if (geteuid() == 0) switched_ = seteuid(kNobody) == 0;
  }
  ~OrdinaryUser() {
    if (switched_ && seteuid(0) != 0) std::abort();  // the rest of the run needs root back
  }
  bool Ready() const { return geteuid() != 0; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool switched_ = false;
};

TEST_F(SqlFileOnDisk, FolderThatTakesNoNewFileIsWrittenInPlace) {
  const QString folder = Path("shared");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString writable = folder + "/mine.TXT";
  const QString readOnly = folder + "/theirs.TXT";
  const QString missing = folder + "/new.TXT";
  WriteRaw(writable, "a much longer statement that used to be here\r\n");
  WriteRaw(readOnly, "keep me");
  ASSERT_EQ(chmod(QFile::encodeName(writable).constData(), 0666), 0);
  ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
  ASSERT_EQ(chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
  ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
  {
    OrdinaryUser user;
    ASSERT_TRUE(user.Ready());
    ASSERT_NE(faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS), 0)
        << "the folder takes files";

    sqlfile::WriteSqlFile(writable, "select 1");
    for (const QString& target : {readOnly, missing}) {
      try {
        sqlfile::WriteSqlFile(target, "new text");
        ADD_FAILURE() << "no failure for " << target.toStdString();
      } catch (const data::EFCreateError& e) {
        EXPECT_EQ(e.Message, "Cannot create file " + target);
      }
    }
  }
  chmod(QFile::encodeName(folder).constData(), 0755);
  EXPECT_EQ(ReadAll(writable), QByteArray("select 1"));
  EXPECT_EQ(ReadAll(readOnly), QByteArray("keep me"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2)
      << "a temporary or a new file was left behind";
}

TEST_F(SqlFileOnDisk, TextBeyondCapacityIsRefused) {
  // Each lone LF doubles on loading: a file under the limit whose text is over it.
  const QString growing = Path("breaks.TXT");
  WriteRaw(growing, QByteArray(sqlfile::MemoCapacity / 2 + 1, '\n'));
  // A sparse file over the limit itself.
  const QString huge = Path("huge.TXT");
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(sqlfile::MemoCapacity + 1));
  }
  for (const QString& path : {growing, huge}) {
    EXPECT_EQ(testsupport::MessageThrownBy<data::Exception>([&] { sqlfile::ReadSqlFile(path); }),
              "Text exceeds memo capacity");
  }
}

TEST(SqlFileLines, LongestLineCountsCharactersBetweenBreaks) {
  const struct {
    const char* text;
    qsizetype longest;
  } cases[] = {
      {"", 0}, {"abc", 3}, {"ab\r\nabcd\r\nx", 4}, {"ab\nabcde\n", 5}, {"\r\n\r\n", 0},
      {"a\rb\r\n", 3},  // a CR that ends no line is text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sqlfile::LongestLine(QByteArrayView(c.text)), c.longest) << c.text;
    EXPECT_EQ(sqlfile::LongestLine(QString::fromLatin1(c.text)), c.longest) << c.text;
  }
}

TEST_F(SqlFileOnDisk, LineBeyondCapacityIsRefusedOthersLoad) {
  const QString atLimit = Path("wide.TXT");
  WriteRaw(atLimit, "x\r\n" + QByteArray(sqlfile::MemoLineCapacity, 'y') + "\nz");
  EXPECT_EQ(sqlfile::ReadSqlFile(atLimit).Text.size(), sqlfile::MemoLineCapacity + 4);
  const QString over = Path("wider.TXT");
  WriteRaw(over, QByteArray(10 * 1024 * 1024, 'y'));
  EXPECT_EQ(testsupport::MessageThrownBy<data::Exception>([&] { sqlfile::ReadSqlFile(over); }),
            "Text exceeds memo capacity");
}

}  // namespace
