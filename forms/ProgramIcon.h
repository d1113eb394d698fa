// The program icon (MAINICON): a database drum with a query sheet in front, drawn in the
// 16-colour palette at 32x32 and 16x16.
#pragma once

#include <QIcon>

namespace forms {

QIcon ProgramIcon();

}  // namespace forms
