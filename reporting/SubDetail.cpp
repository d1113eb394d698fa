/*
 * Creates the group's header and footer bands with the group's default font, and asks OnNeedData
 * for the next record. The answer is false when no handler is set.
 */
#include "reporting/SubDetail.h"

namespace reporting {

Band* SubDetail::CreateHeader(const QString& name, double height) {
  header_ = std::make_unique<Band>(name, height, DefaultFont());
  return header_.get();
}

Band* SubDetail::CreateFooter(const QString& name, double height) {
  footer_ = std::make_unique<Band>(name, height, DefaultFont());
  return footer_.get();
}

bool SubDetail::NeedData() {
  bool moreData = false;
  if (OnNeedData) OnNeedData(*this, moreData);
  return moreData;
}

}  // namespace reporting
