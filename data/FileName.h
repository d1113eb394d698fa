// File names are the file system's bytes, and need not be UTF-8. A name is kept in a QString
// with its valid UTF-8 decoded and every byte outside valid UTF-8 held as one lone surrogate
// U+DC80..U+DCFF (no valid text decodes to a lone surrogate), so the bytes come back exactly
// when the name reaches the file system. Qt's own conversion would turn such bytes into U+FFFD
// and the file could no longer be found.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace data {

QString FileNameFromBytes(QByteArrayView bytes);
QByteArray FileNameToBytes(const QString& name);

// Whether a regular file (after symbolic links) is at `name`.
bool IsRegularFile(const QString& name);
// `name` made absolute against the working folder, without touching the file system otherwise.
QString AbsoluteFileName(const QString& name);
// The folder `dir` and the folders above it, as `mkdir -p` makes them (mode 0700).
bool MakeFolders(const QByteArray& dir);

}  // namespace data
