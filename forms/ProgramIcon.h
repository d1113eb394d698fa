// The program icon (MAINICON): a database drum with a query sheet in front, drawn in the
// 16-colour palette (forms/ProgramIconDrawing), at 16, 32, 48 and 64 pixels.
#pragma once

#include <QIcon>

namespace forms {

QIcon ProgramIcon();

}  // namespace forms
