// Shared by the benchmarks of the all-tables report: the report set to print every table of
// the "bench" alias, chosen in the windows as the user chooses them.
#pragma once

#include "app/frmMain.h"
#include "data/Session.h"
#include "structure/frmReport.h"
#include "structure/frmTables.h"

#include <QListWidget>
#include <QStringList>

namespace reportbench {

// REQUIRES: the window set exists. Returns the tables the report will print.
inline QStringList ChooseEveryTableOfTheBenchAlias() {
  QStringList tables;
  data::Session::Default().GetTableNames("bench", "*.*", false, false, tables);
  frmMain->lstAliases->addItem("bench");
  frmMain->lstAliases->setCurrentRow(0);
  frmTables->lstTables->addItems(tables);
  ReportScope = scAllTables;
  return tables;
}

}  // namespace reportbench
