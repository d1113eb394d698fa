// The lines of the worksheet's "Messages" tab: what each statement run did, in words, and
// where in the text a failed statement begins so a click can take the cursor there. Pure
// text and arithmetic, apart from the widgets.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

struct TextPlace {
  int line = 1;    // 1-based
  int column = 1;  // 1-based, in characters

  bool operator==(const TextPlace&) const = default;
};

// The line and column of `position` in `text` (a line feed ends a line).
TextPlace PlaceOf(QStringView text, qsizetype position);

struct RunMessage {
  enum Kind { Rows, Count, Notice, Error };
  Kind kind = Count;
  QString text;
  qsizetype position = -1;  // an error's place in the document; -1 for the others

  // "12 rows returned in 3 ms"; while more rows are still to read: "50+ rows returned ...".
  static RunMessage RowsReturned(std::int64_t rows, bool allRead, qint64 ms);
  // "1 row affected in 3 ms"
  static RunMessage RowsAffected(std::int64_t rows, qint64 ms);
  // "NOTICE: table t does not exist, skipping"
  static RunMessage FromServer(const QString& severity, const QString& text);
  // "Error at line 4, column 1: no such table: t"
  static RunMessage Failure(const QString& message, TextPlace place, qsizetype position);
};
