#include "data/UserDataFolder.h"

#include "data/AliasRegistry.h"
#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/Session.h"

#include <QDir>
#include <QFileInfo>

namespace data {

// The sample database already lives in the user's data folder and follows every override of
// it, so the rest of the user's data goes beside it.
QString UserDataFolder() {
  const QString folder =
      QFileInfo(AliasRegistry::SampleDatabaseFor(Session::Default().Aliases().Path()))
          .absolutePath();
  if (!QDir().mkpath(folder))
    throw EFCreateError(CannotCreateFile(folder));
  return folder;
}

}  // namespace data
