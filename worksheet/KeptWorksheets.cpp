// The file is JSON: {"format": "Brodex SQL worksheets 1", "worksheets": [{...}, ...]}.
#include "worksheet/KeptWorksheets.h"

#include "data/Exceptions.h"
#include "userfiles/PasswordStatement.h"
#include "userfiles/UserDataFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace {

// Load treats a file whose "format" differs from this as not one of ours and returns nothing.
const QString kFormat = QStringLiteral("Brodex SQL worksheets 1");

// Only the text is altered on the way out; FromJson reads it back as stored, so a kept text can
// differ from the one that was put.
QJsonObject ToJson(const KeptWorksheet& worksheet) {
  return {{"id", worksheet.Id},
          {"alias", worksheet.Alias},
          {"file", worksheet.FileName},
          {"text", data::KeepableStatementText(worksheet.Text)},
          {"modified", worksheet.Modified}};
}

// A missing key reads as an empty string or false; an entry left without an Id is dropped by Load.
KeptWorksheet FromJson(const QJsonObject& object) {
  return {object["id"].toString(), object["alias"].toString(), object["file"].toString(),
          object["text"].toString(), object["modified"].toBool()};
}

}  // namespace

QString KeptWorksheetsFile::DefaultPath() {
  return data::UserDataFolder() + QStringLiteral("/worksheets");
}

QList<KeptWorksheet> KeptWorksheetsFile::Load() const {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Content that does not parse, or is not an object, yields an empty object, which then fails the
  // format check.
  const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  if (root["format"].toString() != kFormat) return {};
  QList<KeptWorksheet> kept;
  for (const QJsonValue& entry : root["worksheets"].toArray()) {
    const KeptWorksheet worksheet = FromJson(entry.toObject());
    if (!worksheet.Id.isEmpty()) kept << worksheet;
  }
  return kept;
}

// Reloading first keeps the entries other windows wrote; an entry with the same Id is replaced in
// place, so the order stays that of first put.
void KeptWorksheetsFile::Put(const KeptWorksheet& worksheet) const {
  QList<KeptWorksheet> kept = Load();
  const auto same = std::find_if(kept.begin(), kept.end(),
                                 [&](const KeptWorksheet& k) { return k.Id == worksheet.Id; });
  if (same != kept.end())
    *same = worksheet;
  else
    kept << worksheet;
  Save(kept);
}

void KeptWorksheetsFile::Remove(const QString& id) const {
  QList<KeptWorksheet> kept = Load();
  // removeIf returns how many entries it removed; when none matched, the file is not rewritten.
  if (kept.removeIf([&](const KeptWorksheet& k) { return k.Id == id; }) > 0) Save(kept);
}

void KeptWorksheetsFile::Save(const QList<KeptWorksheet>& worksheets) const {
  QJsonArray entries;
  for (const KeptWorksheet& worksheet : worksheets) entries << ToJson(worksheet);
  const QJsonObject root{{"format", kFormat}, {"worksheets", entries}};
  // QSaveFile writes to a temporary file and moves it over path_ only on commit, so a failed open,
  // write or commit leaves the old file whole and raises EFCreateError.
  QSaveFile file(path_);
  // The texts are the user's own: the data folder is the user's alone (0700).
  if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson(QJsonDocument::Compact)) < 0 || !file.commit())
    throw data::EFCreateError(QString("Cannot create file %1").arg(path_));
}
