#include "forms/WindowSettings.h"

#include "data/AliasRegistry.h"
#include "data/Session.h"

#include <QFileInfo>
#include <QSettings>

namespace forms {

namespace {

// QSettings writes through a lock file and a complete new copy, so a crash while saving
// leaves the old file whole.
QSettings OpenFile() { return QSettings(WindowSettings::FilePath(), QSettings::IniFormat); }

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
  QSettings file = OpenFile();
  file.setValue(Key(key), width);
  file.sync();
}

}  // namespace forms
