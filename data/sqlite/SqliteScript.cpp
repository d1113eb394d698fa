#include "data/sqlite/SqliteScript.h"

#include "data/SqlTokenizer.h"
#include "data/ZeroByteCheck.h"

namespace data {

SqliteScript::SqliteScript(std::shared_ptr<SqliteDatabase> db, const QByteArray& sql)
    : db_(std::move(db)), sql_(sql), text_(QString::fromUtf8(sql)) {
  RefuseZeroByte(text_);
  sql_.detach();  // its own bytes, which end in a zero byte even when `sql` was raw data
}

std::unique_ptr<SqliteStatement> SqliteScript::Next() {
  while (nextByte_ < sql_.size()) {
    // sql_ ends in a zero byte and holds none before it (refused above).
    auto statement = std::make_unique<SqliteStatement>(db_, sql_.constData() + nextByte_);
    // A statement ends after a ";" or at the end of the text, both on a character boundary,
    // so the decoded length of what it took is its length in text_.
    const qsizetype left = sql_.size() - nextByte_;
    const qsizetype consumed = statement->Consumed() > 0 ? statement->Consumed() : left;
    nextChar_ += QString::fromUtf8(QByteArrayView(sql_).sliced(nextByte_, consumed)).size();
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
