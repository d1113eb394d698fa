// The text page of the BLOB panel. A value can be far larger than anyone reads in a 207-pixel
// panel (a 200 MB memo) and can be one line of a million characters; Qt's text layout handles
// neither (it crashes on the one, and wrapping a line without break opportunities costs the
// square of its length). So the page shows the beginning of a value, at most `kShownBytes`, with
// a note of the full length below it (the hex page still shows every byte), and it lays a long
// line out in pieces of at most `kPieceChars` characters. The cost of showing a value therefore
// does not grow with its size.
#pragma once

#include <QByteArrayView>
#include <QPlainTextEdit>
#include <QString>
#include <cstdint>

// The part of a value the text page shows.
struct BlobTextExcerpt {
  QByteArrayView bytes;  // from the start, up to the first zero byte, at most kShownBytes
  bool cut = false;      // the value goes on (with no zero byte) beyond `bytes`
};

class TBlobTextView : public QPlainTextEdit {
 public:
  // About sixteen pages of text: more than a person reads in the panel, and little enough that
  // showing it costs about what a small value costs.
  static constexpr qsizetype kShownBytes = 64 * 1024;
  // A piece of a long line is laid out on its own; the text's own breaks are kept.
  static constexpr qsizetype kPieceChars = 1000;

  explicit TBlobTextView(QWidget* parent = nullptr);

  // What of `value` the page shows; never ends inside a UTF-8 sequence.
  static BlobTextExcerpt Excerpt(QByteArrayView value);
  // `text` with every line longer than kPieceChars broken into pieces of that length.
  static QString InPieces(const QString& text);
  // The note below a cut value.
  static QString CutNote(qsizetype shownBytes, std::int64_t fullBytes);

  // Shows the excerpt's text (decoded by the caller); when it is cut, with the note of the
  // value's full length.
  void ShowExcerpt(const QString& text, const BlobTextExcerpt& excerpt, std::int64_t fullBytes);
};
