#include "forms/WindowSettings.h"

#include "data/AliasRegistry.h"
#include "data/FileName.h"
#include "data/Session.h"

#include <QFileInfo>
#include <QSettings>
#include <fcntl.h>
#include <unistd.h>

namespace {

// QSettings writes through a lock file and a complete new copy, so a crash while saving
// leaves the old file whole.
QSettings OpenFile() { return QSettings(WindowSettings::FilePath(), QSettings::IniFormat); }

// Makes the folder (0700) and an empty file (0600) where none is yet, before QSettings writes:
// its atomic save keeps the mode of the file it replaces, and would otherwise make the file
// with the process's default mode, readable by everyone.
void PrepareFile() {
  const QByteArray path = data::FileNameToBytes(WindowSettings::FilePath());
  data::MakeFolders(path.first(path.lastIndexOf('/')));
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

}  // namespace

WindowSettings::WindowSettings(QString window) : window_(std::move(window)) {}

QString WindowSettings::FilePath() {
  return QFileInfo(data::Session::Default().Aliases().Path()).absolutePath() +
         QStringLiteral("/settings.ini");
}

QSize WindowSettings::Size(const QSize& fallback) const {
  const int width = Width(QStringLiteral("Width"), -1);
  const int height = Width(QStringLiteral("Height"), -1);
  if (width < 0 || height < 0) return fallback;
  return QSize(width, height);
}

void WindowSettings::SetSize(const QSize& size) {
  SetWidth(QStringLiteral("Width"), size.width());
  SetWidth(QStringLiteral("Height"), size.height());
}

int WindowSettings::Width(const QString& key, int fallback) const {
  bool isNumber = false;
  const int pixels = OpenFile().value(Key(key)).toString().toInt(&isNumber);
  return isNumber && Plausible(pixels) ? pixels : fallback;
}

void WindowSettings::SetWidth(const QString& key, int width) {
  if (!Plausible(width)) return;
  PrepareFile();
  QSettings file = OpenFile();
  file.setValue(Key(key), width);
  file.sync();
}
