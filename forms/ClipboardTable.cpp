// Tab-separated cells for the clipboard; see ClipboardTable.h.
#include "forms/ClipboardTable.h"

namespace forms {

namespace {

// True when the value holds a tab, CR, LF or double quote, the characters that would break the row
// and column layout if pasted raw.
bool NeedsQuotes(const QString& value) {
  for (QChar c : value)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
        c == QLatin1Char('"'))
      return true;
  return false;
}

void AppendValue(QString& out, const QString& value) {
  if (!NeedsQuotes(value)) {
    out += value;
    return;
  }
  QString quoted = value;
  // Quotes are doubled before wrapping, so a"b becomes "a""b".
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  out += QLatin1Char('"') + quoted + QLatin1Char('"');
}

void AppendLine(QString& out, const QStringList& values) {
  for (qsizetype i = 0; i < values.size(); ++i) {
    if (i > 0) out += QLatin1Char('\t');
    AppendValue(out, values[i]);
  }
  // Every line, the last included, ends with LF.
  out += QLatin1Char('\n');
}

}  // namespace

QString ClipboardTable(const QStringList& titles, const QList<QStringList>& rows) {
  QString out;
  AppendLine(out, titles);
  for (const QStringList& row : rows) AppendLine(out, row);
  return out;
}

}  // namespace forms
