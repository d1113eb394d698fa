// The results window. It runs no statement of its own: the grid follows qryMain through
// srcOutput, and the BLOB panel follows the grid's current field. No handler catches errors;
// a failure while the panel loads travels back out of whatever caused the refresh (qryMain's
// Open during a statement run, a grid move, a click).
#include "results/frmOutput.h"

#include "data/TDataSource.h"
#include "data/TextDecoding.h"
#include "data/TField.h"
#include "forms/MainPaneShare.h"
#include "forms/TDBGrid.h"
#include "hexdump/HexDump.h"
#include "results/BlobTextView.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

TfrmOutput* frmOutput = nullptr;

namespace {

constexpr int kBlobPanelWidth = 207;
constexpr int kSplitterWidth = 4;
constexpr int kPanelBorder = 5;

QFont NotBlobFont() {
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(15);  // 11 points at 96 pixels per inch
  font.setBold(true);
  return font;
}

QFrame* NewPanel(QWidget* parent, QFrame::Shadow bevel, int border) {
  auto* panel = new QFrame(parent);
  panel->setFrameShape(bevel == QFrame::Plain ? QFrame::NoFrame : QFrame::Panel);
  panel->setFrameShadow(bevel);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(border, border, border, border);
  layout->setSpacing(0);
  return panel;
}

}  // namespace

TfrmOutput::TfrmOutput(data::TDataSet* query, QWidget* parent) : forms::TForm(parent) {
  setWindowTitle(QStringLiteral("Brodex BDE SQL Vintor Thing - Output"));
  resize(640, 420);
  CreateControls();
  srcOutputOwner_ = std::make_unique<data::TDataSource>();
  srcOutput = srcOutputOwner_.get();
  srcOutput->SetDataSet(query);
  srcOutput->OnDataChange = [this](data::TField* field) { srcOutputDataChange(field); };
  srcOutput->OnClosed = [this] { srcOutputClosed(); };
  grdOutput->SetDataSource(srcOutput);
  grdOutput->OnColEnter = [this] { grdOutputColEnter(); };
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
  // Toggled, not clicked: a change of Checked made by the program runs the handler too.
  connect(chkShowBlob, &QCheckBox::toggled, this, Guarded([this] { chkShowBlobClick(); }));
  SetCancelButton(Button1);
  FormCreate();
  NameControls();
  RestoreKeptLayout();
}

TfrmOutput::~TfrmOutput() {
  if (isVisible()) KeepLayout();  // the program ends with the window open
  FormDestroy();
}

void TfrmOutput::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  CreateTopBar();
  CreateGridArea();
  layout->addWidget(Panel2);
  layout->addWidget(Panel1, 1);
  SetTabOrder();
}

void TfrmOutput::CreateTopBar() {
  Panel2 = new QFrame(this);
  Panel2->setFixedHeight(33);
  Label1 = new QLabel(QStringLiteral("Query execution time:"), Panel2);
  Label1->move(8, 10);
  Label1->adjustSize();
  labQueryTime = new QLabel(Panel2);
  labQueryTime->setGeometry(116, 10, 78, 13);
  QFont bold = labQueryTime->font();
  bold.setBold(true);
  labQueryTime->setFont(bold);
  Button1 = new QPushButton(QStringLiteral("&Close Results"), Panel2);
  Button1->setGeometry(204, 4, 81, 25);
  Button1->setAutoDefault(false);
  chkShowBlob = new QCheckBox(QStringLiteral("Show &BLOB data"), Panel2);
  chkShowBlob->setGeometry(308, 8, 117, 17);
}

void TfrmOutput::CreateGridArea() {
  Panel1 = NewPanel(this, QFrame::Sunken, kPanelBorder);
  Splitter1 = new QSplitter(Qt::Horizontal, Panel1);
  Splitter1->setHandleWidth(kSplitterWidth);
  Splitter1->setChildrenCollapsible(false);
  Panel1->layout()->addWidget(Splitter1);

  panGrid = NewPanel(Splitter1, QFrame::Plain, kPanelBorder);
  grdOutput = new forms::TDBGrid(panGrid);
  panGrid->layout()->addWidget(grdOutput);
  CreateBlobPanel();

  Splitter1->addWidget(panGrid);
  Splitter1->addWidget(panBlob);
  // The BLOB panel keeps its width when the window is resized, as a right-aligned panel does.
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  // ... but never wider than leaves the grid a third of the splitter.
  blobPanelShare_ = new forms::MainPaneShare(Splitter1, panBlob, kBlobPanelWidth);
  panBlob->hide();
}

void TfrmOutput::CreateBlobPanel() {
  panBlob = NewPanel(Splitter1, QFrame::Plain, kPanelBorder);
  Panel3 = NewPanel(panBlob, QFrame::Sunken, 0);
  panBlob->layout()->addWidget(Panel3);
  pcData = new QTabWidget(Panel3);
  pcData->setUsesScrollButtons(true);
  Panel3->layout()->addWidget(pcData);

  tsText = new QWidget();
  memBlob = new TBlobTextView(tsText);
  memBlob->setReadOnly(true);
  memBlob->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memBlob->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memBlob->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* textLayout = new QVBoxLayout(tsText);
  textLayout->setContentsMargins(0, 0, 0, 0);
  textLayout->addWidget(memBlob);

  tsHex = new QWidget();
  tsNoBlob = new QWidget();
  Label2 = new QLabel(QStringLiteral("< Not a BLOB field >"), tsNoBlob);
  Label3 = new QLabel(QStringLiteral("< Not a BLOB field >"), tsNoBlob);
  auto* noBlobLayout = new QVBoxLayout(tsNoBlob);
  for (QLabel* label : {Label2, Label3}) {
    label->setFont(NotBlobFont());
    label->setAlignment(Qt::AlignHCenter);
    // The page is only ever shown with the tabs disabled; the notice must still read clearly.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::WindowText));
    label->setPalette(palette);
  }
  noBlobLayout->addWidget(Label2, 0, Qt::AlignTop | Qt::AlignHCenter);
  noBlobLayout->addStretch(1);
  noBlobLayout->addWidget(Label3, 0, Qt::AlignBottom | Qt::AlignHCenter);

  pcData->addTab(tsText, QStringLiteral("View as Text"));
  pcData->addTab(tsHex, QStringLiteral("View as Hex"));
  const int noBlobTab = pcData->addTab(tsNoBlob, QString());
  // Only the program selects it: hidden from the mouse, and disabled because the page
  // control's Ctrl+Tab and the tab bar's keys skip disabled tabs, not hidden ones. The page
  // shows only while the whole control is disabled, so its labels look no different.
  pcData->setTabVisible(noBlobTab, false);
  pcData->setTabEnabled(noBlobTab, false);
  pcData->setCurrentWidget(tsNoBlob);
}

