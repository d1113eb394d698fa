#include "data/SqliteScript.h"

#include "data/SqlTokenizer.h"
#include "data/ZeroByteCheck.h"

namespace data {

SqliteScript::SqliteScript(std::shared_ptr<SqliteDatabase> db, const QByteArray& sql)
    : db_(std::move(db)), sql_(sql), text_(QString::fromUtf8(sql)) {
  RefuseZeroByte(text_);
}

std::unique_ptr<SqliteStatement> SqliteScript::Next() {
  while (nextByte_ < sql_.size()) {
    const QByteArray rest =
        QByteArray::fromRawData(sql_.constData() + nextByte_, sql_.size() - nextByte_);
    auto statement = std::make_unique<SqliteStatement>(db_, rest);
    // A statement ends after a ";" or at the end of the text, both on a character boundary,
    // so the decoded length of what it took is its length in text_.
    const qsizetype consumed = statement->Consumed() > 0 ? statement->Consumed() : rest.size();
    nextChar_ += QString::fromUtf8(rest.first(consumed)).size();
    nextByte_ += consumed;
    if (!statement->Empty()) return statement;
  }
  return nullptr;
}

bool SqliteScript::AtEnd() const {
  SqlTokenizer tokens(text_, SqlDialect::Sqlite());
  tokens.SeekTo(nextChar_);
  for (SqlToken t = tokens.NextSignificant(); t.kind != SqlToken::End; t = tokens.NextSignificant())
    if (!t.IsPunct(text_, ';')) return false;
  return true;
}

}  // namespace data
