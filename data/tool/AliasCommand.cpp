#include "AliasCommand.h"

#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/FileName.h"
#include "data/Session.h"

#include <QHash>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace data::tool {

const char* const kUsageText =
    "Usage: brodex-alias COMMAND\n"
    "Edits the alias registry of the Brodex SQL query tool.\n"
    "\n"
    "Commands:\n"
    "  list                                   list the aliases and their parameters\n"
    "  add NAME --driver sqlite --path FILE   add a SQLite alias (FILE must exist)\n"
    "  add NAME --driver postgresql --host H --port P --database D --user U [--sslmode M]\n"
    "                                         add a PostgreSQL alias (sslmode: prefer)\n"
    "  remove NAME                            remove an alias\n"
    "  test NAME                              connect and print the number of tables\n"
    "\n"
    "No password is taken on the command line or stored: the server's own means\n"
    "(~/.pgpass, PGPASSFILE, peer authentication) apply, and `test` asks on the terminal.\n";

namespace {

class UsageError {
 public:
  explicit UsageError(QString message) : message(std::move(message)) {}
  QString message;
};

// "--key value" pairs after the alias name.
QHash<QString, QString> Options(const QStringList& args, const QStringList& allowed) {
  QHash<QString, QString> options;
  for (int i = 0; i < args.size(); i += 2) {
    const QString key = args[i];
    if (!key.startsWith("--") || !allowed.contains(key.mid(2)))
      throw UsageError(QString("unknown option '%1'").arg(key));
    if (i + 1 >= args.size()) throw UsageError(QString("option '%1' needs a value").arg(key));
    options.insert(key.mid(2), args[i + 1]);
  }
  return options;
}

QString Required(const QHash<QString, QString>& options, const QString& key) {
  if (!options.contains(key)) throw UsageError(QString("missing option --%1").arg(key));
  return options.value(key);
}

Alias AliasFromOptions(const QString& name, const QStringList& rest) {
  const auto options = Options(rest, {"driver", "path", "host", "port", "database", "user", "sslmode"});
  Alias alias;
  alias.Name = name;
  alias.Driver = Required(options, "driver").toUpper();
  if (alias.Driver == "SQLITE") {
    for (const char* key : {"host", "port", "database", "user", "sslmode"})
      if (options.contains(key)) throw UsageError(QString("--%1 is not an option of sqlite").arg(key));
    // Stored absolute: the program does not run from the folder the tool ran in.
    alias.Path = AbsoluteFileName(Required(options, "path"));
  } else if (alias.Driver == "POSTGRESQL") {
    if (options.contains("path")) throw UsageError("--path is not an option of postgresql");
    alias.Host = Required(options, "host");
    bool ok = false;
    alias.Port = Required(options, "port").toInt(&ok);
    if (!ok || alias.Port < 1 || alias.Port > 65535) throw UsageError("--port takes a number from 1 to 65535");
    alias.Database = Required(options, "database");
    alias.User = Required(options, "user");
    alias.SSLMode = options.value("sslmode", "prefer");
    const QStringList modes = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
    if (!modes.contains(alias.SSLMode))
      throw UsageError("--sslmode takes one of " + modes.join(", "));
  } else {
    throw UsageError("--driver takes sqlite or postgresql");
  }
  return alias;
}

// Asks on the terminal with echo off; without a terminal there is nobody to ask.
bool TerminalLogin(const QString& alias, QString& user, QString& password) {
  if (!::isatty(STDIN_FILENO)) return false;
  std::fprintf(stderr, "Password for %s@%s: ", user.toLocal8Bit().constData(),
               alias.toLocal8Bit().constData());
  termios saved{};
  ::tcgetattr(STDIN_FILENO, &saved);
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  char buffer[1024];
  const bool read = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::fprintf(stderr, "\n");
  if (!read) return false;
  password = QString::fromLocal8Bit(buffer).chopped(QByteArrayView(buffer).endsWith('\n') ? 1 : 0);
  return true;
}

int List(QTextStream& out) {
  for (const Alias& alias : Session::Default().Aliases().Load()) {
    if (alias.Driver == "SQLITE")
      out << alias.Name << "\tSQLITE\t" << alias.Path << "\n";
    else
      out << alias.Name << "\t" << alias.Driver << "\t" << alias.User << "@" << alias.Host << ":"
          << alias.Port << "/" << alias.Database << " sslmode=" << alias.SSLMode << "\n";
  }
  return kOk;
}

int Test(const QString& name, QTextStream& out) {
  Session& session = Session::Default();
  session.SetLoginPrompt(TerminalLogin);
  QStringList tables;
  session.GetTableNames(name, "*.*", true, false, tables);
  out << name << ": connected, " << tables.size() << (tables.size() == 1 ? " table" : " tables") << "\n";
  session.CloseDatabases();
  return kOk;
}

int Run(const QStringList& args, QTextStream& out) {
  const QString command = args.value(0);
  if (command == "list" && args.size() == 1) return List(out);
  if (command == "add" && args.size() >= 2) {
    const Alias alias = AliasFromOptions(args[1], args.mid(2));
    // The engine never creates a database file, so an alias to a missing one is a mistake.
    if (alias.Driver == "SQLITE" && !IsRegularFile(alias.Path))
      throw Exception(QString("File %1 does not exist").arg(alias.Path));
    Session::Default().Aliases().Add(alias);
    out << "Alias '" << args[1] << "' added.\n";
    return kOk;
  }
  if (command == "remove" && args.size() == 2) {
    Session::Default().Aliases().Remove(args[1]);
    out << "Alias '" << args[1] << "' removed.\n";
    return kOk;
  }
  if (command == "test" && args.size() == 2) return Test(args[1], out);
  if (command == "help" || command == "--help" || command == "-h") {
    out << kUsageText;
    return kOk;
  }
  throw UsageError(args.isEmpty() ? QString("no command given")
                                  : QString("wrong use of '%1'").arg(command));
}

}  // namespace

int RunAliasCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  try {
    return Run(arguments, out);
  } catch (const UsageError& usage) {
    err << "brodex-alias: " << usage.message << "\n\n" << kUsageText;
    return kWrongUse;
  } catch (const Exception& failure) {
    err << "brodex-alias: " << failure.Message << "\n";
    return kFailure;
  }
}

}  // namespace data::tool
