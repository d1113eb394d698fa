/*
 * Shell-style stepping: position_ runs from kTyped (-1) through statement indexes. Each step first
 * stores the box's text for the position being left, then returns the changed or stored text of
 * the new one.
 */
#include "app/HistoryStepper.h"

void HistoryStepper::Begin(QStringList statements) {
  Reset();
  statements_ = std::move(statements);
  stepping_ = true;
}

void HistoryStepper::Reset() {
  statements_.clear();
  position_ = kTyped;
  changed_.clear();
  stepping_ = false;
}

std::optional<QString> HistoryStepper::Older(const QString& shown) {
  // With three statements the positions are -1, 0, 1 and 2; at 2 no older step remains.
  if (position_ + 1 >= statements_.size()) return std::nullopt;
  Remember(shown);
  ++position_;
  return TextAt(position_);
}

std::optional<QString> HistoryStepper::Newer(const QString& shown) {
  if (position_ == kTyped) return std::nullopt;
  Remember(shown);
  --position_;
  return TextAt(position_);
}

std::optional<int> HistoryStepper::StoredShown() const {
  if (position_ == kTyped || changed_.count(position_) != 0) return std::nullopt;
  return position_;
}

// The typed text is always kept; a statement only when the user changed it.
void HistoryStepper::Remember(const QString& shown) {
  if (position_ == kTyped || shown != statements_[position_])
    changed_[position_] = shown;
  else
    changed_.erase(position_);
}

QString HistoryStepper::TextAt(int position) const {
  const auto changed = changed_.find(position);
  if (changed != changed_.end()) return changed->second;
  return position == kTyped ? QString() : statements_[position];
}
