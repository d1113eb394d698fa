// Entry of a test binary that reaches no engine.
#include "support/TestMain.h"

int main(int argc, char** argv) { return RunAllTests(argc, argv); }
