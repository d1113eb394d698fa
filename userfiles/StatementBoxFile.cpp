/*
 * Keeps the two statement boxes' texts in one file. Format writes a header and then a "result" and
 * an "update" record, each a name, a byte count and the UTF-8 text; Parse accepts only that exact
 * layout. Load reads the whole file through Parse, and Save masks any text that sets a password
 * before writing it all through QSaveFile.
 */
#include "userfiles/StatementBoxFile.h"

#include "data/Exceptions.h"
#include "userfiles/PasswordStatement.h"
#include "userfiles/UserDataFolder.h"

#include <QFile>
#include <QSaveFile>

namespace data {

namespace {

constexpr QByteArrayView kHeader = "Brodex SQL statement boxes 1\n";

void AppendText(QByteArray& out, QByteArrayView name, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  // The count is in UTF-8 bytes, not characters: "é" counts 2. The newline after the text is what
  // ReadText checks for.
  out.append(name).append(' ').append(QByteArray::number(bytes.size())).append('\n');
  out.append(bytes).append('\n');
}

// Reads "<name> <bytes>\n<text>\n" at `at`, moving `at` past it.
std::optional<QString> ReadText(QByteArrayView bytes, qsizetype& at, QByteArrayView name) {
  const qsizetype lineEnd = bytes.indexOf('\n', at);
  if (lineEnd < 0) return std::nullopt;
  const QByteArrayView line = bytes.sliced(at, lineEnd - at);
  // The name must be followed by a space, so "resultx 3" and a bare "result" are both rejected.
  if (!line.startsWith(name) || line.size() <= name.size() || line[name.size()] != ' ')
    return std::nullopt;
  const QByteArrayView digits = line.sliced(name.size() + 1);
  bool isNumber = false;
  const qlonglong length = digits.toLongLong(&isNumber);
  const qsizetype textStart = lineEnd + 1;
  // The length must leave room for the text and its closing newline, which also keeps the next
  // line's index inside the bytes.
  if (!isNumber || length < 0 || length > bytes.size() - textStart - 1) return std::nullopt;
  if (bytes[textStart + length] != '\n') return std::nullopt;
  at = textStart + length + 1;
  return QString::fromUtf8(bytes.sliced(textStart, length));
}

}  // namespace

QString StatementBoxFile::DefaultPath() {
  return UserDataFolder() + QStringLiteral("/statement-boxes");
}

QString StatementBoxFile::SlotPath(int slot) {
  // Slot 1 and below share DefaultPath; slot 2 gives DefaultPath followed by "-2".
  return slot <= 1 ? DefaultPath() : DefaultPath() + '-' + QString::number(slot);
}

QByteArray StatementBoxFile::Format(const KeptStatements& texts) {
  QByteArray out(kHeader.data(), kHeader.size());
  AppendText(out, "result", texts.Result);
  AppendText(out, "update", texts.Update);
  return out;
}

std::optional<KeptStatements> StatementBoxFile::Parse(QByteArrayView bytes) {
  if (!bytes.startsWith(kHeader)) return std::nullopt;
  qsizetype at = kHeader.size();
  const std::optional<QString> result = ReadText(bytes, at, "result");
  if (!result) return std::nullopt;
  const std::optional<QString> update = ReadText(bytes, at, "update");
  // Any bytes after the update record make the whole file unreadable.
  if (!update || at != bytes.size()) return std::nullopt;
  return KeptStatements{*result, *update};
}

std::optional<KeptStatements> StatementBoxFile::Load() const {
  QFile file(path_);
  // A file that is missing or cannot be opened gives nullopt, just as a file in some other format
  // does.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return Parse(file.readAll());
}

void StatementBoxFile::Save(const KeptStatements& texts) const {
  // A password typed into a box must not reach the disk (userfiles/PasswordStatement.h).
  const QByteArray bytes =
      Format({KeepableStatementText(texts.Result), KeepableStatementText(texts.Update)});
  QSaveFile file(path_);
  // Statements may hold anything the user's databases hold: readable by the user alone.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
      !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(bytes) != bytes.size() || !file.commit()) {
    file.cancelWriting();
    throw EFCreateError(QStringLiteral("Cannot create file %1").arg(path_));
  }
}

}  // namespace data
