// A group printed once per master record: a header band, the detail band once per record
// that OnNeedData delivers, and an optional footer band. The group itself is the detail band.
#pragma once

#include "reporting/Band.h"

namespace reporting {

class SubDetail : public Band {
 public:
  using Band::Band;

  // Asked once before the group and again after each detail band; moreData false ends it.
  std::function<void(SubDetail& sender, bool& moreData)> OnNeedData;
  // With false, a group whose first OnNeedData yields false prints nothing at all.
  bool PrintIfEmpty = false;

  Band* CreateHeader(const QString& name, double height);
  Band* CreateFooter(const QString& name, double height);
  Band* Header() const { return header_.get(); }
  Band* Footer() const { return footer_.get(); }

  bool NeedData();

 private:
  std::unique_ptr<Band> header_;
  std::unique_ptr<Band> footer_;
};

}  // namespace reporting
