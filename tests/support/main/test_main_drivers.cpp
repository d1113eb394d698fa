// Entry of a test binary that connects: the drivers are registered as the program's own main
// registers them, before any thread starts.
#include "support/TestMain.h"
#include "data/drivers/RegisterDrivers.h"

int main(int argc, char** argv) {
  data::RegisterDrivers();
  return RunAllTests(argc, argv);
}
