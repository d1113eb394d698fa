// A label whose text the report supplies: the date the report was generated, in the locale's
// short format, or the number of the page being printed (from 1 over the whole report).
#pragma once

#include "reporting/Label.h"

namespace reporting {

enum class SystemDataKind { Date, PageNumber };

class SystemData : public Label {
 public:
  SystemData(QString name, double left, double top, SystemDataKind kind, QFont font)
      : Label(std::move(name), left, top, QString(), std::move(font)), Kind(kind) {}

  SystemDataKind Kind;

 protected:
  QString TextToPrint(const PrintContext& context) override;
};

}  // namespace reporting