// The grid area before the top bar; in the top bar the button before the check box.
void TfrmOutput::SetTabOrder() {
  setTabOrder(grdOutput, memBlob);
  setTabOrder(memBlob, Button1);
  setTabOrder(Button1, chkShowBlob);
}

void TfrmOutput::FormCreate() {
  HexView = CreateHexView(tsHex);
  setTabOrder(memBlob, HexView);
  setTabOrder(HexView, Button1);
}

void TfrmOutput::FormDestroy() {}  // HexView goes with its tab sheet

void TfrmOutput::srcOutputClosed() {
  HexView->SetDataLength(0);
  HexView->SetData(nullptr);
}

void TfrmOutput::FormShow() {
  grdOutput->setFocus();
  const bool hasBlobColumns = HasBlobColumns();
  SetShowBlobChecked(hasBlobColumns);
  chkShowBlob->setEnabled(hasBlobColumns);
  panBlob->setVisible(chkShowBlob->isChecked());
  UpdateBlobView();
}

// A change made here runs chkShowBlobClick directly, so that a failure in it ends FormShow
// as it would if the check box's own event had raised it.
void TfrmOutput::SetShowBlobChecked(bool checked) {
  if (chkShowBlob->isChecked() == checked) return;
  {
    const QSignalBlocker blocker(chkShowBlob);
    chkShowBlob->setChecked(checked);
  }
  chkShowBlobClick();
}

void TfrmOutput::Button1Click() { Close(); }

void TfrmOutput::chkShowBlobClick() {
  panBlob->setVisible(chkShowBlob->isChecked());
  UpdateBlobView();
}

void TfrmOutput::grdOutputColEnter() { UpdateBlobView(); }

void TfrmOutput::srcOutputDataChange(data::TField*) { UpdateBlobView(); }

bool TfrmOutput::IsLargeDataType(data::TFieldType type) {
  switch (type) {
    case data::ftBytes: case data::ftVarBytes: case data::ftBlob: case data::ftMemo:
    case data::ftGraphic: case data::ftTypedBinary:
      return true;
    default:
      return false;  // ftFmtMemo and the OLE types too, although the panel shows ftFmtMemo
  }
}

TfrmOutput::BlobPage TfrmOutput::PageFor(data::TFieldType type) {
  switch (type) {
    case data::ftMemo: case data::ftFmtMemo:
      return BlobPage::Text;
    case data::ftBytes: case data::ftVarBytes: case data::ftBlob: case data::ftGraphic:
    case data::ftTypedBinary:
      return BlobPage::Hex;
    default:
      return BlobPage::NoBlob;
  }
}

bool TfrmOutput::HasBlobColumns() {
  for (int i = 0; i < grdOutput->FieldCount(); ++i)
    if (IsLargeDataType(grdOutput->Fields(i)->DataType())) return true;
  return false;
}

void TfrmOutput::UpdateBlobView() {
  // The box first: while it is clear, moving through the grid reads nothing for the panel.
  if (!chkShowBlob->isChecked()) return;
  const data::TField* field = grdOutput->SelectedField();
  if (field == nullptr) return;
  switch (PageFor(field->DataType())) {
    case BlobPage::Text:
      pcData->setCurrentWidget(tsText);
      pcData->setEnabled(true);
      LoadBlobData();
      break;
    case BlobPage::Hex:
      pcData->setCurrentWidget(tsHex);
      pcData->setEnabled(true);
      LoadBlobData();
      break;
    case BlobPage::NoBlob:
      pcData->setCurrentWidget(tsNoBlob);
      pcData->setEnabled(false);
      break;
  }
}

void TfrmOutput::LoadBlobData() {
  memBlob->clear();
  HexView->SetDataLength(0);
  const data::TField* field = grdOutput->SelectedField();
  if (field->IsNull()) {
    pcData->setCurrentWidget(tsText);
    pcData->setEnabled(false);
    memBlob->setPlainText(QStringLiteral("<No Value>"));
    return;
  }
  pcData->setEnabled(true);
  // Only the beginning of the value is read as text: its cost must not grow with the value.
  shownValue_ = field->AsBytes();
  const QByteArrayView value = shownValue_;
  const BlobTextExcerpt excerpt = TBlobTextView::Excerpt(value);
  memBlob->ShowExcerpt(data::DecodeTextUpToZero(excerpt.bytes), excerpt, value.size());
  // The value where the query keeps it: stepping costs what is shown, whatever its size.
  HexView->SetData(value.data());
  HexView->SetDataLength(static_cast<std::int32_t>(std::min<qsizetype>(value.size(), INT32_MAX)));
}
