#include "userfiles/UserDataFolder.h"

#include "data/AliasRegistry.h"
#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/FileName.h"
#include "data/Session.h"

#include <QFileInfo>

namespace data {

// The sample database already lives in the user's data folder and follows every override of
// it, so the rest of the user's data goes beside it.
QString UserDataFolder() {
  const QString folder =
      QFileInfo(AliasRegistry::SampleDatabaseFor(Session::Default().Aliases().Path()))
          .absolutePath();
  // Made as the alias tool makes it (0700): the statements kept there are the user's alone.
  if (!MakeFolders(FileNameToBytes(folder)))
    throw EFCreateError(CannotCreateFile(folder));
  return folder;
}

}  // namespace data
