// The table details window: its controls, the table list and the field list of the selected
// table. The print buttons' handlers are in frmTablesPrint.cpp.
#include "structure/frmTables.h"

#include "data/LongWork.h"
#include "data/Session.h"
#include "data/StructureStream.h"
#include "data/TField.h"
#include "forms/Dialogs.h"
#include "forms/Pictures.h"
#include "forms/TListBox.h"
#include "structure/ServerToolTip.h"
#include "structure/frmReport.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

TfrmTables* frmTables = nullptr;
TReportScope ReportScope = scAllTables;

namespace {

// Display names by TFieldType ordinal; ftCursor and anything past the table is "Unknown".
const std::array<const char*, 22> kFieldTypeNames = {
    "Unknown",        "String",    "16-bit integer",          "32-bit integer",
    "16-bit unsigned integer",     "Boolean",                 "Float",
    "Money",          "BCD",       "Date",                    "Time",
    "DateTime",       "Fixed bytes (binary)",                 "Variable bytes (binary)",
    "Auto-inc 32-bit integer",     "BLOB",                    "Text memo",
    "Bitmap",         "Formatted text memo",                  "Paradox OLE",
    "dBASE OLE",      "Typed binary",
};

enum DetailColumn { colFieldName, colType, colSize, colRequired, colPrimaryKey };

}  // namespace

TfrmTables::TfrmTables(forms::TListBox* aliasList, QWidget* parent)
    : forms::TForm(parent), tblInfo(new data::TTable), lstAliases(aliasList) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinMaxButtonsHint);
  setWindowTitle(QStringLiteral("Table Details"));
  // 542 x 297 outside, with the classic frame (4 pixels each side, 19 for the caption).
  resize(534, 270);
  ImageList1 = {forms::FieldPicture(), forms::KeyPicture()};
  CreateControls();
  // Assistive technology reads the two lists by these names; the rest by their captions.
  lstTables->setAccessibleName(QStringLiteral("Tables"));
  lvDetail->setAccessibleName(QStringLiteral("Fields of the table"));
  connect(lstTables, &forms::TListBox::Click, this,
          Guarded([this] { lstTablesClick(); }));
  connect(chkOnTop, &QCheckBox::toggled, this, Guarded([this] { chkOnTopClick(); }));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }));
  connect(btnPrintAllStruct, &QPushButton::clicked, this,
          Guarded([this] { btnPrintAllStructClick(); }));
  connect(btnPrintThisStruct, &QPushButton::clicked, this,
          Guarded([this] { btnPrintThisStructClick(); }));
  FormCreate();
}

TfrmTables::~TfrmTables() { delete tblInfo; }

void TfrmTables::CreateControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  panTables = new QFrame(this);
  panTables->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  outer->addWidget(panTables);
  auto* inner = new QVBoxLayout(panTables);
  inner->setContentsMargins(6, 6, 6, 6);  // the bevel and a 5-pixel border
  inner->setSpacing(0);

  Panel2 = new QLabel(QStringLiteral("Table Definitions"), panTables);
  Panel2->setFixedHeight(22);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel2->setAlignment(Qt::AlignCenter);
  inner->addWidget(Panel2);

  Splitter1 = new QSplitter(Qt::Horizontal, panTables);
  Splitter1->setHandleWidth(3);
  Splitter1->setChildrenCollapsible(false);
  lstTables = new forms::TListBox(Splitter1);
  lstTables->SetItemHeight(13);
  lvDetail = new QTreeWidget(Splitter1);
  CreateDetailColumns();
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({166, 400});
  inner->addWidget(Splitter1, 1);

  Panel1 = new QFrame(panTables);
  Panel1->setFixedHeight(41);
  inner->addWidget(Panel1);
  btnPrintAllStruct = new QPushButton(forms::PrinterPicture(),
                                      QStringLiteral("&Print All Structures..."), Panel1);
  btnPrintAllStruct->setGeometry(12, 6, 137, 29);
  btnPrintThisStruct = new QPushButton(forms::PrinterPicture(),
                                       QStringLiteral("Print &Selected Structure..."), Panel1);
  btnPrintThisStruct->setGeometry(152, 6, 157, 29);
  BitBtn2 = new QPushButton(QStringLiteral("Printer &Setup..."), Panel1);
  BitBtn2->setGeometry(312, 6, 89, 29);
  chkOnTop = new QCheckBox(QStringLiteral("Stay on &top"), Panel1);
  chkOnTop->setGeometry(412, 12, 81, 17);

  setTabOrder(lvDetail, lstTables);
  setTabOrder(lstTables, btnPrintAllStruct);
  setTabOrder(btnPrintAllStruct, chkOnTop);
  setTabOrder(chkOnTop, BitBtn2);
  setTabOrder(BitBtn2, btnPrintThisStruct);
}

