#include "data/AliasRegistry.h"

#include "data/AliasPorts.h"
#include "data/ErrorTexts.h"
#include "data/Exceptions.h"
#include "data/FileLock.h"
#include "data/FileName.h"
#include "data/SampleDatabase.h"

#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {
namespace {

QString XdgRegistryPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/brodex-sql/aliases.ini";
}

QString LineError(const QString& fileName, int line, const QString& what) {
  return QString("Error in alias file %1, line %2: %3").arg(fileName).arg(line).arg(what);
}

bool ValidValue(const QString& value) {
  return !value.contains('\n') && !value.contains('\r') && value.trimmed() == value;
}

// The name as QString::compare(..., Qt::CaseInsensitive) sees it: each code point folded on
// its own (QString::toCaseFolded may turn one into several, e.g. "ß" into "ss").
QString FoldedName(const QString& name) {
  QList<uint> points = name.toUcs4();
  for (uint& point : points) point = QChar::toCaseFolded(static_cast<char32_t>(point));
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

// Adds `value`; false when it was there already.
bool Insert(QSet<QString>& set, const QString& value) {
  const qsizetype before = set.size();
  set.insert(value);
  return set.size() != before;
}

bool ValidName(const QString& name) {
  return !name.isEmpty() && ValidValue(name) && !name.contains('[') && !name.contains(']');
}

}  // namespace

bool ParseStatementTimeout(const QString& text, int* seconds) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // A day at most: libpq takes milliseconds in a 32-bit setting.
  if (!ok || value < 0 || value > 86400) return false;
  *seconds = value;
  return true;
}

bool ParseConnectTimeout(const QString& text, int* seconds) {
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!ok || value < 1 || value > 3600) return false;
  *seconds = value;
  return true;
}

namespace {

// Stores one key of a section; false when the value is not acceptable.
bool SetKey(Alias& alias, const QString& key, const QString& value, QString* problem) {
  const QString k = key.toLower();
  if (k == "driver") {
    alias.Driver = value.toUpper();
    if (alias.Driver != "SQLITE" && alias.Driver != "POSTGRESQL" && alias.Driver != "MARIADB") {
      *problem = QString("unknown driver '%1'").arg(value);
      return false;
    }
  } else if (k == "path") {
    alias.Path = value;
  } else if (k == "host") {
    alias.Host = value;
  } else if (k == "port") {
    if (!SetAliasPorts(alias, value)) {
      *problem = QString("port '%1' is not a number from 1 to 65535").arg(value);
      return false;
    }
  } else if (k == "database") {
    alias.Database = value;
  } else if (k == "user") {
    alias.User = value;
  } else if (k == "sslmode") {
    alias.SSLMode = value;
  } else if (k == "targetsessionattrs") {
    alias.TargetSessionAttrs = value;
  } else if (k == "sslrootcert") {
    alias.SSLRootCert = value;
  } else if (k == "connecttimeout") {
    if (!ParseConnectTimeout(value, &alias.ConnectTimeout)) {
      *problem = QString("connect time-out '%1' is not a number of seconds from 1 to 3600").arg(value);
      return false;
    }
  } else if (k == "statementtimeout") {
    if (!ParseStatementTimeout(value, &alias.StatementTimeout)) {
      *problem = QString("statement time-out '%1' is not a number of seconds").arg(value);
      return false;
    }
  }
  // Other keys (a password among them) are not read: the engine never takes a password from
  // a file of its own.
  return true;
}

QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

bool Exists(const QString& path) {
  struct stat info {};
  return ::stat(FileNameToBytes(path).constData(), &info) == 0;
}

// Only a regular file is read: a FIFO would block the open (and every read after it) until
// some other program writes, and a device or socket is no alias file either. O_NONBLOCK
// keeps the open itself from waiting; it changes nothing for a regular file.
bool ReadAll(const QString& path, QByteArray* contents) {
  const int fd = ::open(FileNameToBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  char buffer[65536];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    contents->append(buffer, n);
  }
  ::close(fd);
  return n == 0;
}

void WriteAll(int fd, const QByteArray& bytes, const QString& path) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EFCreateError(CannotCreateFile(path));
    done += n;
  }
}

}  // namespace

