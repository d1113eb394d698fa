/*
 * Gives screen readers the text of a THexDump, which paints its rows itself. HexViewText walks the
 * rows in view and has RowText rebuild each one from the HexRowText helpers: address, hex pairs
 * and characters. InstallHexDumpAccessibility registers a factory once. For each THexDump widget,
 * that factory hands Qt a HexDumpAccessible whose description is that text and whose value is the
 * byte count.
 */
#include "hexdump/HexDumpAccessible.h"

#include "hexdump/AnsiCharacter.h"
#include "hexdump/HexDump.h"
#include "hexdump/HexRowText.h"

#include <QAccessibleWidget>
#include <algorithm>

namespace {

// One row: `address` is where its first byte lies, `bytes` those bytes (null: unreadable).
QString RowText(const THexDump& view, int row, std::uintptr_t address, const std::uint8_t* bytes) {
  const int perRow = view.BytesPerRow();
  // Every row but the last holds BytesPerRow bytes, and the last holds what remains: 40 bytes at
  // 16 per row give row 2 40 - 32 = 8 bytes.
  const int count = std::min<std::int64_t>(perRow, view.DataLength() - std::int64_t{row} * perRow);
  QString text;
  if (view.ShowAddress()) {
    THexAddressText addressText{};
    FormatAddressText(address, addressText);
    // Only the nine visible characters are taken, without the terminator, and then one space.
    text += QLatin1String(addressText.data(), AddressTextLength) + u' ';
  }
  THexLine pairs = BlankHexLine();
  FormatHexText(bytes, count, pairs);
  QStringList hex;
  // The blank line supplies the TABs; only the pairs at 3k are read back and joined with spaces
  // instead.
  for (int k = 0; k < count; ++k) hex << QLatin1String(pairs.data() + 3 * k, 2);
  text += hex.join(u' ');
  if (view.ShowCharacters() && bytes != nullptr) {
    text += QStringLiteral("  ");
    // The characters the row draws; a control code, which draws as nothing, reads as a dot.
    for (int k = 0; k < count; ++k) {
      const QChar shown(AnsiCharacter(bytes[k]));
      text += shown.isPrint() ? shown : QChar(u'.');
    }
  }
  return text;
}

class HexDumpAccessible : public QAccessibleWidget {
 public:
  explicit HexDumpAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    // HexDumpFactory creates this object only for widgets whose class name is THexDump, which is
    // what this cast relies on.
    const auto* view = static_cast<const THexDump*>(widget());
    if (kind == QAccessible::Description) return HexViewText(*view);
    if (kind == QAccessible::Value)
      return QStringLiteral("%1 bytes").arg(view->HasData() ? view->DataLength() : 0);
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* HexDumpFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("THexDump") && object && object->isWidgetType())
    return new HexDumpAccessible(static_cast<QWidget*>(object));
  // Returning null leaves every other class to Qt's other factories.
  return nullptr;
}

}  // namespace

QString HexViewText(const THexDump& view) {
  // No data, an empty block or no bytes per row gives an empty description.
  if (!view.HasData() || view.DataLength() == 0 || view.BytesPerRow() == 0) return QString();
  QStringList rows;
  // The view may reach past the last row: 10 rows, first row 8 and 5 rows in view give rows 8 and
  // 9 only.
  const int end = std::min(view.RowCount(), view.FirstVisibleRow() + view.RowsInView());
  for (int row = view.FirstVisibleRow(); row < end; ++row)
    rows << RowText(view, row, view.RowAddress(row), view.RowBytes(row));
  return rows.join(u'\n');
}

void InstallHexDumpAccessibility() {
  // A function-local static is initialized once, so the factory is installed only on the first
  // call, however many views are built.
  static const bool installed = [] {
    QAccessible::installFactory(HexDumpFactory);
    return true;
  }();
  (void)installed;
}
