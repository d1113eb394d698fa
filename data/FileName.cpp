#include "data/FileName.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace data {
namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // byte b >= 0x80 is held as U+DC00 + b

// The length of the valid UTF-8 sequence at `at` (1 to 4), or 0 when the bytes there are not
// one: overlong forms, encoded surrogates and values beyond U+10FFFF are not valid.
int ValidSequenceLength(QByteArrayView bytes, qsizetype at) {
  const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (int i = 2; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  return length;
}

bool IsEscapedByte(char16_t unit) { return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF; }

}  // namespace

QString FileNameFromBytes(QByteArrayView bytes) {
  QString name;
  name.reserve(bytes.size());
  qsizetype at = 0;
  while (at < bytes.size()) {
    const int length = ValidSequenceLength(bytes, at);
    if (length == 0) {
      name.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[at]))));
      ++at;
    } else {
      name.append(QString::fromUtf8(bytes.sliced(at, length)));
      at += length;
    }
  }
  return name;
}

QByteArray FileNameToBytes(const QString& name) {
  QByteArray bytes;
  bytes.reserve(name.size());
  const qsizetype size = name.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = name[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < size && name[i + 1].isLowSurrogate()) {
      bytes.append(name.sliced(i, 2).toUtf8());
      ++i;
    } else if (IsEscapedByte(unit)) {
      bytes.append(static_cast<char>(unit - kEscapeBase));
    } else {
      bytes.append(QString(QChar(unit)).toUtf8());  // a stray surrogate becomes U+FFFD
    }
  }
  return bytes;
}

bool IsRegularFile(const QString& name) {
  struct stat info {};
  return ::stat(FileNameToBytes(name).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QString AbsoluteFileName(const QString& name) {
  if (name.startsWith('/')) return name;
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return name;
    buffer.resize(buffer.size() * 2);
  }
  QString folder = FileNameFromBytes(QByteArrayView(buffer.data()));
  if (!folder.endsWith('/')) folder += '/';
  QString relative = name;
  while (relative.startsWith(QLatin1String("./"))) relative.remove(0, 2);
  return folder + relative;
}

// The folder `dir` and the folders above it, as `mkdir -p` makes them.
bool MakeFolders(const QByteArray& dir) {
  for (qsizetype slash = dir.indexOf('/', 1); ; slash = dir.indexOf('/', slash + 1)) {
    const QByteArray part = slash < 0 ? dir : dir.first(slash);
    if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) return false;
    if (slash < 0) break;
  }
  struct stat info {};
  return ::stat(dir.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace data
