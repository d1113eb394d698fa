// The engines the core can reach, known by the driver name an alias gives (Alias::Driver), and
// the one engine that builds the sample database. The core names no engine's code: each
// program fills this registry in its main with data::RegisterDrivers() (data/drivers/), so
// linking an engine is the program's choice, not the core's.
//
// Thread rules: registration happens once, in main, before any thread of the program starts;
// afterwards the registry is only read (ConnectAlias, BuildSampleDatabase), from any thread.
// So it takes no lock.
#pragma once

#include "data/Driver.h"

#include <QString>
#include <functional>
#include <memory>

namespace data {

// Opens a connection for an alias whose Driver entry names the driver.
using ConnectFunction =
    std::function<std::unique_ptr<Connection>(const Alias& alias, const LoginPrompt& prompt)>;
// Builds the sample database's file at `path` (data/SampleDatabase.h).
using SampleBuilder = std::function<void(const QString& path)>;

// REQUIRES: no other thread of the program has started yet.
// `name` is matched without regard to case; registering a name again replaces its driver.
void RegisterDriver(const QString& name, ConnectFunction connect);
// REQUIRES: as RegisterDriver.
void RegisterSampleBuilder(SampleBuilder build);

}  // namespace data
