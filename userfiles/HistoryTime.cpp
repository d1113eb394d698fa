/*
 * Reads a stored history time back as a UTC QDateTime. Text of exactly the written shape is
 * checked character by character and then read by its digits at fixed offsets; any other text, or
 * a shape whose numbers make no valid date or time, goes to QDateTime::fromString.
 */
#include "userfiles/HistoryTime.h"

#include <QString>

namespace data {
namespace {

// 'd' stands for a decimal digit; every other character stands for itself.
constexpr char kWrittenShape[] = "dddd-dd-ddTdd:dd:dd.dddZ";
// sizeof counts the closing zero, so the shape is 24 characters long.
constexpr qsizetype kWrittenLength = sizeof(kWrittenShape) - 1;

bool HasWrittenShape(QByteArrayView text) {
  if (text.size() != kWrittenLength) return false;
  for (qsizetype i = 0; i < kWrittenLength; ++i) {
    const char c = text[i];
    const bool fits = kWrittenShape[i] == 'd' ? c >= '0' && c <= '9' : c == kWrittenShape[i];
    if (!fits) return false;
  }
  return true;
}

// Reads `count` decimal digits from `from`, which HasWrittenShape has already checked; "07" gives
// 0 * 10 + 7 = 7.
int Digits(QByteArrayView text, qsizetype from, qsizetype count) {
  int value = 0;
  for (qsizetype i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

QDateTime HistoryTimeFromText(QByteArrayView utf8) {
  if (HasWrittenShape(utf8)) {
    const QDate date(Digits(utf8, 0, 4), Digits(utf8, 5, 2), Digits(utf8, 8, 2));
    const QTime time(Digits(utf8, 11, 2), Digits(utf8, 14, 2), Digits(utf8, 17, 2),
                     Digits(utf8, 20, 3));
    // The shape alone allows a month of 13 or an hour of 25; such a text falls through to
    // QDateTime::fromString.
    if (date.isValid() && time.isValid()) return QDateTime(date, time, Qt::UTC);
  }
  return QDateTime::fromString(QString::fromUtf8(utf8), Qt::ISODateWithMs);
}

}  // namespace data
