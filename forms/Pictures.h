// Small pictures of the windows, drawn in the 16-colour palette so no image files are needed:
// the field mark before every field name and the printer of the print buttons.
#pragma once

#include <QIcon>

namespace forms {

// 16x16: a column of a table (first image of the field list).
QIcon FieldPicture();
// 16x16: a key (second image of the field list).
QIcon KeyPicture();
// 16x16: a printer; its disabled twin is Qt's greyed rendering of it.
QIcon PrinterPicture();

}  // namespace forms
