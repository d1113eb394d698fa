// An alias of the engine: a name and the parameters of the database it stands for.
// Never holds a password.
#pragma once

#include <QString>

namespace data {

struct Alias {
  QString Name;
  QString Driver;  // "SQLITE" or "POSTGRESQL"
  // SQLITE
  QString Path;
  // POSTGRESQL
  QString Host;
  int Port = 5432;
  QString Database;
  QString User;
  QString SSLMode = "prefer";
};

}  // namespace data
