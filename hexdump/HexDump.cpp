// The hex dump control: feeds the layout, the row texts and the view state, and paints.
#include "hexdump/HexDump.h"

#include "hexdump/AnsiCharacter.h"
#include "hexdump/HexDumpAccessible.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>


namespace {

std::optional<THexKey> HexKeyOf(int key) {
  switch (key) {
    case Qt::Key_PageUp:
      return THexKey::PageUp;
    case Qt::Key_PageDown:
      return THexKey::PageDown;
    case Qt::Key_End:
      return THexKey::End;
    case Qt::Key_Home:
      return THexKey::Home;
    case Qt::Key_Up:
      return THexKey::Up;
    case Qt::Key_Down:
      return THexKey::Down;
    default:
      return std::nullopt;
  }
}

std::optional<THexScrollCode> ScrollCodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return THexScrollCode::LineUp;
    case QAbstractSlider::SliderSingleStepAdd:
      return THexScrollCode::LineDown;
    case QAbstractSlider::SliderPageStepSub:
      return THexScrollCode::PageUp;
    case QAbstractSlider::SliderPageStepAdd:
      return THexScrollCode::PageDown;
    case QAbstractSlider::SliderMove:
      return THexScrollCode::ThumbTrack;
    case QAbstractSlider::SliderToMinimum:
      return THexScrollCode::Top;
    case QAbstractSlider::SliderToMaximum:
      return THexScrollCode::Bottom;
    default:
      return std::nullopt;
  }
}

