#include "forms/Fonts.h"

#include <QStringList>

namespace forms {

// Each name the layouts use, mapped to installed faces of the same widths, the closest first.
void InstallFontSubstitutes() {
  const QStringList sans{"Liberation Sans", "Arimo", "DejaVu Sans"};
  QFont::insertSubstitutions("MS Sans Serif", sans);
  QFont::insertSubstitutions("Arial", sans);
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif"});
  QFont::insertSubstitutions("FixedSys", {"Liberation Mono", "DejaVu Sans Mono"});
}

QFont BaseFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  return font;
}

}  // namespace forms
