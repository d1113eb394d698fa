// The statement list of a query: every change is announced first, so the owner can close.
#include "data/TStrings.h"

#include "data/ErrorTexts.h"
#include "data/Exceptions.h"

namespace data {

void TStrings::Clear() {
  if (OnChanging) OnChanging();
  lines_.clear();
}

void TStrings::Add(const QString& line) {
  if (OnChanging) OnChanging();
  lines_.append(line);
}

QString TStrings::Strings(int index) const {
  if (index < 0 || index >= lines_.size())
    throw EStringListError(ListIndexOutOfBounds(index));
  return lines_[index];
}

QString TStrings::Text() const {
  // Lines are joined with line breaks; a single line (the program's one statement entry)
  // reaches the engine exactly as typed.
  return lines_.join('\n');
}

}  // namespace data
