// SIGTERM (log-out, shutdown, kill) and SIGHUP (the terminal that started the program closed)
// end the program the way the application's own quit does, so what it keeps on the way out
// (the statement boxes) is saved instead of lost with the process.
#pragma once

// Call once, after the application object exists.
void EndProgramOnSignals();
