// The kept worksheets file: entries put, replaced and taken out by their id, other entries
// left alone, and anything that is not our file read as nothing kept.
#include "worksheet/KeptWorksheets.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(KeptWorksheetsFile, PutReplacesByIdAndRemoveLeavesTheOthers) {
  QTemporaryDir dir;
  const KeptWorksheetsFile file(dir.filePath("worksheets"));
  EXPECT_TRUE(file.Load().isEmpty());
  const KeptWorksheet a{"a", "Sample", "", "select 1;\n", true};
  const KeptWorksheet b{"b", "Sales", "/tmp/q.sql", QString::fromUtf8("x\0y\u00e9\n", 6), false};
  KeptWorksheet a2 = a;
  a2.Text = "select 2;";
  file.Put(a);
  file.Put(b);
  file.Put(a2);
  EXPECT_EQ(file.Load(), QList<KeptWorksheet>({a2, b}));
  file.Remove("b");
  file.Remove("none");
  EXPECT_EQ(file.Load(), QList<KeptWorksheet>({a2}));
}

TEST(KeptWorksheetsFile, ForeignFileKeepsNothingAndPasswordsAreMasked) {
  QTemporaryDir dir;
  const KeptWorksheetsFile file(dir.filePath("worksheets"));
  for (const QByteArray& bytes : {QByteArray("not json"), QByteArray("{\"worksheets\": []}"),
                                  QByteArray("[1, 2]")}) {
    QFile out(dir.filePath("worksheets"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    EXPECT_TRUE(file.Load().isEmpty()) << bytes.toStdString();
  }
  file.Put({"p", "Sales", "", "ALTER ROLE bob PASSWORD 'secret';", true});
  EXPECT_EQ(file.Load().value(0).Text, "ALTER ROLE bob PASSWORD '********';");
}

}  // namespace
