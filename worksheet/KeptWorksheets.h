// The worksheets open when the program last ended, whichever way it ended: each worksheet's
// alias, file and text (unsaved changes included) in one small file in the user's data folder,
// "worksheets", replaced whole on every save (a crash or a full disk never leaves half a file).
// A worksheet puts its entry shortly after each change and takes it out when the user closes
// it; what is left at the next start opens again. Saving reads the file first and keeps the
// entries of other worksheets, so worksheets of several windows never drop each other's.
// A text that sets a password is kept with its string literals masked, as the statement
// boxes' texts are.
#pragma once

#include <QList>
#include <QString>

struct KeptWorksheet {
  QString Id;        // the worksheet's own, for as long as it is open
  QString Alias;
  QString FileName;  // empty: no file
  QString Text;
  bool Modified = false;  // the text differs from the file's (or there is no file)

  bool operator==(const KeptWorksheet&) const = default;
};

class KeptWorksheetsFile {
 public:
  explicit KeptWorksheetsFile(QString path) : path_(std::move(path)) {}
  // "worksheets" in the user's data folder.
  static QString DefaultPath();

  // The kept entries, in the order they were first put; none when the file is missing or not
  // one of ours.
  QList<KeptWorksheet> Load() const;
  // Adds the entry, or replaces the one with its Id. Raises EFCreateError.
  void Put(const KeptWorksheet& worksheet) const;
  // Takes out the entry with this Id, if there is one. Raises EFCreateError.
  void Remove(const QString& id) const;

 private:
  void Save(const QList<KeptWorksheet>& worksheets) const;
  QString path_;
};
