/*
 * Supplies the label's text at print time: the context's date string, or its page number in
 * decimal.
 */
#include "reporting/SystemData.h"


namespace reporting {

QString SystemData::TextToPrint(const PrintContext& context) {
  switch (Kind) {
    case SystemDataKind::Date:
      return context.date;
    case SystemDataKind::PageNumber:
      return QString::number(context.pageNumber);
  }
  return QString();
}

}  // namespace reporting
