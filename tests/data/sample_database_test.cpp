// The shipped sample database shows everything the program can show: every field type of
// the type table, every index option, the awkward values of the results window.
#include "SqliteFixture.h"

#include "data/TQuery.h"
#include "data/TTable.h"

#include <set>

namespace data {
namespace {

// Every read and listing in these tests goes through the alias "Sample".
class SampleDatabaseTest : public testing::SqliteFixture {
 protected:
  // Runs the statement and returns the first field of the first row as text; "<null>" stands in
  // for NULL so that a NULL and an empty string compare differently.
  QByteArray Value(const QString& sql) {
    TQuery query;
    query.DatabaseName = "Sample";
    query.SQL.Add(sql);
    query.Open();
    return query.Fields(0)->IsNull() ? QByteArray("<null>") : query.Fields(0)->AsString();
  }
};

TEST_F(SampleDatabaseTest, CoversEveryFieldTypeAndIndexOption) {
  QStringList tables;
  // The pattern "*.*" matches every table name, so the loops below see each table.
  Session::Default().GetTableNames("Sample", "*.*", true, false, tables);
  std::set<int> types;
  IndexOptions options;
  bool condition = false, expression = false, twoFieldKey = false, noIndex = false;
  for (const QString& name : tables) {
    TTable table;
    table.DatabaseName = "Sample";
    table.TableName = name;
    table.Open();
    // Each field type is recorded once, however many fields across the tables share it.
    for (int i = 0; i < table.FieldCount(); ++i) types.insert(table.Fields(i)->DataType());
    table.IndexDefs.Update();
    for (int i = 0; i < table.IndexDefs.Count(); ++i) {
      const IndexDef& def = table.IndexDefs.Items(i);
      // Options and the three flags are OR-ed over every index of every table, so each needs only
      // one index somewhere.
      options |= def.Options;
      condition |= !def.Condition.isEmpty();
      expression |= !def.Expression.isEmpty();
      // A primary key whose field list holds exactly one ';' (as in "a;b") has two fields.
      twoFieldKey |= def.Options.testFlag(IndexOption::Primary) && def.Fields.count(';') == 1;
    }
    // "Loan Summary" is left out, so this holds only if some other table has no index.
    noIndex |= table.IndexDefs.Count() == 0 && name != "Loan Summary";
  }
  for (TFieldType type : {ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat,
                          ftCurrency, ftBCD, ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes,
                          ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftTypedBinary})
    EXPECT_TRUE(types.count(type)) << "no field of type " << int(type);
  for (IndexOption option : {IndexOption::Primary, IndexOption::Unique, IndexOption::Descending,
                             IndexOption::CaseInsensitive, IndexOption::Expression})
    EXPECT_TRUE(options.testFlag(option)) << "no index with option " << int(option);
  EXPECT_TRUE(condition);
  EXPECT_TRUE(expression);
  EXPECT_TRUE(twoFieldKey);
  EXPECT_TRUE(noIndex);
  EXPECT_TRUE(tables.contains("Loan Items"));
  EXPECT_TRUE(tables.contains("Loan Summary"));
}

TEST_F(SampleDatabaseTest, HoldsTheValuesTheResultsWindowMustShow) {
  EXPECT_EQ(Value("SELECT count(*) FROM \"Audit Log\""), "0");
  EXPECT_EQ(Value("SELECT length(Content) FROM Attachments WHERE Name = 'ten thousand bytes'"),
            "10000");
  EXPECT_EQ(Value("SELECT length(Content) FROM Attachments WHERE Name = 'twenty bytes'"), "20");
  // instr returns 1-based positions and 0 when absent, so "1" means the blob holds a zero byte.
  EXPECT_EQ(Value("SELECT instr(data, x'00') > 0 FROM \"All Types\" WHERE id = 1"), "1");
  EXPECT_EQ(Value("SELECT hex(substr(Thumb, 1, 8)) FROM Attachments WHERE Name = 'picture'"),
            "89504E470D0A1A0A");
  EXPECT_EQ(Value("SELECT notes FROM \"All Types\" WHERE id = 2"), "<null>");
  // The memo must come back with its CR LF line break intact.
  EXPECT_EQ(Value("SELECT notes FROM \"All Types\" WHERE id = 1"), "A memo with\r\ntwo lines.");
}

}  // namespace
}  // namespace data
