/*
 * Parses the brodex-alias command line and carries out list, add, remove, test or help against the
 * default session's alias registry. RunAliasCommand hands the arguments to Run, which picks the
 * command by its first word and exact argument count. For add, AliasFromOptions reads the "--key
 * value" pairs and checks each one against the chosen driver, throwing UsageError at the first
 * wrong one. A UsageError prints its message and the usage text and exits with kWrongUse, while an
 * engine Exception prints only its message and exits with kFailure. Test installs a terminal
 * password prompt on the session before it connects.
 */
#include "AliasCommand.h"

#include "data/AliasPorts.h"
#include "data/AliasRegistry.h"
#include "data/Exceptions.h"
#include "data/FileName.h"
#include "data/Session.h"
#include "data/sqlite/NewSqliteDatabase.h"

#include <QHash>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace data::tool {

// Printed for help, and again after the message of every usage error.
const char* const kUsageText =
    "Usage: brodex-alias COMMAND\n"
    "Edits the alias registry of the Brodex SQL query tool.\n"
    "\n"
    "Commands:\n"
    "  list                                   list the aliases and their parameters\n"
    "  add NAME --driver sqlite --path FILE [--create]\n"
    "                                         add a SQLite alias (FILE must exist;\n"
    "                                         --create makes a new empty database there)\n"
    "  add NAME --driver postgresql --host H --port P --database D --user U [--sslmode M]\n"
    "      [--target-session-attrs A] [--sslrootcert FILE] [--connect-timeout SECONDS]\n"
    "                                         add a PostgreSQL alias (sslmode: prefer);\n"
    "                                         H and P may be comma lists (one port, or one\n"
    "                                         per host); A: read-write, read-only, primary,\n"
    "                                         standby, prefer-standby or any; a host that\n"
    "                                         does not answer within the connect time-out\n"
    "                                         (default 10) is left for the next one\n"
    "  add NAME --driver mariadb --host H --port P --database D --user U [--ssl-mode M]\n"
    "      [--sslrootcert FILE] [--connect-timeout SECONDS]\n"
    "                                         add a MariaDB or MySQL alias (ssl-mode:\n"
    "                                         disabled, preferred (default), required,\n"
    "                                         verify-ca or verify-full)\n"
    "  add ... --statement-timeout SECONDS    any driver: a statement running longer is\n"
    "                                         ended with an error (default 0: no limit)\n"
    "  remove NAME                            remove an alias\n"
    "  test NAME                              connect and print the number of tables\n"
    "\n"
    "No password is taken on the command line or stored: the server's own means\n"
    "(~/.pgpass, PGPASSFILE, peer authentication) apply, and `test` asks on the terminal.\n"
    "No MariaDB option file (~/.my.cnf) is read.\n";

