// A run's time read back from the history reads as Qt's own ISO reading would read it: the
// texts the history writes, dates and times that are no such thing in the same shape, and
// texts of other shapes.
#include "userfiles/HistoryTime.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

void ExpectReadAsQtReadsIt(const QByteArray& text) {
  SCOPED_TRACE(text.toStdString());
  const QDateTime expected = QDateTime::fromString(QString::fromUtf8(text), Qt::ISODateWithMs);
  const QDateTime read = data::HistoryTimeFromText(text);
  EXPECT_EQ(read.isValid(), expected.isValid());
  EXPECT_EQ(read, expected);
  EXPECT_EQ(read.timeSpec(), expected.timeSpec());
  EXPECT_EQ(read.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
}

TEST(HistoryTime, ReadsAsQtReadsEachText) {
  const char* const texts[] = {
      "2026-12-18T02:14:31.123Z",  // as written
      "1970-01-01T00:00:00.000Z",
      "1969-12-31T23:59:59.999Z",  // before the epoch
      "2024-02-29T12:00:00.001Z",  // a leap day
      "9999-12-31T23:59:59.999Z",
      "0001-01-01T00:00:00.000Z",
      "2023-02-29T12:00:00.000Z",  // the written shape, but no such day
      "2026-13-01T00:00:00.000Z",
      "2026-00-10T00:00:00.000Z",
      "2026-04-31T00:00:00.000Z",
      "2026-12-18T24:00:00.000Z",  // ISO's end of the day
      "2026-12-18T23:60:00.000Z",
      "2026-12-18T23:59:60.000Z",
      "0000-01-01T00:00:00.000Z",
      "2026-12-18T02:14:31.123",   // other shapes: no zone, an offset, no milliseconds
      "2026-12-18T02:14:31.123+02:00",
      "2026-12-18T02:14:31Z",
      "2026-12-18 02:14:31.123Z",
      "2026-12-18T02:14:31.12Z",
      "2026-12-18T02:14:31.1234Z",
      "20x6-12-18T02:14:31.123Z",
      "",
      "now",
  };
  for (const char* text : texts) ExpectReadAsQtReadsIt(text);
}

TEST(HistoryTime, ReadsEveryWrittenTimeBack) {
  QRandomGenerator random(24);
  const qint64 first = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
  const qint64 last = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)
                          .toMSecsSinceEpoch();
  for (int i = 0; i < 20000; ++i) {
    const QDateTime written =
        QDateTime::fromMSecsSinceEpoch(random.bounded(first, last + 1), Qt::UTC);
    const QByteArray text = written.toString(Qt::ISODateWithMs).toUtf8();
    ASSERT_EQ(data::HistoryTimeFromText(text), written) << text.toStdString();
  }
}

}  // namespace
