// Every engine this build can reach, registered with the core (data/DriverRegistry.h): the one
// place that knows the drivers. Each program, tool, test, benchmark and fuzz main that
// connects calls RegisterDrivers once, before any thread starts.
#pragma once

namespace data {

void RegisterDrivers();

}  // namespace data
