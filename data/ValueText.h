// The text of one stored value, as a reader receives it: a view of the bytes the engine sent,
// or an engine number written out into this object's own small buffer. It is a value (copies
// carry their own text), so reading a cell writes nothing shared. A NULL has a null data().
#pragma once

#include "data/StoredNumberText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <algorithm>
#include <ostream>

namespace data {

class ValueText {
 public:
  ValueText() = default;
  explicit ValueText(QByteArrayView stored) : view_(stored) {}
  static ValueText Integer(long long value) {
    ValueText text;
    text.Own(IntegerText(value, text.digits_));
    return text;
  }
  static ValueText Real(double value, RealTextWriter writer) {
    ValueText text;
    text.Own(writer(value, text.digits_));
    return text;
  }

  ValueText(const ValueText& other) { *this = other; }
  ValueText& operator=(const ValueText& other) {
    if (this == &other) return *this;
    if (other.Owned()) {
      std::copy(other.digits_, other.digits_ + other.view_.size(), digits_);
      Own(static_cast<int>(other.view_.size()));
    } else {
      view_ = other.view_;
    }
    return *this;
  }

  QByteArrayView View() const { return view_; }
  operator QByteArrayView() const { return view_; }
  const char* data() const { return view_.data(); }
  qsizetype size() const { return view_.size(); }
  bool isNull() const { return view_.data() == nullptr; }
  QByteArray toByteArray() const { return view_.toByteArray(); }

  friend bool operator==(const ValueText& a, QByteArrayView b) { return a.view_ == b; }
  friend bool operator==(const ValueText& a, const char* b) { return a.view_ == QByteArrayView(b); }
  friend bool operator==(const ValueText& a, const QByteArray& b) { return a.view_ == QByteArrayView(b); }
  friend std::ostream& operator<<(std::ostream& out, const ValueText& text) {
    return out.write(text.view_.data(), text.view_.size());
  }

 private:
  bool Owned() const { return view_.data() == digits_; }
  void Own(int length) { view_ = QByteArrayView(digits_, length); }

  QByteArrayView view_;
  char digits_[kNumberTextCapacity];
};

}  // namespace data
