// A list of strings with a change callback: the statement text of a query.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace data {

class TStrings {
 public:
  void Clear();
  void Add(const QString& line);
  int Count() const { return lines_.size(); }
  // Raises EStringListError "List index out of bounds (%d)" outside 0..Count()-1.
  QString Strings(int index) const;
  // The lines joined by line breaks (none after the last), as the engine gets them.
  QString Text() const;

  // Called before every change (so a query can close and unprepare first).
  std::function<void()> OnChanging;

 private:
  QStringList lines_;
};

}  // namespace data
