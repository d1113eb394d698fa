// Where report text breaks: after spaces and after a run of punctuation (underscores, dots,
// parentheses, operators) before a word goes on, inside a word only when no such place fits,
// and never through a grapheme. Measured here with every character one unit wide, so each
// case reads as counted characters.
#include "reporting/LineBreaks.h"
#include "reporting/TextMeasure.h"

#include <gtest/gtest.h>

namespace reporting {
namespace {

double Characters(QStringView text) { return static_cast<double>(text.size()); }

TEST(LineBreaks, BreaksAfterSpacesAndPunctuationBeforeInsideAWord) {
  struct Case {
    QString text;
    double width;
    QStringList lines;
  };
  const Case cases[] = {
      {"billing_postal_code", 18, {"billing_postal_", "code"}},
      {"billing_postal_code", 19, {"billing_postal_code"}},
      {"customer.billing_address", 12, {"customer.", "billing_", "address"}},
      {"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 8, {"aaa bbb", "ccc"}},
      {"ab    cd", 3, {"ab", "cd"}},
      // A run of punctuation stays whole: never "-" | ">>".
      {"x.data->>'kind'", 8, {"x.", "data->>'", "kind'"}},
      {"lower(name::text) DESC", 12, {"lower(name::", "text) DESC"}},
      {"status <> 'void'", 9, {"status <>", "'void'"}},
      // An opening mark after a space stays with its word: never "IN ('" | "a', ".
      {"x IN ('abc')", 7, {"x IN", "('abc')"}},
      {"x IN ('a', 'bc')", 12, {"x IN ('a',", "'bc')"}},
      // No place to break within the width: inside the word, as late as it fits.
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"abc_defghijkl", 5, {"abc_", "defgh", "ijkl"}},
      {"ab", 0.5, {"a", "b"}},
      // A letter and its accent stay together.
      {QString::fromUtf8("e\xCC\x81" "e\xCC\x81"), 1.5, {QString::fromUtf8("e\xCC\x81"),
                                                        QString::fromUtf8("e\xCC\x81")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BreakParagraph(c.text, c.width, Characters), c.lines)
        << c.text.toStdString() << " in " << c.width;
  }
}

TEST(LineBreaks, PlacesToBreak) {
  const QString text = "a_b.c d->e(f ('g";
  // Before: b (after "_"), c (after "."), d (after the space), e (after "->"), f (after "("),
  // "(" (after the space); not before g, whose "('" follows a space.
  QList<qsizetype> places;
  for (qsizetype at = 0; at <= text.size(); ++at)
    if (MayBreakBefore(text, at)) places << at;
  EXPECT_EQ(places, QList<qsizetype>({2, 4, 6, 9, 11, 13}));
}

// The report's own measure: a name breaks after an underscore, and a line holds as much as
// fits.
TEST(LineBreaks, ReportTextBreaksAfterUnderscoresAndFillsItsLines) {
  const QFont arial(QStringLiteral("Arial"), 10);
  const QString name = "customer_billing_address_postal_code_extension_text";
  const double width = TextMeasure::WidthMm(arial, "customer_billing_address_");
  const QStringList lines = TextMeasure::WrapMm(arial, name, width + 0.1);
  EXPECT_EQ(lines, QStringList({"customer_billing_address_", "postal_code_extension_", "text"}));
  for (const QString& line : lines)
    EXPECT_LE(TextMeasure::WidthMm(arial, line), width + 0.1) << line.toStdString();
}

}  // namespace
}  // namespace reporting
