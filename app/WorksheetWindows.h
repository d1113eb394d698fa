// The worksheets of this run. Unlike the fixed window set, any number may be open; each lives
// until it is closed, and those still open when the program ends go with the window set.
#pragma once

#include <QString>

class TfrmWorksheet;

// A new worksheet on `alias` (empty: the first alias), shown and active.
TfrmWorksheet* OpenWorksheet(const QString& alias);
// Opens again the worksheets kept when the program last ended (any way it ended).
void ReopenKeptWorksheets();
// Destroys the worksheets still open (their connections end; an open transaction is rolled
// back by its engine, as at any disconnection).
void DestroyWorksheets();
