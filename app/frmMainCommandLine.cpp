// What the command line asks of the main window at start: an alias to connect to and a SQL
// text file to load. Both go the way a user's own action goes, so their failures show in
// the same boxes.
#include "app/frmMain.h"
#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "forms/TListBox.h"

#include <QListWidget>
#include <QPlainTextEdit>

void TfrmMain::ConnectAtStart(const QString& alias) {
  auto* aliases = lstAliases;
  const QList<QListWidgetItem*> found = aliases->findItems(alias, Qt::MatchFixedString);
  if (found.isEmpty()) throw data::EDatabaseError(data::UnknownAlias(alias));
  aliases->SetItemIndex(aliases->row(found.constFirst()));
  lstAliasesKeyPress(QChar(13));
}

void TfrmMain::LoadResultSQLFrom(const QString& fileName) {
  // The load dialog offers this file next time, as after choosing it there.
  dlgLoad.FileName = fileName;
  LoadMemoFrom(memResultSQL, fileName);
}
