// Program entry: until the windows exist, a plain list of the engine's aliases.
#include "data/Session.h"

#include <QApplication>
#include <QListWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList names;
  data::Session::Default().GetAliasNames(names);
  QListWidget list;
  list.addItems(names);
  list.show();
  return app.exec();
}
