/*
 * Reads a whole file, decodes it with data::DecodeText and turns CR LF into LF for the editor,
 * noting whether the file used CR LF; Save undoes both, encoding with data::EncodeText and writing
 * through a QSaveFile.
 */
#include "worksheet/WorksheetFile.h"

#include "data/Exceptions.h"

#include <QFile>
#include <QSaveFile>

WorksheetFile WorksheetFile::Load(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw data::EFOpenError(QString("Cannot open file %1").arg(fileName));
  const QByteArray bytes = file.readAll();
  data::DecodedText decoded = data::DecodeText(bytes);
  WorksheetFile loaded;
  // One CR LF anywhere is enough: a file with mixed breaks is saved back with CR LF on every line.
  loaded.CrLf = bytes.contains("\r\n");
  loaded.Text = decoded.Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  loaded.Encoding = decoded.Encoding;
  return loaded;
}

void WorksheetFile::Save(const QString& fileName, const QString& text) const {
  QString written = text;
  // Each LF becomes CR LF, so a file loaded with CR LF gets the same bytes back when its text is
  // unchanged.
  if (CrLf) written.replace(u'\n', QStringLiteral("\r\n"));
  QSaveFile file(fileName);
  // When open, write or commit fails, nothing is committed, the file on disk is left as it was,
  // and the error is thrown.
  if (!file.open(QIODevice::WriteOnly) || file.write(data::EncodeText(written, Encoding)) < 0 ||
      !file.commit())
    throw data::EFCreateError(QString("Cannot create file %1").arg(fileName));
}
