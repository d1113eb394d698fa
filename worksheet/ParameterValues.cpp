// The markers are found by the data layer's own scanning (the engine's lexical rules), which
// writes each as "?"; those "?" are then the text's only "?" tokens outside quoted text, unless
// the user wrote a bare one too, which is refused rather than guessed at.
#include "worksheet/ParameterValues.h"

#include "data/Exceptions.h"
#include "data/SqlParameters.h"
#include "data/SqlTokenizer.h"

QStringList ParameterNames(const QString& sql, data::SqlDialect dialect) {
  QStringList names = data::ScanParameters(sql, dialect).names;
  names.removeDuplicates();
  return names;
}

QString StringLiteral(const QString& value, data::SqlDialect dialect) {
  QString body = value;
  body.replace(u'\'', QStringLiteral("''"));
  // Where the session reads backslash escapes in plain strings, a backslash must be doubled.
  if (!dialect.standardConformingStrings)
    body.replace(u'\\', QStringLiteral("\\\\"));
  return u'\'' + body + u'\'';
}

QString WithParameterValues(const QString& sql, data::SqlDialect dialect,
                            const QHash<QString, QString>& values) {
  const data::ScannedSql scanned = data::ScanParameters(sql, dialect);
  for (const QString& name : scanned.names)
    if (!values.contains(name))
      throw data::EDatabaseError(QString("No value for parameter '%1'").arg(name));
  QString text;
  qsizetype next = 0;  // the name whose marker comes next
  data::SqlTokenizer tokens(scanned.text, dialect);
  for (data::SqlToken token = tokens.Next(); token.kind != data::SqlToken::End;
       token = tokens.Next()) {
    if (!token.IsPunct(scanned.text, '?')) {
      text += token.Text(scanned.text);
      continue;
    }
    if (next >= scanned.names.size())
      throw data::EDatabaseError(QStringLiteral("No value for parameter '?'"));
    text += StringLiteral(values.value(scanned.names[next++]), dialect);
  }
  return text;
}
