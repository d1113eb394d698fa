// The statement boxes' texts kept between runs: one small file in the user's data folder,
// replaced whole on every save (a crash or a full disk never leaves half a file). Each text is
// stored as UTF-8 behind its length in bytes, so any character, a zero character and lines of
// any length come back exactly:
//
//   Brodex SQL statement boxes 1\n
//   result <bytes>\n<text>\n
//   update <bytes>\n<text>\n
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace data {

struct KeptStatements {
  QString Result;  // the result-set box
  QString Update;  // the update box

  bool operator==(const KeptStatements&) const = default;
};

class StatementBoxFile {
 public:
  explicit StatementBoxFile(QString path) : path_(std::move(path)) {}
  // "statement-boxes" in the user's data folder.
  static QString DefaultPath();
  // The file of the n-th copy of the program running at once: the first keeps DefaultPath,
  // the others "statement-boxes-2", "-3" and so on, so two copies never overwrite each other.
  static QString SlotPath(int slot);

  const QString& Path() const { return path_; }
  // The kept texts; nullopt when nothing is kept or the file is not one of ours.
  std::optional<KeptStatements> Load() const;
  // Writes the texts, each with its string literals masked when it sets a password.
  // Raises EFCreateError "Cannot create file %s"; an existing file is then left as it was.
  void Save(const KeptStatements& texts) const;

  static QByteArray Format(const KeptStatements& texts);
  static std::optional<KeptStatements> Parse(QByteArrayView bytes);

 private:
  QString path_;
};

}  // namespace data
