// The tick picture of the structure report: 17 x 16 pixels, a green tick mark on white,
// drawn in code so the program carries no image file for it.
#pragma once

#include <QImage>

QImage TickPicture();
