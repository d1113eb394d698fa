#include "data/UserDataFolder.h"

#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/Session.h"

#include <QDir>
#include <QFileInfo>

namespace data {

// The sample database already lives in the user's data folder and follows every override of
// it, so the rest of the user's data goes beside it.
QString UserDataFolder() {
  const QString folder =
      QFileInfo(Session::Default().Aliases().SampleDatabasePath()).absolutePath();
  if (!QDir().mkpath(folder))
    throw EFCreateError(QStringLiteral("Cannot create file %1").arg(folder));
  return folder;
}

}  // namespace data
