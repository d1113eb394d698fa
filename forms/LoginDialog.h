// "Database Login": asks for the user name and the password of an alias whose server wants
// one. The password field is masked; the password lives only in memory.
#pragma once

#include <QDialog>

class QLineEdit;

namespace forms {

class LoginDialog : public QDialog {
  Q_OBJECT

 public:
  LoginDialog(const QString& alias, const QString& user, QWidget* parent = nullptr);

  QString UserName() const;
  QString Password() const;

  QLineEdit* edtUserName;
  QLineEdit* edtPassword;
};

}  // namespace forms
