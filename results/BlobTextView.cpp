/*
 * Turns a BLOB value into what the text page shows: Excerpt picks the bytes, the caller decodes
 * them, and ShowExcerpt lays them out in pieces, adding the length note when the value was cut.
 */
#include "results/BlobTextView.h"

#include <QLocale>
#include <cstring>

namespace {

bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

TBlobTextView::TBlobTextView(QWidget* parent) : QPlainTextEdit(parent) {}

BlobTextExcerpt TBlobTextView::Excerpt(QByteArrayView value) {
  BlobTextExcerpt excerpt;
  const qsizetype limit = std::min(value.size(), kShownBytes);
  // A zero byte among the first kShownBytes ends the excerpt there, and the value then counts as
  // not cut, whatever follows it.
  const void* zero = limit > 0 ? std::memchr(value.data(), '\0', static_cast<size_t>(limit)) : nullptr;
  if (zero != nullptr) {
    excerpt.bytes = value.first(static_cast<const char*>(zero) - value.data());
    return excerpt;
  }
  qsizetype end = limit;
  excerpt.cut = end < value.size();
  // A cut inside a multi-byte character would show a replacement character at the end.
  if (excerpt.cut)
    for (int back = 0; back < 3 && end > 0 && IsUtf8Continuation(value[end]); ++back) --end;
  excerpt.bytes = value.first(end);
  return excerpt;
}

QString TBlobTextView::InPieces(const QString& text) {
  QString pieces;
  pieces.reserve(text.size() + text.size() / kPieceChars);
  qsizetype lineLength = 0;
  for (const QChar c : text) {
    if (c == QLatin1Char('\n')) {
      lineLength = 0;
    } else if (lineLength == kPieceChars) {
      pieces.append(QLatin1Char('\n'));
      lineLength = 1;
    } else {
      ++lineLength;
    }
    pieces.append(c);
  }
  return pieces;
}

QString TBlobTextView::CutNote(qsizetype shownBytes, std::int64_t fullBytes) {
  const QLocale english(QLocale::English);
  return QStringLiteral("<The first %1 of %2 bytes are shown here; \"View as Hex\" shows them all>")
      .arg(english.toString(static_cast<qlonglong>(shownBytes)),
           english.toString(static_cast<qlonglong>(fullBytes)));
}

void TBlobTextView::ShowExcerpt(const QString& text, const BlobTextExcerpt& excerpt,
                                std::int64_t fullBytes) {
  QString shown = InPieces(text);
  if (excerpt.cut) shown += QStringLiteral("\n\n") + CutNote(excerpt.bytes.size(), fullBytes);
  setPlainText(shown);
}
