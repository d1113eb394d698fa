// The windows are laid out for the classic Windows faces. Their metric-compatible Liberation
// twins stand in for them here, so captions fit the pixel layouts as designed.
#pragma once

#include <QFont>

namespace forms {

// Registers the substitutes once, before any window is built.
void InstallFontSubstitutes();
// "MS Sans Serif" 8 points: 11 pixels, whatever the screen's resolution.
QFont BaseFont();

}  // namespace forms
