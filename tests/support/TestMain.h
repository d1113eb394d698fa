// The run every test binary shares: one QApplication for the whole run, then every test.
// A binary's main (test_main.cpp, or test_main_drivers.cpp for binaries that connect) calls it.
#pragma once

int RunAllTests(int argc, char** argv);