// "Size" and "Primary Key" have their fixed widths and "Required" fits its header; "Field
// Name" and "Type" fit their text, header and rows, each time a table's fields are listed
// (FitTextColumns). The user can drag the borders; the next table fits them again.
void TfrmTables::CreateDetailColumns() {
  lvDetail->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Type"),
                             QStringLiteral("Size"), QStringLiteral("Required"),
                             QStringLiteral("Primary Key")});
  lvDetail->setRootIsDecorated(false);
  lvDetail->setItemsExpandable(false);
  lvDetail->setUniformRowHeights(true);
  lvDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvDetail->setIconSize(QSize(16, 16));
  QHeaderView* header = lvDetail->header();
  header->setSectionsClickable(false);
  header->setStretchLastSection(false);
  // Every row counts when a column fits its text, not only those in view: a table of 559
  // columns has its longest name anywhere.
  header->setResizeContentsPrecision(-1);
  const int requiredWidth =
      QFontMetrics(header->font()).horizontalAdvance(QStringLiteral("Required")) + 12;
  header->resizeSection(colSize, 40);
  header->resizeSection(colRequired, requiredWidth);
  header->resizeSection(colPrimaryKey, 70);
  FitTextColumns();
}

void TfrmTables::FitTextColumns() {
  lvDetail->resizeColumnToContents(colFieldName);
  lvDetail->resizeColumnToContents(colType);
}

void TfrmTables::FormCreate() { chkOnTopClick(); }

void TfrmTables::FormShow() {
  if (lstTables->count() == 0) {
    // A database without tables: the fields of the database shown before are gone with it.
    // The print buttons keep their state; pressed, they say there is nothing to print.
    lvDetail->clear();
    return;
  }
  lstTables->SetItemIndex(0);
  OpenSelectedTable(false);
  btnPrintAllStruct->setEnabled(ReportsAvailable);
  btnPrintThisStruct->setEnabled(ReportsAvailable);
}

void TfrmTables::FormActivate() { lstTables->setFocus(); }

void TfrmTables::lstTablesClick() { OpenSelectedTable(false); }

void TfrmTables::chkOnTopClick() { SetStayOnTop(chkOnTop->isChecked()); }

void TfrmTables::BitBtn2Click() { forms::Dialogs().PrinterSetup(forms::CurrentPrinter()); }

void TfrmTables::OpenSelectedTable(bool ForReport) {
  tblInfo->Close();
  const QString tableName = forms::SelectedListItem(lstTables);
  const QString aliasName = forms::SelectedListItem(lstAliases);
  tblInfo->DatabaseName = aliasName;
  tblInfo->TableName = tableName;
  tblInfo->Open();
  // Which server of the alias described the table (with several hosts, any may have).
  setToolTip(ServerToolTip(aliasName));
  if (!ForReport) FillFieldList(tblInfo);
}

void TfrmTables::PrefetchAllStructures() {
  const QString aliasName = forms::SelectedListItem(lstAliases);
  QStringList names;
  for (int i = 0; i < lstTables->count(); ++i) names << lstTables->item(i)->text();
  std::unique_ptr<data::StructureStream> structures;
  data::RunLongWork(QStringLiteral("Reading the structure of every table"), [&] {
    structures = data::Session::Default().OpenDatabase(aliasName).StreamStructures(names);
  });
  tblInfo->Prefetched = std::move(structures);
}

void TfrmTables::ForgetPrefetchedStructures() { tblInfo->Prefetched.reset(); }

void TfrmTables::FillFieldList(data::TTable* Table) {
  lvDetail->clear();
  QList<QTreeWidgetItem*> rows;
  for (int i = 0; i < Table->FieldCount(); ++i) {
    const data::TField* field = Table->Fields(i);
    auto* row = new QTreeWidgetItem(QStringList{
        field->FieldName(), FieldTypeName(field), QString::number(field->Size()),
        YesNoText(field->Required()), YesNoText(field->IsIndexField())});
    row->setIcon(colFieldName, ImageList1.value(0));
    rows << row;
  }
  lvDetail->addTopLevelItems(rows);
  FitTextColumns();
}

QString TfrmTables::FieldTypeName(const data::TField* Field) {
  return FieldTypeName(Field->DataType());
}

QString TfrmTables::FieldTypeName(data::TFieldType DataType) {
  const std::size_t ordinal = DataType;
  return QString::fromLatin1(ordinal < kFieldTypeNames.size() ? kFieldTypeNames[ordinal]
                                                               : kFieldTypeNames[0]);
}

QString TfrmTables::YesNoText(bool Value) {
  return Value ? QStringLiteral("Yes") : QStringLiteral("No");
}
