// The order in which one generation of the structure report calls its hooks, recorded on a
// real database with two tables, and the options text of index definitions.
#include "report_fixture.h"

namespace {

// Fixture that wraps the report's hooks so that one print leaves a list of the calls in the order
// they happened.
class ReportHooksTest : public ReportFixture {
 protected:
  // Wraps a hook so that each call is logged (with the text a provider gave) before returning.
  template <class Sender, class Arg>
  void Log(std::function<void(Sender&, Arg&)>& hook, const QString& name) {
    // The copy lets the wrapper call the previous hook; a lambda that called `hook` itself would
    // call the wrapper again, without end.
    auto original = hook;
    hook = [this, original, name](Sender& sender, Arg& arg) {
      // The wrapped hook runs first, so `arg` already holds the provider's text, or the NeedData
      // answer, when it is logged.
      original(sender, arg);
      // A QString argument is logged as "name=text"; any other argument adds " -> false" only when
      // it is false, as in the last "qrbFieldDetailNeedData -> false" of a table.
      if constexpr (std::is_same_v<Arg, QString>)
        log << name + "=" + arg;
      else
        log << name + (arg ? "" : " -> false");
    };
  }

  // Call this after ShowTables and before PressPrint, so only the print is recorded; a second call
  // would wrap each hook again and log every call twice.
  void LogEveryHook() {
    TfrmReport* r = frmReport;
    Log(r->qrMain.BeforePrint, "qrMainBeforePrint");
    Log(r->qrMain.OnNeedData, "qrMainNeedData");
    Log(r->qrbFieldDetail->OnNeedData, "qrbFieldDetailNeedData");
    Log(r->qrbIndexDetail->OnNeedData, "qrbIndexDetailNeedData");
    Log(r->qrbFieldDetail->BeforePrint, "qrbFieldDetailBeforePrint");
    const std::pair<reporting::Label*, const char*> providers[] = {
        {r->labTableName, "labTableNamePrint"},   {r->labFieldname, "labFieldnamePrint"},
        {r->labType, "labTypePrint"},             {r->labSize, "labSizePrint"},
        {r->labIndexName, "labIndexNamePrint"},   {r->labIndexOptions, "labIndexOptionsPrint"},
        {r->labIndexFields, "labIndexFieldsPrint"}, {r->QRLabel15, "QRLabel15Print"},
        {r->labFilterExpression, "labFilterExpressionPrint"},
    };
    for (const auto& [label, name] : providers) Log(label->OnPrint, name);
  }

  QStringList log;
};

TEST_F(ReportHooksTest, OneGenerationCallsTheHooksInOrder) {
  MakeDatabase("two", R"sql(
    CREATE TABLE first (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL);
    CREATE TABLE second (code TEXT);
    CREATE INDEX ix_code ON second (code) WHERE code > 'm';
  )sql");
  ShowTables("two", {"first", "second"});
  LogEveryHook();
  PressPrint(frmTables->btnPrintAllStruct);
  const QStringList expected = {
      "qrMainBeforePrint",
      "labTableNamePrint=first",
      "qrMainNeedData",
      "qrbFieldDetailNeedData",
      "qrbFieldDetailBeforePrint",
      "labFieldnamePrint=id",
      "labTypePrint=32-bit integer",
      "labSizePrint=---",
      "qrbFieldDetailNeedData",
      "qrbFieldDetailBeforePrint",
      "labFieldnamePrint=name",
      "labTypePrint=String",
      "labSizePrint=20",
      "qrbFieldDetailNeedData -> false",
      "qrbIndexDetailNeedData",
      "labIndexNamePrint=<Primary>",
      "labIndexOptionsPrint=Primary   Unique   ",
      "labIndexFieldsPrint=id",
      "QRLabel15Print=",
      "labFilterExpressionPrint=",
      "qrbIndexDetailNeedData -> false",
      // The second table is opened before its page begins, so its header shows it.
      "labTableNamePrint=second",
      "qrMainNeedData",
      "qrbFieldDetailNeedData",
      "qrbFieldDetailBeforePrint",
      "labFieldnamePrint=code",
      "labTypePrint=Text memo",
      "labSizePrint=---",
      "qrbFieldDetailNeedData -> false",
      "qrbIndexDetailNeedData",
      "labIndexNamePrint=ix_code",
      "labIndexOptionsPrint=<None>",
      "labIndexFieldsPrint=code",
      "QRLabel15Print=",
      "labFilterExpressionPrint=code > 'm'",
      "qrbIndexDetailNeedData -> false",
      "qrMainNeedData -> false",
  };
  // The log is compared whole, so a missing, extra or reordered call fails the test.
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  // After the last table the table cursor rests at the table count, here 2, and the field and
  // index cursors are back at -1.
  EXPECT_EQ(TableCursor, 2) << "the end leaves TableCursor at the number of tables";
  EXPECT_EQ(FieldCursor, -1);
  EXPECT_EQ(IndexCursor, -1);
}

// Each set option adds its word in a fixed order: Primary, Unique, Descending, Expression,
// Case-Insensitive. Every word except Case-Insensitive keeps three trailing spaces, even when it
// comes last. An empty set gives "<None>".
TEST(ReportOptionsText, PiecesInTheirOrderWithNothingBetween) {
  using data::IndexOption;
  struct Case {
    data::IndexOptions options;
    QString text;
  };
  const Case cases[] = {
      {{}, "<None>"},
      {IndexOption::Primary, "Primary   "},
      {IndexOption::Unique, "Unique   "},
      {IndexOption::Descending, "Descending   "},
      {IndexOption::Expression, "Expression   "},
      {IndexOption::CaseInsensitive, "Case-Insensitive"},
      {IndexOption::Primary | IndexOption::Unique | IndexOption::CaseInsensitive,
       "Primary   Unique   Case-Insensitive"},
      {IndexOption::CaseInsensitive | IndexOption::Expression, "Expression   Case-Insensitive"},
      {IndexOption::Primary | IndexOption::Unique | IndexOption::Descending |
           IndexOption::Expression | IndexOption::CaseInsensitive,
       "Primary   Unique   Descending   Expression   Case-Insensitive"},
  };
  // The option bits are printed as a number, so a failure shows which set of options went wrong.
  for (const Case& c : cases)
    EXPECT_EQ(TfrmReport::IndexOptionsText(c.options), c.text) << int(c.options);
}

}  // namespace
