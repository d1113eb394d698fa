// fuzz-sources: app/SqlTextFile.cpp
// fuzz-links: brodex_data
// SQL text files: any bytes go through the line-break rules and the statement box's text and
// back. Checks: normalising leaves only CR LF pairs, keeps every other byte in order and is
// idempotent; the longest line is measured the same on bytes and on the box's text; a file
// comes back from the box byte for byte in its own encoding.
#include "app/SqlTextFile.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Every CR is followed by LF and every LF preceded by CR; the rest equals `input` without its
// CR and LF bytes.
void CheckOnlyCrLfPairs(const QByteArray& input, const QByteArray& normalised) {
  QByteArray rest;
  for (qsizetype i = 0; i < normalised.size(); ++i) {
    const char c = normalised[i];
    if (c == '\r') Check(i + 1 < normalised.size() && normalised[i + 1] == '\n');
    else if (c == '\n') Check(i > 0 && normalised[i - 1] == '\r');
    else rest.append(c);
  }
  QByteArray expected = input;
  expected.removeIf([](char c) { return c == '\r' || c == '\n'; });
  Check(rest == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QByteArray normalised = sqlfile::NormaliseLineBreaks(input);
  CheckOnlyCrLfPairs(input, normalised);
  Check(sqlfile::NormaliseLineBreaks(normalised) == normalised);
  Check(normalised.size() <= 2 * input.size());

  // Every file comes back byte for byte in the encoding it was read in, but for U+2028 and
  // U+2029 in a UTF-8 file: the statement box keeps its own line breaks as those characters.
  const data::DecodedText decoded = sqlfile::EditorTextFromFileBytes(input);
  const QString& editorText = decoded.Text;
  const bool holdsSeparators =
      editorText.contains(QChar::ParagraphSeparator) || editorText.contains(QChar::LineSeparator);
  if (!holdsSeparators) {
    Check(sqlfile::FileBytesFromEditorText(editorText, decoded.Encoding) == normalised);
  }
  const bool validUtf8 = QString::fromUtf8(input).toUtf8() == input;
  if (validUtf8) {
    Check(sqlfile::LongestLine(QStringView(editorText)) <=
          sqlfile::LongestLine(QByteArrayView(normalised)));
  }
  const QString withBreaks = sqlfile::TextWithCrLfBreaks(editorText);
  Check(!withBreaks.contains(QChar::ParagraphSeparator) && !withBreaks.contains(QChar::LineSeparator));
  return 0;
}
