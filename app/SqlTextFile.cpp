// SQL text files: line-break normalisation, reading with the editor's capacity, atomic saving.
#include "app/SqlTextFile.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace sqlfile {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// The editor keeps paragraph and line separators in its raw text, never "\r" or "\n".
bool IsEditorLineBreak(QChar c) {
  return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(LF);
}

// Text with CR LF breaks only, as the editor stores it. Only the bytes CR and LF change, and
// neither can be part of a longer UTF-8 sequence, so the bytes decode as the file's would.
data::DecodedText EditorTextFromNormalised(QByteArray text) {
  text.replace("\r\n", "\n");
  return data::DecodeText(text);
}

[[noreturn]] void RaiseCannotOpen(const QString& fileName) {
  throw data::EFOpenError(data::CannotOpenFile(fileName));
}

[[noreturn]] void RaiseCannotCreate(const QString& fileName) {
  throw data::EFCreateError(data::CannotCreateFile(fileName));
}

[[noreturn]] void RaiseTooLong() {
  throw data::Exception(QStringLiteral("Text exceeds memo capacity"));
}

// The fallback where the folder takes no new file: the existing file's own bytes are
// overwritten and then cut to the new length, so the file keeps its owner and permissions
// and is never empty while the new text goes in.
void WriteInPlace(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) RaiseCannotCreate(fileName);
  if (file.write(bytes) != bytes.size() || !file.resize(bytes.size())) RaiseCannotCreate(fileName);
  file.close();
  if (file.error() != QFileDevice::NoError) RaiseCannotCreate(fileName);
}

}  // namespace

QByteArray NormaliseLineBreaks(QByteArrayView bytes) {
  QByteArray result;
  result.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == CR || c == LF) {
      result.append("\r\n", 2);
      if (c == CR && i + 1 < bytes.size() && bytes[i + 1] == LF) ++i;  // CR LF is one break
    } else {
      result.append(c);
    }
  }
  return result;
}

namespace {

template <typename Text, typename Char>
qsizetype LongestLineOf(Text text, Char lf, Char cr) {
  qsizetype longest = 0;
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = text.indexOf(lf, start);
    if (end < 0) end = text.size();
    qsizetype length = end - start;
    if (length > 0 && end < text.size() && text[end - 1] == cr) --length;
    longest = std::max(longest, length);
    start = end + 1;
  }
  return longest;
}

}  // namespace

qsizetype LongestLine(QByteArrayView text) { return LongestLineOf(text, LF, CR); }
qsizetype LongestLine(QStringView text) { return LongestLineOf(text, QChar(LF), QChar(CR)); }

data::DecodedText EditorTextFromFileBytes(QByteArrayView bytes) {
  return EditorTextFromNormalised(NormaliseLineBreaks(bytes));
}

QString TextWithCrLfBreaks(const QString& editorText) {
  QString withBreaks;
  withBreaks.reserve(editorText.size());
  for (QChar c : editorText) {
    if (IsEditorLineBreak(c))
      withBreaks.append(QStringLiteral("\r\n"));
    else
      withBreaks.append(c);
  }
  return withBreaks;
}

QByteArray FileBytesFromEditorText(const QString& editorText, data::TextEncoding encoding) {
  return data::EncodeText(TextWithCrLfBreaks(editorText), encoding);
}

data::DecodedText ReadSqlFile(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) RaiseCannotOpen(fileName);
  // Normalising never shortens the text, so a file already over the limit is refused unread.
  if (file.size() > MemoCapacity) RaiseTooLong();
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) RaiseCannotOpen(fileName);
  const QByteArray normalised = NormaliseLineBreaks(bytes);
  if (normalised.size() > MemoCapacity || LongestLine(normalised) > MemoLineCapacity) RaiseTooLong();
  return EditorTextFromNormalised(normalised);
}

void WriteSqlFile(const QString& fileName, const QByteArray& bytes) {
  // QSaveFile writes a temporary file beside the target and renames it over the target only
  // when everything was written, so a failure never leaves a half-written statement file.
  QSaveFile file(fileName);
  // Unbuffered, so a short write shows in write()'s count (a buffered flush can lose it).
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    // OpenError is the temporary file alone; a target that is a folder or a file that may
    // not be written is a WriteError and stays a failure.
    if (file.error() != QFileDevice::OpenError) RaiseCannotCreate(fileName);
    WriteInPlace(fileName, bytes);
    return;
  }
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    RaiseCannotCreate(fileName);
  }
  if (!file.commit()) RaiseCannotCreate(fileName);
}

}  // namespace sqlfile
