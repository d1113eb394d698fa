// The registry of drivers; see DriverRegistry.h. ConnectAlias (Driver.h) and
// BuildSampleDatabase (SampleDatabase.h) are answered from it.
#include "data/DriverRegistry.h"

#include "data/Exceptions.h"
#include "data/SampleDatabase.h"

#include <QHash>

namespace data {
namespace {

struct Registry {
  QHash<QString, ConnectFunction> drivers;  // by upper-case driver name
  SampleBuilder sampleBuilder;              // empty until a driver offers one
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterDriver(const QString& name, ConnectFunction connect) {
  TheRegistry().drivers.insert(name.toUpper(), std::move(connect));
}

void RegisterSampleBuilder(SampleBuilder build) {
  TheRegistry().sampleBuilder = std::move(build);
}

std::unique_ptr<Connection> ConnectAlias(const Alias& alias, const LoginPrompt& prompt) {
  const Registry& registry = TheRegistry();
  const auto driver = registry.drivers.constFind(alias.Driver.toUpper());
  if (driver == registry.drivers.constEnd())
    throw EDatabaseError(
        QString("Unknown driver '%1' for alias '%2'").arg(alias.Driver, alias.Name));
  return (*driver)(alias, prompt);
}

// Without a builder the program's main forgot RegisterDrivers: a fault of ours, said plainly.
void BuildSampleDatabase(const QString& path) {
  const SampleBuilder& build = TheRegistry().sampleBuilder;
  if (!build)
    throw EDatabaseError("Internal error: no driver is registered to build the sample database");
  build(path);
}

}  // namespace data
