// One column of an open dataset: its definition and the value in the current record.
#pragma once

#include "data/FieldType.h"
#include "data/ValueText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace data {

class TDataSet;

class TField {
 public:
  TField(TDataSet* owner, int index, QString name, TFieldType type, std::uint16_t size,
         bool required, bool isIndexField);

  const QString& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  std::uint16_t Size() const { return size_; }
  bool Required() const { return required_; }
  // A key field of the index the dataset is open on (a TTable's primary key).
  bool IsIndexField() const { return isIndexField_; }
  int Index() const { return index_; }
  TDataSet* DataSet() const { return owner_; }

  // Value in the current record. A dataset without records (an empty result) reads as NULL;
  // a closed dataset raises EDatabaseError.
  bool IsNull() const;
  // The whole value as 8-bit text (numbers and dates in the engine's text form;
  // binary values as their raw bytes). Empty for NULL.
  QByteArray AsString() const;
  // The same text: stored bytes without a copy (valid until the dataset closes), or a
  // number's text held in the returned value.
  ValueText AsBytes() const;
  // Appends the stored bytes unchanged.
  void SaveToStream(QByteArray& stream) const;

 private:
  TDataSet* owner_;
  int index_;
  QString name_;
  TFieldType type_;
  std::uint16_t size_;
  bool required_;
  bool isIndexField_;
};

}  // namespace data
