// Field values are read from the dataset's row store in place; every read is counted so
// tests can prove that a view read nothing.
#include "data/TField.h"

#include "data/TDataSet.h"

namespace data {

TField::TField(TDataSet* owner, int index, QString name, TFieldType type, std::uint16_t size,
               bool required, bool isIndexField)
    : owner_(owner),
      index_(index),
      name_(std::move(name)),
      type_(type),
      size_(size),
      required_(required),
      isIndexField_(isIndexField) {}

bool TField::IsNull() const { return owner_->NullAt(index_); }

QByteArray TField::AsString() const { return AsBytes().toByteArray(); }

ValueText TField::AsBytes() const { return owner_->ValueAt(index_); }

void TField::SaveToStream(QByteArray& stream) const { stream.append(AsBytes()); }

}  // namespace data
