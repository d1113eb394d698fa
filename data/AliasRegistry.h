// The engine's alias registry: an INI file with one section per alias. Read afresh on every
// use, so edits made by brodex-alias while the program runs are seen. Changed under an
// exclusive lock (read, modify and write inside it), so concurrent edits never lose one
// another; written atomically with mode 0600. Names and paths are kept as the file system's
// bytes (data/FileName.h). A file with a line it cannot read is reported (naming the line) and
// never rewritten, so no alias in it is lost. Never holds a password.
#pragma once

#include "data/Alias.h"
#include "data/FileLock.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

class AliasRegistry {
 public:
  // `path` is the INI file; `sampleDatabase` is where the first use puts the sample database.
  AliasRegistry(QString path, QString sampleDatabase);

  // The registry file of this user: aliases.ini in the XDG config folder, or in the folder
  // BRODEX_CONFIG_DIR names.
  static QString DefaultPath();
  // Where the first use of the registry file at `path` builds the sample database: the XDG
  // data folder for the user's own file; beside the file for one put anywhere else (by
  // BRODEX_CONFIG_DIR, or by the program as tests do), so one folder holds both.
  static QString SampleDatabaseFor(const QString& path);

  const QString& Path() const { return path_; }

  // Every alias, in file order. On first use (no file) creates the file with the alias
  // `Sample` and builds the sample database. Raises EDatabaseError.
  QList<Alias> Load();
  QStringList Names();
  // Case-insensitive; raises EDatabaseError "Unknown alias '%s'".
  Alias Find(const QString& name);
  // Raises when the name is taken or not valid, or a value cannot be stored.
  void Add(const Alias& alias);
  // Raises when there is no such alias.
  void Remove(const QString& name);

  // The file's text for these aliases (exposed for tests of the format).
  static QByteArray Format(const QList<Alias>& aliases);
  // Raises EDatabaseError naming `fileName` and the line of the first line it cannot read.
  static QList<Alias> Parse(const QByteArray& text, const QString& fileName);

 private:
  QList<Alias> LoadLocked();  // REQUIRES: the lock is held
  QList<Alias> Read();
  FileLock Lock();
  void CreateWithSample();
  void Save(const QList<Alias>& aliases);

  QString path_;
  QString sampleDatabase_;
};

// Reads a statement time-out in whole seconds (0: none); false when the text is not one.
bool ParseStatementTimeout(const QString& text, int* seconds);
// Reads a per-host connect time-out in whole seconds, 1 to 3600; false when the text is not one.
bool ParseConnectTimeout(const QString& text, int* seconds);

}  // namespace data
