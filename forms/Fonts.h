// The faces the window and report layouts were drawn for, by the names the layouts use: a
// small sans-serif dialog face ("MS Sans Serif"), "Arial", "Times New Roman" and a
// fixed-pitch face ("FixedSys"). Installed faces with the same metrics (Liberation Sans,
// Serif and Mono) stand in for them, so captions fit the pixel layouts as drawn.
#pragma once

#include <QFont>

namespace forms {

// Registers the substitutes once, before any window is built.
void InstallFontSubstitutes();
// "MS Sans Serif" 8 points: 11 pixels, whatever the screen's resolution.
QFont BaseFont();

}  // namespace forms