AliasRegistry::AliasRegistry(QString path, QString sampleDatabase)
    : path_(std::move(path)), sampleDatabase_(std::move(sampleDatabase)) {}

QString AliasRegistry::DefaultPath() {
  const QString dir = qEnvironmentVariable("BRODEX_CONFIG_DIR");
  return dir.isEmpty() ? XdgRegistryPath() : dir + "/aliases.ini";
}

QString AliasRegistry::SampleDatabaseFor(const QString& path) {
  if (path == XdgRegistryPath())
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           "/brodex-sql/sample.sqlite";
  return QFileInfo(path).absolutePath() + "/sample.sqlite";
}

// Reading needs no lock (the file is only ever replaced whole); creating it does, so that two
// first starts at once build the sample and write the file once.
QList<Alias> AliasRegistry::Load() {
  if (Exists(path_)) return Read();
  const FileLock lock = Lock();
  return LoadLocked();
}

QList<Alias> AliasRegistry::LoadLocked() {
  if (!Exists(path_)) CreateWithSample();
  return Read();
}

QList<Alias> AliasRegistry::Read() {
  QByteArray contents;
  if (!ReadAll(path_, &contents)) throw EFOpenError(CannotOpenFile(path_));
  return Parse(contents, path_);
}

// The lock file sits beside the registry: the registry itself is replaced on every save, so a
// lock on it would be a lock on a file that is about to be gone.
FileLock AliasRegistry::Lock() {
  if (!MakeFolders(FileNameToBytes(FolderOf(path_))))
    throw EFCreateError(CannotCreateFile(path_));
  return FileLock(FileNameToBytes(path_ + ".lock"));
}

QStringList AliasRegistry::Names() {
  QStringList names;
  for (const Alias& alias : Load()) names << alias.Name;
  return names;
}

Alias AliasRegistry::Find(const QString& name) {
  for (const Alias& alias : Load())
    if (alias.Name.compare(name, Qt::CaseInsensitive) == 0) return alias;
  throw EDatabaseError(UnknownAlias(name));
}

void AliasRegistry::Add(const Alias& alias) {
  const FileLock lock = Lock();
  QList<Alias> aliases = LoadLocked();
  if (!ValidName(alias.Name))
    throw EDatabaseError(QString("'%1' is not a valid alias name").arg(alias.Name));
  for (const QString& value : {alias.Driver, alias.Path, alias.Host, alias.Database, alias.User,
                               alias.SSLMode, alias.Ports, alias.TargetSessionAttrs,
                               alias.SSLRootCert})
    if (!ValidValue(value))
      throw EDatabaseError(QString("A value of alias '%1' holds a line break or surrounding blanks")
                               .arg(alias.Name));
  for (const Alias& existing : aliases)
    if (existing.Name.compare(alias.Name, Qt::CaseInsensitive) == 0)
      throw EDatabaseError(QString("Alias '%1' already exists").arg(alias.Name));
  aliases.append(alias);
  // Round-trip check: what we write must read back as the same alias.
  Parse(Format(aliases), path_);
  Save(aliases);
}

void AliasRegistry::Remove(const QString& name) {
  const FileLock lock = Lock();
  QList<Alias> aliases = LoadLocked();
  const qsizetype before = aliases.size();
  aliases.removeIf([&](const Alias& a) { return a.Name.compare(name, Qt::CaseInsensitive) == 0; });
  if (aliases.size() == before) throw EDatabaseError(UnknownAlias(name));
  Save(aliases);
}

