// The time of a run as the statement history stores it: QDateTime::toString(Qt::ISODateWithMs)
// of a UTC time, "2026-12-18T02:14:31.123Z".
#pragma once

#include <QByteArrayView>
#include <QDateTime>

namespace data {

// The stored text read back, exactly as QDateTime::fromString(text, Qt::ISODateWithMs) reads
// it. The shape the history writes is read by its digits: Qt's reading costs thousands of
// instructions an entry and was the largest part of reading a long history back. Any other
// text (an invalid date in that shape included) goes to QDateTime::fromString.
QDateTime HistoryTimeFromText(QByteArrayView utf8);

}  // namespace data
