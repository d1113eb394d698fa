// The user's own transaction and the server's words beside a statement. A transaction the user
// began (BEGIN typed in a statement box) is shown in the tooltips, and is never ended without
// the user's say: quitting or disconnecting first asks whether to commit or roll it back. A
// warning of the server (COMMIT with no transaction open, ...) is shown in a box after the
// statement; a notice goes on the version line, where it can be read and needs no answer.
#include "app/frmMain.h"

#include "data/Exceptions.h"
#include "data/Session.h"
#include "data/TQuery.h"
#include "forms/Dialogs.h"
#include "results/frmOutput.h"
#include "structure/ServerToolTip.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace {

const QString kTransactionOpen = QStringLiteral(
    "A transaction is open: its changes are not committed until COMMIT (ROLLBACK undoes them)");

// Answers of the question before the connection closes, in the order shown.
enum TransactionAnswer { kCommit, kRollBack, kCancel };

QString Lines(const QStringList& lines) { return lines.join('\n'); }

}  // namespace

void TfrmMain::ShowConnectionState() {
  const QString alias = qryMain->DatabaseName;
  const bool connected = btnConnect->text() == QStringLiteral("&Disconnect from database");
  const bool open = connected && data::Session::Default().InTransaction(alias);
  // The caption names only the alias; the tooltip says which server served (after a
  // fail-over another host of the alias than at connecting).
  QStringList window;
  if (connected) window << ServerToolTip(alias);
  if (open) window << kTransactionOpen;
  window.removeAll(QString());
  setToolTip(Lines(window));
  labUpdateTime->setToolTip(open ? kTransactionOpen : QString());
  if (frmOutput) frmOutput->setToolTip(open ? kTransactionOpen : QString());
}

void TfrmMain::ShowServerNotices() {
  const QList<data::ServerNotice> said =
      data::Session::Default().TakeNotices(qryMain->DatabaseName);
  QStringList warnings, notices;
  for (const data::ServerNotice& notice : said) {
    (notice.Severity == "WARNING" ? warnings : notices) << notice.Severity + ": " + notice.Text;
  }
  // The version line stays one line in its place: a long notice is cut short there and read
  // whole in the line's tooltip.
  const QString line = notices.isEmpty() ? aboutLine_ : "Version 1.10 - " + notices.join("; ");
  Label1->setText(QFontMetrics(Label1->font()).elidedText(line, Qt::ElideRight, Label1->width()));
  Label1->setToolTip(notices.isEmpty() ? QString() : Lines(notices));
  if (!warnings.isEmpty()) {
    forms::Dialogs().MessageBox(QStringLiteral("Warning"), warnings.join('\r'),
                                forms::MsgIcon::Warning);
  }
}

bool TfrmMain::EndOpenTransaction() {
  const QString alias = qryMain->DatabaseName;
  if (btnConnect->text() != QStringLiteral("&Disconnect from database") ||
      !data::Session::Default().InTransaction(alias)) {
    return true;
  }
  const int answer = forms::Dialogs().Ask(
      QStringLiteral("Open transaction"),
      QString("A transaction is open on %1: its changes are not committed.\r"
              "Commit them, or roll them back?")
          .arg(alias),
      {QStringLiteral("Commit"), QStringLiteral("Roll back"), QStringLiteral("Cancel")},
      forms::MsgIcon::Question);
  if (answer != kCommit && answer != kRollBack) return false;
  try {
    // A result still streaming inside the transaction ends first.
    qryMain->Close();
    data::TQuery end;
    end.DatabaseName = alias;
    end.SQL.Add(answer == kCommit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
    end.ExecSQL();
  } catch (const data::Exception& failure) {
    ShowConnectionState();
    forms::Dialogs().MessageBox(QStringLiteral("Error"),
                                QStringLiteral("Error executing SQL statement.\rError: ") +
                                    failure.Message,
                                forms::MsgIcon::Error);
    return false;
  }
  ShowConnectionState();
  return true;
}
