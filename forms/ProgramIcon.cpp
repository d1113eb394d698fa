#include "forms/ProgramIcon.h"

#include "forms/ProgramIconDrawing.h"

#include <QPixmap>

namespace forms {

QIcon ProgramIcon() {
  // Built on the first call only, holding one pixmap for each of the four sizes.
  static const QIcon icon = [] {
    QIcon made;
    for (int size : {16, 32, 48, 64}) made.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return made;
  }();
  return icon;
}

}  // namespace forms
