// The texts of the failures that several places raise, written once so they cannot drift
// apart: the program shows them to users exactly so.
#pragma once

#include <QString>

namespace data {

// "List index out of bounds (%d)": a list, a dataset's fields or a grid's columns read
// outside their range.
inline QString ListIndexOutOfBounds(qsizetype index) {
  return QStringLiteral("List index out of bounds (%1)").arg(index);
}

// "Unknown alias '%s'".
inline QString UnknownAlias(const QString& name) {
  return QStringLiteral("Unknown alias '%1'").arg(name);
}

// "Cannot open file %s" (EFOpenError) and "Cannot create file %s" (EFCreateError).
inline QString CannotOpenFile(const QString& fileName) {
  return QStringLiteral("Cannot open file %1").arg(fileName);
}
inline QString CannotCreateFile(const QString& fileName) {
  return QStringLiteral("Cannot create file %1").arg(fileName);
}

}  // namespace data