QByteArray AliasRegistry::Format(const QList<Alias>& aliases) {
  QString text;
  for (const Alias& alias : aliases) {
    if (!text.isEmpty()) text += '\n';
    text += QString("[%1]\nDriver=%2\n").arg(alias.Name, alias.Driver.toUpper());
    if (alias.Driver.toUpper() == "SQLITE") {
      text += QString("Path=%1\n").arg(alias.Path);
    } else {
      text += QString("Host=%1\nPort=%2\nDatabase=%3\nUser=%4\nSSLMode=%5\n")
                  .arg(alias.Host)
                  .arg(alias.PortText())
                  .arg(alias.Database, alias.User, alias.SSLMode);
      if (!alias.TargetSessionAttrs.isEmpty())
        text += QString("TargetSessionAttrs=%1\n").arg(alias.TargetSessionAttrs);
      if (!alias.SSLRootCert.isEmpty()) text += QString("SSLRootCert=%1\n").arg(alias.SSLRootCert);
      if (alias.ConnectTimeout != Alias().ConnectTimeout)
        text += QString("ConnectTimeout=%1\n").arg(alias.ConnectTimeout);
    }
    if (alias.StatementTimeout > 0)
      text += QString("StatementTimeout=%1\n").arg(alias.StatementTimeout);
  }
  return FileNameToBytes(text);
}

QList<Alias> AliasRegistry::Parse(const QByteArray& text, const QString& fileName) {
  QList<Alias> aliases;
  QList<int> sectionLines;  // where each alias's [name] stands
  QSet<QString> foldedNames;  // the names so far, case-folded: each new one is looked up once
  const auto requireDriver = [&] {
    if (!aliases.isEmpty() && aliases.last().Driver.isEmpty())
      throw EDatabaseError(LineError(fileName, sectionLines.last(),
                                     QString("alias '%1' has no Driver").arg(aliases.last().Name)));
  };
  const QStringList lines = FileNameFromBytes(text).split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    const int number = i + 1;
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
    if (line.startsWith('[')) {
      const QString name = line.mid(1, line.size() - 2).trimmed();
      if (!line.endsWith(']') || !ValidName(name))
        throw EDatabaseError(LineError(fileName, number, "a section name must read [name]"));
      if (!Insert(foldedNames, FoldedName(name)))
        throw EDatabaseError(LineError(fileName, number, QString("alias '%1' appears twice").arg(name)));
      requireDriver();
      Alias alias;
      alias.Name = name;
      aliases.append(alias);
      sectionLines.append(number);
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0)
      throw EDatabaseError(LineError(fileName, number, "expected Key=Value"));
    if (aliases.isEmpty())
      throw EDatabaseError(LineError(fileName, number, "a key before the first [alias]"));
    QString problem;
    if (!SetKey(aliases.last(), line.left(equals).trimmed(), line.mid(equals + 1).trimmed(), &problem))
      throw EDatabaseError(LineError(fileName, number, problem));
  }
  // A section without a driver would read but could never be written back.
  requireDriver();
  return aliases;
}

void AliasRegistry::CreateWithSample() {
  BuildSampleDatabase(sampleDatabase_);
  Alias sample;
  sample.Name = "Sample";
  sample.Driver = "SQLITE";
  sample.Path = sampleDatabase_;
  Save({sample});
}

// Written to a private temporary file in the same folder and renamed over the old one, so a
// crash or a full disk never leaves a half-written registry.
void AliasRegistry::Save(const QList<Alias>& aliases) {
  const QString dir = FolderOf(path_);
  if (!MakeFolders(FileNameToBytes(dir))) throw EFCreateError(CannotCreateFile(path_));
  QByteArray tmpl = FileNameToBytes(dir + "/.aliases.ini.XXXXXX");
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw EFCreateError(CannotCreateFile(path_));
  try {
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    WriteAll(fd, Format(aliases), path_);
    if (::fsync(fd) != 0) throw EFCreateError(CannotCreateFile(path_));
  } catch (...) {
    ::close(fd);
    ::unlink(tmpl.constData());
    throw;
  }
  ::close(fd);
  if (::rename(tmpl.constData(), FileNameToBytes(path_).constData()) != 0) {
    ::unlink(tmpl.constData());
    throw EFCreateError(CannotCreateFile(path_));
  }
}

}  // namespace data
