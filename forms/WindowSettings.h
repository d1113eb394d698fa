// What the program keeps between runs about its windows (sizes, panel widths): an INI file
// "settings.ini" in the user's config folder, beside the alias file. Values read back are
// checked, so a hand-edited or damaged file gives the layout's own figures, never a window
// too small to use or larger than any screen.
#pragma once

#include <QSize>
#include <QString>

class WindowSettings {
 public:
  // The settings of `window` (a section of the file, e.g. "Output").
  explicit WindowSettings(QString window);

  // The file: settings.ini in the folder of the engine's alias file.
  static QString FilePath();

  // The kept size, or `fallback` when none is kept or the kept one is out of bounds.
  QSize Size(const QSize& fallback) const;
  void SetSize(const QSize& size);
  // A kept width in pixels, or `fallback` when none is kept or it is out of bounds.
  int Width(const QString& key, int fallback) const;
  void SetWidth(const QString& key, int width);

  // Bounds a kept figure must meet.
  static constexpr int kMinimum = 50;
  static constexpr int kMaximum = 16384;
  static bool Plausible(int pixels) { return pixels >= kMinimum && pixels <= kMaximum; }

 private:
  QString Key(const QString& name) const { return window_ + u'/' + name; }

  QString window_;
};
