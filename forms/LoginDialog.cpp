/*
 * Builds the login form: the alias as a fixed label, then a user name field filled with the user
 * passed in and an empty masked password field. UserName and Password read the fields after exec
 * returns. Focus goes to the first field still to be filled.
 */
#include "forms/LoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace forms {

LoginDialog::LoginDialog(const QString& alias, const QString& user, QWidget* parent)
    : QDialog(parent), edtUserName(new QLineEdit(user)), edtPassword(new QLineEdit) {
  setWindowTitle(QStringLiteral("Database Login"));
  // Typed characters are masked on screen; Password still returns the text as typed.
  edtPassword->setEchoMode(QLineEdit::Password);

  auto* fields = new QFormLayout;
  // Shown as a label, so the alias cannot be edited here.
  fields->addRow(QStringLiteral("Database:"), new QLabel(alias));
  fields->addRow(QStringLiteral("&User Name:"), edtUserName);
  fields->addRow(QStringLiteral("&Password:"), edtPassword);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(buttons);

  // A known user name leaves only the password to type.
  (user.isEmpty() ? edtUserName : edtPassword)->setFocus();
}

QString LoginDialog::UserName() const { return edtUserName->text(); }
QString LoginDialog::Password() const { return edtPassword->text(); }

}  // namespace forms
