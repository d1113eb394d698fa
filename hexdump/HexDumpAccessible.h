// What assistive technology reads from a hex dump view: the view paints its rows itself, so
// without this a screen reader finds an empty box. The description is the text of the rows
// in view, one line each, as the view shows them; the value names the size of the block.
#pragma once

#include <QString>

class THexDump;

// The rows in view as text: "address  pairs  characters", control codes as ".".
QString HexViewText(const THexDump& view);

// Makes Qt's accessibility layer read THexDump through HexViewText. Called by every
// THexDump constructor; installs once.
void InstallHexDumpAccessibility();