// "FixedSys" does not exist here; a fixed-pitch face of about its cell (8 x 15 pixels)
// keeps the columns aligned.
QFont HexViewFont() {
  if (QFont::substitutes(QStringLiteral("FixedSys")).isEmpty())
    QFont::insertSubstitutions(QStringLiteral("FixedSys"), {QStringLiteral("Liberation Mono"),
                                                            QStringLiteral("DejaVu Sans Mono")});
  QFont font(QStringLiteral("FixedSys"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(10);
  return font;
}

}  // namespace

THexDump::THexDump(QWidget* owner) : QAbstractScrollArea(owner), hexLine_(BlankHexLine()) {
  InstallHexDumpAccessibility();
  setFocusPolicy(Qt::ClickFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(true);
  ApplyBorder();
  ApplyColor();
  resize(300, 200);
  glyphs_.reserve(AddressTextLength);

  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(1);
  connect(bar, &QAbstractSlider::actionTriggered, this, &THexDump::ScrollBarAction);
  connect(bar, &QAbstractSlider::valueChanged, this, &THexDump::ScrollBarValueChanged);
  connect(bar, &QAbstractSlider::sliderReleased, this, &THexDump::ScrollBarReleased);
}

THexDump::~THexDump() = default;

// ---- properties

void THexDump::SetData(const void* block) {
  data_ = block;
  RepaintAll();
}

void THexDump::SetDataLength(std::int32_t length) {
  // A negative length would give a negative row count and let rows before the block be read.
  dataLength_ = std::max<std::int32_t>(length, 0);
  UpdateLayout();
  view_.TakeNewData();
  RepaintAll();
  UpdateScrollRange();
  // Emptying the view before a value clamped the bar to 0; it shows the view's row again.
  if (RowCount() > 0) verticalScrollBar()->setValue(FirstVisibleRow());
}

void THexDump::SetShowAddress(bool show) {
  showAddress_ = show;
  RepaintAll();
}

void THexDump::SetShowCharacters(bool show) {
  showCharacters_ = show;
  RepaintAll();
}

void THexDump::SetAddressColor(const QColor& color) {
  columnColors_[0] = color;
  RepaintAll();
}

void THexDump::SetHexDataColor(const QColor& color) {
  columnColors_[1] = color;
  RepaintAll();
}

void THexDump::SetAnsiCharColor(const QColor& color) {
  columnColors_[2] = color;
  RepaintAll();
}

void THexDump::SetBorder(TBorderStyle border) {
  if (border == border_) return;
  border_ = border;
  ApplyBorder();
}

void THexDump::SetColor(const QColor& color) {
  color_ = color;
  ApplyColor();
  RepaintAll();
}

void THexDump::ApplyBorder() {
  setFrameStyle(border_ == bsSingle ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
  setLineWidth(1);
}

// The viewport fills every area it repaints with the background before the rows are drawn.
void THexDump::ApplyColor() {
  QPalette palette = viewport()->palette();
  palette.setColor(viewport()->backgroundRole(), Color());
  viewport()->setPalette(palette);
}

// ---- layout

void THexDump::MeasureFont() {
  const QFontMetrics metrics(font());
  rowHeight_ = metrics.height() + 2;
  charWidth_ = metrics.horizontalAdvance(QLatin1Char('D')) + 1;
  ascent_ = metrics.ascent();
}

void THexDump::UpdateLayout() {
  const THexLayoutInput input{viewport()->width(), viewport()->height(), charWidth_, rowHeight_,
                              showAddress_,        showCharacters_,      dataLength_};
  const std::optional<THexLayout> layout = THexLayout::Compute(input);
  if (!layout) return;
  layout_ = *layout;
  view_.SetExtent(layout_.RowCount, layout_.RowsInView);
}

// Only the range: the bar's position and the first visible row stay, even past the end.
// The bar is shown or hidden here and now (the scroll area would do it later, from a queued
// call), so that the client area and the layout are current when this returns.
void THexDump::UpdateScrollRange() {
  QScopedValueRollback<bool> ownMove(updatingRange_, true);
  QScrollBar* bar = verticalScrollBar();
  bar->setRange(0, std::max(RowCount() - 1, 0));
  bar->setPageStep(std::max(RowsInView() - 1, 1));
  const Qt::ScrollBarPolicy policy =
      RowCount() >= 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
}

void THexDump::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateLayout();
  UpdateScrollRange();
}

void THexDump::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  // The viewport's background was set from the palette: a new palette brings a new one.
  if (event->type() == QEvent::PaletteChange) ApplyColor();
  if (event->type() != QEvent::FontChange) return;
  RepaintAll();
  MeasureFont();
  UpdateLayout();
  UpdateScrollRange();
}

// ---- scrolling and selection

void THexDump::ScrollToRow(int row) {
  if (const std::optional<int> delta = view_.ScrollToRow(row)) ApplyScroll(*delta);
}

void THexDump::SetSelectedRow(int row) {
  const std::optional<THexViewState::TSelectionMove> move = view_.SetSelectedRow(row);
  if (!move) return;
  if (move->ScrollDelta) ApplyScroll(*move->ScrollDelta);
  RepaintSelectionStrips(move->OldRow);
}

void THexDump::ScrollNotification(THexScrollCode code, int position) {
  if (const std::optional<int> delta = view_.ScrollNotification(code, position))
    ApplyScroll(*delta);
}

// Qt has already moved the slider by its own rules; the view's rules decide, and the slider
// is put where they leave the first visible row.
void THexDump::ScrollBarAction(int action) {
  const std::optional<THexScrollCode> code = ScrollCodeOf(action);
  if (!code) return;
  QScrollBar* bar = verticalScrollBar();
  ScrollNotification(*code, bar->sliderPosition());
  bar->setSliderPosition(FirstVisibleRow());
}

// A value set from outside the bar's actions (setValue) counts as a thumb position.
void THexDump::ScrollBarValueChanged(int value) {
  if (updatingRange_ || value == FirstVisibleRow()) return;
  ScrollNotification(THexScrollCode::ThumbPosition, value);
}

void THexDump::ScrollBarReleased() {
  ScrollNotification(THexScrollCode::ThumbPosition, verticalScrollBar()->sliderPosition());
}

// A move by exactly one row shifts the image and repaints the uncovered strip only.
void THexDump::ApplyScroll(int delta) {
  verticalScrollBar()->setValue(FirstVisibleRow());
  if (delta != 1 && delta != -1) {
    RepaintAll();
    return;
  }
  const int width = viewport()->width();
  const int height = viewport()->height();
  const int dy = delta * rowHeight_;
  viewport()->scroll(0, dy);
  RepaintStrip(delta == 1 ? QRect(0, 0, width, rowHeight_)
                          : QRect(0, height - rowHeight_, width, rowHeight_));
}

// The selection's mark is a one-pixel strip at the left edge of its row.
void THexDump::RepaintSelectionStrips(int oldRow) {
  const int oldViewRow = oldRow - FirstVisibleRow();
  if (oldViewRow >= 0 && oldViewRow < RowsInView() - 1)
    RepaintStrip(QRect(0, oldViewRow * rowHeight_, 1, rowHeight_));
  RepaintStrip(QRect(0, (SelectedRow() - FirstVisibleRow()) * rowHeight_, 1, rowHeight_));
}

void THexDump::RepaintAll() {
  viewport()->update();
}

void THexDump::RepaintStrip(const QRect& strip) {
  viewport()->update(strip);
}

void THexDump::scrollContentsBy(int, int) {
  // The view scrolls itself in ApplyScroll; the scroll area's own full repaint is not wanted.
}

// ---- keys and mouse

void THexDump::keyPressEvent(QKeyEvent* event) {
  const std::optional<THexKey> key = HexKeyOf(event->key());
  if (!key || !HasData()) {
    QWidget::keyPressEvent(event);
    return;
  }
  SetSelectedRow(view_.KeyTarget(*key));
  event->accept();
}

void THexDump::mousePressEvent(QMouseEvent* event) {
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  if (event->button() == Qt::LeftButton && HasData() && rowHeight_ >= 1)
    SetSelectedRow(view_.RowAtY(event->position().toPoint().y(), rowHeight_));
  event->accept();
}

// ---- painting

std::uintptr_t THexDump::RowAddress(int row) const {
  return reinterpret_cast<std::uintptr_t>(data_) +
         static_cast<std::uintptr_t>(row) * static_cast<std::uintptr_t>(BytesPerRow());
}

// nullptr when there is no block to read from: its pairs read "??".
const std::uint8_t* THexDump::RowBytes(int row) const {
  if (data_ == nullptr) return nullptr;
  return static_cast<const std::uint8_t*>(data_) + static_cast<std::ptrdiff_t>(row) * BytesPerRow();
}

void THexDump::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QColor background = Color();
  painter.setBackground(background);
  painter.setBackgroundMode(Qt::OpaqueMode);
  const THexColumns columns = THexColumns::Compute(charWidth_, showAddress_, BytesPerRow());
  const int right = viewport()->width();
  for (int i = 0; i < RowsInView(); ++i) {
    const int row = FirstVisibleRow() + i;
    const int top = i * rowHeight_;
    if (row >= RowCount()) {
      painter.fillRect(QRect(1, top, right - 1, rowHeight_), background);
      continue;
    }
    PaintRow(painter, columns, row, top);
  }
  PaintSelectionMark(painter);
}