namespace {

// Deliberately not derived from data::Exception, so RunAliasCommand can tell a wrong command line
// (message plus usage, kWrongUse) from an engine failure (message only, kFailure).
class UsageError {
 public:
  explicit UsageError(QString text) : message(std::move(text)) {}
  QString message;
};

// "--key value" pairs after the alias name.
QHash<QString, QString> Options(const QStringList& args, const QStringList& allowed) {
  QHash<QString, QString> options;
  // Walks the arguments two at a time, so each key must be followed by its value. For example
  // {"--driver", "sqlite", "--path", "a.db"} gives {driver: sqlite, path: a.db}. A repeated key
  // keeps its last value because insert replaces. A value that begins with "--" is still taken as
  // a value.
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
  // Names the missing option in its "--" form, so the error reads as the user would type it.
  if (!options.contains(key)) throw UsageError(QString("missing option --%1").arg(key));
  return options.value(key);
}

// A replicated cluster: several hosts (with one port, or a port per host), which of them serves,
// and the root certificate that verifies the server.
void AddClusterOptions(Alias& alias, const QHash<QString, QString>& options) {
  // Checks the host and port already stored in the alias, so each caller sets Host and Port before
  // calling this.
  if (!PortsMatchHosts(alias)) throw UsageError("--port takes one port, or one port per host");
  if (options.contains("target-session-attrs")) {
    alias.TargetSessionAttrs = options.value("target-session-attrs");
    const QStringList targets = {"read-write", "read-only", "primary", "standby", "prefer-standby",
                                 "any"};
    if (!targets.contains(alias.TargetSessionAttrs))
      throw UsageError("--target-session-attrs takes one of " + targets.join(", "));
  }
  // ParseConnectTimeout writes straight into alias.ConnectTimeout; on text it refuses, the command
  // stops with a usage error.
  if (options.contains("connect-timeout") &&
      !ParseConnectTimeout(options.value("connect-timeout"), &alias.ConnectTimeout))
    throw UsageError("--connect-timeout takes a number of seconds from 1 to 3600");
  // Stored absolute, as a SQLite path is.
  if (options.contains("sslrootcert"))
    alias.SSLRootCert = AbsoluteFileName(options.value("sslrootcert"));
}

// One server (MariaDB has no host lists), its TLS by MariaDB's own --ssl-mode names.
void AddMariadbOptions(Alias& alias, const QHash<QString, QString>& options) {
  // MariaDB spells its TLS option --ssl-mode, so the PostgreSQL spelling --sslmode is refused here
  // rather than silently ignored.
  for (const char* key : {"path", "sslmode", "target-session-attrs"})
    if (options.contains(key)) throw UsageError(QString("--%1 is not an option of mariadb").arg(key));
  alias.Host = Required(options, "host");
  if (alias.Host.contains(',')) throw UsageError("--host takes one host for mariadb");
  bool ok = false;
  // A comma list such as "3306,3307" fails toInt, so ok is false and the port error is thrown,
  // keeping MariaDB to one port.
  alias.Port = Required(options, "port").toInt(&ok);
  if (!ok || alias.Port < 1 || alias.Port > 65535)
    throw UsageError("--port takes one number from 1 to 65535");
  alias.Database = Required(options, "database");
  alias.User = Required(options, "user");
  alias.SSLMode = options.value("ssl-mode", "preferred");
  const QStringList modes = {"disabled", "preferred", "required", "verify-ca", "verify-full"};
  if (!modes.contains(alias.SSLMode))
    throw UsageError("--ssl-mode takes one of " + modes.join(", "));
  // Both verify-ca and verify-full check the server against a root certificate, so without
  // --sslrootcert they could never succeed.
  if (alias.SSLMode.startsWith("verify-") && !options.contains("sslrootcert"))
    throw UsageError("--ssl-mode " + alias.SSLMode + " needs --sslrootcert");
  // target-session-attrs was refused above, so this call adds only the connect time-out and the
  // root certificate to a MariaDB alias.
  AddClusterOptions(alias, options);
}

Alias AliasFromOptions(const QString& name, const QStringList& rest) {
  const auto options = Options(rest, {"driver", "path", "host", "port", "database", "user", "sslmode",
                                      "target-session-attrs", "sslrootcert", "connect-timeout",
                                      "statement-timeout", "ssl-mode"});
  Alias alias;
  alias.Name = name;
  // Upper-casing accepts "sqlite" or "SQLite" alike; the alias stores the upper-case form, which
  // List and Run compare against.
  alias.Driver = Required(options, "driver").toUpper();
  if (alias.Driver == "SQLITE") {
    // A SQLite alias is just a file, so every network or TLS option is a usage error rather than a
    // setting that would be ignored.
    for (const char* key : {"host", "port", "database", "user", "sslmode", "target-session-attrs",
                            "sslrootcert", "connect-timeout", "ssl-mode"})
      if (options.contains(key)) throw UsageError(QString("--%1 is not an option of sqlite").arg(key));
    // Stored absolute: the program does not run from the folder the tool ran in.
    alias.Path = AbsoluteFileName(Required(options, "path"));
  } else if (alias.Driver == "POSTGRESQL") {
    if (options.contains("path")) throw UsageError("--path is not an option of postgresql");
    // Points the user to the PostgreSQL spelling instead of reporting a plain unknown option.
    if (options.contains("ssl-mode")) throw UsageError("--ssl-mode is an option of mariadb: use --sslmode");
    alias.Host = Required(options, "host");
    // The port text may be a comma list; SetAliasPorts stores it and reports whether it could.
    if (!SetAliasPorts(alias, Required(options, "port")))
      throw UsageError("--port takes a number from 1 to 65535");
    alias.Database = Required(options, "database");
    alias.User = Required(options, "user");
    // Without --sslmode the alias gets "prefer", the default the usage text names.
    alias.SSLMode = options.value("sslmode", "prefer");
    const QStringList modes = {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
    if (!modes.contains(alias.SSLMode))
      throw UsageError("--sslmode takes one of " + modes.join(", "));
    AddClusterOptions(alias, options);
  } else if (alias.Driver == "MARIADB") {
    AddMariadbOptions(alias, options);
  } else {
    throw UsageError("--driver takes sqlite, postgresql or mariadb");
  }
  // Checked after the driver branch because every driver accepts a statement time-out; left out,
  // the Alias default stays.
  if (options.contains("statement-timeout") &&
      !ParseStatementTimeout(options.value("statement-timeout"), &alias.StatementTimeout))
    throw UsageError("--statement-timeout takes a number of seconds from 0 to 86400");
  return alias;
}

// Asks on the terminal with echo off; without a terminal there is nobody to ask.
bool TerminalLogin(const QString& alias, QString& user, QString& password) {
  // With stdin not a terminal (piped or redirected), the function returns false and no prompt is
  // shown.
  if (!::isatty(STDIN_FILENO)) return false;
  std::fprintf(stderr, "Password for %s@%s: ", user.toLocal8Bit().constData(),
               alias.toLocal8Bit().constData());
  termios saved{};
  ::tcgetattr(STDIN_FILENO, &saved);
  termios quiet = saved;
  // Clearing ECHO keeps the typed password off the screen.
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  // fgets stops after a line feed or after 1023 bytes, and always ends the buffer with a zero
  // byte.
  char buffer[1024];
  const bool read = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  // With echo off, the user's Enter did not move the cursor, so the newline is printed here.
  std::fprintf(stderr, "\n");
  if (!read) return false;
  // Drops the line feed fgets keeps: "secret\n" becomes "secret", and a line cut short without a
  // line feed is kept whole.
  password = QString::fromLocal8Bit(buffer).chopped(QByteArrayView(buffer).endsWith('\n') ? 1 : 0);
  return true;
}

int List(QTextStream& out) {
  // One tab-separated line per alias: name, driver, then either the SQLite path or the network
  // settings.
  for (const Alias& alias : Session::Default().Aliases().Load()) {
    if (alias.Driver == "SQLITE") {
      out << alias.Name << "\tSQLITE\t" << alias.Path;
      if (alias.StatementTimeout > 0) out << " statement_timeout=" << alias.StatementTimeout << "s";
      out << "\n";
      continue;
    }
    // The TLS key is printed in the driver's own spelling, ssl-mode for MariaDB and sslmode for
    // PostgreSQL, as the add command takes it.
    out << alias.Name << "\t" << alias.Driver << "\t" << alias.User << "@" << alias.Host << ":"
        << alias.PortText() << "/" << alias.Database
        << (alias.Driver == "MARIADB" ? " ssl-mode=" : " sslmode=") << alias.SSLMode;
    if (!alias.TargetSessionAttrs.isEmpty())
      out << " target_session_attrs=" << alias.TargetSessionAttrs;
    if (!alias.SSLRootCert.isEmpty()) out << " sslrootcert=" << alias.SSLRootCert;
    // The connect time-out is shown only when it differs from a default-constructed Alias, so
    // default aliases list without it.
    if (alias.ConnectTimeout != Alias().ConnectTimeout)
      out << " connect_timeout=" << alias.ConnectTimeout << "s";
    if (alias.StatementTimeout > 0) out << " statement_timeout=" << alias.StatementTimeout << "s";
    out << "\n";
  }
  return kOk;
}

int Test(const QString& name, QTextStream& out) {
  Session& session = Session::Default();
  // The prompt is set before GetTableNames, so any password the connection asks for is read from
  // the terminal.
  session.SetLoginPrompt(TerminalLogin);
  QStringList tables;
  session.GetTableNames(name, "*.*", true, false, tables);
  out << name << ": connected, " << tables.size() << (tables.size() == 1 ? " table" : " tables") << "\n";
  // The connection opened by the test is closed before returning.
  session.CloseDatabases();
  return kOk;
}

int Run(const QStringList& args, QTextStream& out) {
  const QString command = args.value(0);
  // Exact argument counts: "list extra" or "remove" with no name falls through to the usage error
  // at the end.
  if (command == "list" && args.size() == 1) return List(out);
  if (command == "add" && args.size() >= 2) {
    QStringList rest = args.mid(2);
    // --create takes no value, so it is removed from anywhere in the rest before Options reads the
    // arguments as pairs.
    const bool create = rest.removeAll("--create") > 0;
    const Alias alias = AliasFromOptions(args[1], rest);
    // Checked after AliasFromOptions, so an error in the driver's own options is reported first.
    if (create && alias.Driver != "SQLITE") throw UsageError("--create is an option of sqlite only");
    // The engine never creates a database file on its own, so an alias to a missing one is a
    // mistake unless the user asked for a new database.
    const bool missing = alias.Driver == "SQLITE" && !IsRegularFile(alias.Path);
    // A SQLite file that is not there is an error unless --create was given.
    if (missing && !create) throw Exception(QString("File %1 does not exist").arg(alias.Path));
    // The database file is created before Add, so the registry only ever sees a path that exists.
    if (missing) CreateEmptySqliteDatabase(alias.Path);
    try {
      Session::Default().Aliases().Add(alias);
    } catch (const Exception&) {
      // A refused alias (name taken, not valid) leaves no new database file behind.
      if (missing) std::remove(FileNameToBytes(alias.Path).constData());
      // Rethrown so RunAliasCommand prints the registry's message and returns kFailure.
      throw;
    }
    // The created file is reported only after the alias has been added successfully.
    if (missing) out << "Database " << alias.Path << " created.\n";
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
  // An empty argument list gets its own message; any other mismatch names the command word as
  // given.
  throw UsageError(args.isEmpty() ? QString("no command given")
                                  : QString("wrong use of '%1'").arg(command));
}

}  // namespace

// Only UsageError and data::Exception are caught; any other exception leaves this function.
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
