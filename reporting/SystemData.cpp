#include "reporting/SystemData.h"

#include <QDate>
#include <QLocale>

namespace reporting {

QString SystemData::TextToPrint(const PrintContext& context) {
  switch (Kind) {
    case SystemDataKind::Date:
      return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    case SystemDataKind::PageNumber:
      return QString::number(context.pageNumber);
  }
  return QString();
}

}  // namespace reporting
