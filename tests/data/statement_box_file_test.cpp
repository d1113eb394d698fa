// The kept statement boxes' file: every text comes back exactly, a file that is not one of
// ours is refused whole, and saving replaces the file only when the new one is complete.
#include "data/Exceptions.h"
#include "userfiles/StatementBoxFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using data::KeptStatements;
using data::StatementBoxFile;

TEST(StatementBoxFile, TextsComeBackExactly) {
  const QString longLine = QString(3 * 1024 * 1024, QChar(u'x'));
  const KeptStatements cases[] = {
      {"", ""},
      {"SELECT 1", ""},
      {"", "UPDATE t SET a = 1\nWHERE b = 2\n"},
      // Text that looks like the file's own lines, and a box that ends in line breaks.
      {"result 5\nupdate 3\n", "\n\n"},
      {QStringLiteral("SELECT 'Größe ✓ 𝄞' AS \"名前\""),
       QString(QChar(0)) + "after zero\r"},
      // Windows-1252 text read from an 8-bit file lands in the box as these characters.
      {QString::fromLatin1("caf\xe9 \x80\xff"), QStringLiteral("a\u2028b\u00a0c")},
      {longLine, "short"},
  };
  QTemporaryDir dir;
  const StatementBoxFile file(dir.filePath("boxes"));
  for (const KeptStatements& texts : cases) {
    EXPECT_EQ(StatementBoxFile::Parse(StatementBoxFile::Format(texts)), texts);
    file.Save(texts);
    const std::optional<KeptStatements> loaded = file.Load();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, texts) << texts.Result.left(40).toStdString();
  }
}

TEST(StatementBoxFile, RefusesWhatIsNotOneOfOurFiles) {
  const QByteArray good = StatementBoxFile::Format({"abc", "de"});
  const QByteArray damaged[] = {
      "",
      "SELECT 1",
      good.left(good.size() - 1),                // cut short
      good + "x",                               // something after the end
      QByteArray(good).replace("result 3", "result 4"),
      QByteArray(good).replace("result 3", "result 99999999999999999999"),
      QByteArray(good).replace("result 3", "result -1"),
      QByteArray(good).replace("result 3", "result x"),
      QByteArray(good).replace("update", "result"),
      QByteArray(good).replace("boxes 1", "boxes 2"),
  };
  for (const QByteArray& bytes : damaged)
    EXPECT_FALSE(StatementBoxFile::Parse(bytes).has_value()) << bytes.toStdString();
  EXPECT_TRUE(StatementBoxFile::Parse(good).has_value());
}

TEST(StatementBoxFile, MissingFileKeepsNothing) {
  QTemporaryDir dir;
  EXPECT_FALSE(StatementBoxFile(dir.filePath("none")).Load().has_value());
}

TEST(StatementBoxFile, SavedForTheUserAloneAndFailuresReported) {
  QTemporaryDir dir;
  const StatementBoxFile file(dir.filePath("boxes"));
  file.Save({"first", "one"});
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                    QFile::WriteOther;
  EXPECT_TRUE(QFile::permissions(file.Path()) & QFile::ReadOwner);
  EXPECT_FALSE(QFile::permissions(file.Path()) & others);
  EXPECT_THROW(StatementBoxFile(dir.filePath("missing/boxes")).Save({"a", "b"}),
               data::EFCreateError);
}

}  // namespace
