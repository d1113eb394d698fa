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

bool TField::IsNull() const {
  QByteArrayView value;
  return !owner_->ValueAt(index_, &value);
}

QByteArray TField::AsString() const { return AsBytes().toByteArray(); }

QByteArrayView TField::AsBytes() const {
  QByteArrayView value;
  if (!owner_->ValueAt(index_, &value)) return QByteArrayView();
  return value;
}

void TField::SaveToStream(QByteArray& stream) const { stream.append(AsBytes()); }

}  // namespace data