void THexDump::PaintRow(QPainter& painter, const THexColumns& columns, int row, int top) {
  if (showAddress_) PaintAddress(painter, columns, row, top);
  const int byteCount = layout_.BytesInRow(row, dataLength_);
  PaintHexPairs(painter, columns, row, top, byteCount);
  if (showCharacters_) PaintCharacters(painter, columns, row, top, byteCount);
}

void THexDump::PaintAddress(QPainter& painter, const THexColumns& columns, int row, int top) {
  FormatAddressText(RowAddress(row), addressText_);
  const QRect box(columns.AddressLeft, top, columns.AddressRight - columns.AddressLeft, rowHeight_);
  painter.fillRect(box, Color());
  painter.setClipRect(box);
  painter.setPen(AddressColor());
  DrawLatin1(painter, columns.AddressLeft, top, addressText_.data(), AddressTextLength);
  painter.setClipping(false);
}

// Each pair at its own tab stop, every 3 cells from the column's left edge.
void THexDump::PaintHexPairs(QPainter& painter, const THexColumns& columns, int row, int top,
                             int byteCount) {
  FormatHexText(RowBytes(row), byteCount, hexLine_);
  painter.setPen(HexDataColor());
  for (int k = 0; k < byteCount; ++k)
    DrawLatin1(painter, columns.PairLeft(k), top, hexLine_.data() + 3 * k, 2);
}

// Each byte exactly as it is, as its character of the 8-bit code page in its own cell, so
// that a control code shown narrower or wider by the font cannot shift the bytes after it.
void THexDump::PaintCharacters(QPainter& painter, const THexColumns& columns, int row, int top,
                               int byteCount) {
  const QRect box(columns.CharLeft, top, viewport()->width() - columns.CharLeft, rowHeight_);
  painter.fillRect(box, Color());
  const std::uint8_t* bytes = RowBytes(row);
  if (bytes == nullptr || box.width() <= 0) return;
  painter.setClipRect(box);
  painter.setPen(AnsiCharColor());
  const int advance = charWidth_ - 1;
  glyphs_.resize(1);
  for (int k = 0; k < byteCount; ++k) {
    glyphs_[0] = QChar(AnsiCharacter(bytes[k]));
    painter.drawText(columns.CharLeft + k * advance, top + ascent_, glyphs_);
  }
  painter.setClipping(false);
}

// The selection has no other mark than this one-pixel line left of the row's text.
void THexDump::PaintSelectionMark(QPainter& painter) {
  const int viewRow = SelectedRow() - FirstVisibleRow();
  if (!HasData() || RowCount() == 0 || viewRow < 0 || viewRow >= RowsInView()) return;
  painter.fillRect(QRect(0, viewRow * rowHeight_, 1, rowHeight_),
                   palette().color(QPalette::Highlight));
}

void THexDump::DrawLatin1(QPainter& painter, int x, int top, const char* chars, int count) {
  glyphs_.resize(count);
  QChar* out = glyphs_.data();
  for (int i = 0; i < count; ++i) out[i] = QChar(static_cast<uchar>(chars[i]));
  painter.drawText(x, top + ascent_, glyphs_);
}

// ---- unit routine

THexDump* CreateHexView(QWidget* sheet) {
  auto* view = new THexDump(sheet);
  view->setFont(HexViewFont());
  view->SetShowCharacters(true);
  QLayout* layout = sheet->layout();
  if (layout == nullptr) {
    auto* box = new QVBoxLayout(sheet);
    box->setContentsMargins(0, 0, 0, 0);
    layout = box;
  }
  layout->addWidget(view);
  return view;
}
