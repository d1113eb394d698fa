// The structure report's hooks: three cursors walk the table list of the table details
// window, the fields of tblInfo and tblInfo's index definitions, in the order the report
// layer asks for them. A table of an all-tables report that cannot be read (dropped by
// another session since the list was read, a view over a table that is gone) costs only its
// own page, which says why; any other failure (Cancel in the wait box and a lost server among
// them) ends the generation and comes out of the preview call to the print button that
// started it.
#include "structure/frmReport.h"

#include "data/Exceptions.h"
#include "data/TTable.h"
#include "forms/Application.h"
#include "forms/Dialogs.h"
#include "forms/TListBox.h"
#include "reporting/Preview.h"
#include "structure/TickPicture.h"
#include "structure/frmTables.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPrinter>

TfrmReport* frmReport = nullptr;
bool ReportsAvailable = false;
std::int32_t TableCursor = 0;
std::int32_t FieldCursor = -1;
std::int32_t IndexCursor = -1;
bool FirstTablePending = false;

namespace {

using std::placeholders::_1;
using std::placeholders::_2;

// Selects a position of the table list the way the program sets a selection: no click event.
void SelectTablePosition(int position) {
  frmTables->lstTables->SetItemIndex(position);
}

data::TTable* tblInfo() { return frmTables->tblInfo; }

}  // namespace

TfrmReport::TfrmReport(QWidget* parent) : forms::TForm(parent), imgTick(TickPicture()) {
  setWindowTitle(QStringLiteral("frmReport"));
  CreateReport();
  ConnectHooks();
}

TfrmReport::~TfrmReport() = default;

void TfrmReport::ConnectHooks() {
  qrMain.BeforePrint = std::bind(&TfrmReport::qrMainBeforePrint, this, _1, _2);
  qrMain.OnNeedData = std::bind(&TfrmReport::qrMainNeedData, this, _1, _2);
  qrbUnreadable->OnNeedData = std::bind(&TfrmReport::qrbUnreadableNeedData, this, _1, _2);
  labUnreadable->OnPrint = std::bind(&TfrmReport::labUnreadablePrint, this, _1, _2);
  qrbFieldDetail->OnNeedData = std::bind(&TfrmReport::qrbFieldDetailNeedData, this, _1, _2);
  qrbIndexDetail->OnNeedData = std::bind(&TfrmReport::qrbIndexDetailNeedData, this, _1, _2);
  qrbFieldDetail->BeforePrint = std::bind(&TfrmReport::qrbFieldDetailBeforePrint, this, _1, _2);
  labTableName->OnPrint = std::bind(&TfrmReport::labTableNamePrint, this, _1, _2);
  labFieldname->OnPrint = std::bind(&TfrmReport::labFieldnamePrint, this, _1, _2);
  labType->OnPrint = std::bind(&TfrmReport::labTypePrint, this, _1, _2);
  labSize->OnPrint = std::bind(&TfrmReport::labSizePrint, this, _1, _2);
  labIndexName->OnPrint = std::bind(&TfrmReport::labIndexNamePrint, this, _1, _2);
  labIndexOptions->OnPrint = std::bind(&TfrmReport::labIndexOptionsPrint, this, _1, _2);
  labIndexFields->OnPrint = std::bind(&TfrmReport::labIndexFieldsPrint, this, _1, _2);
  QRLabel15->OnPrint = std::bind(&TfrmReport::QRLabel15Print, this, _1, _2);
  labFilterExpression->OnPrint = std::bind(&TfrmReport::labFilterExpressionPrint, this, _1, _2);
}

// The first table is opened here, before page 1 begins, because page 1's header prints
// before the first qrMainNeedData and must already show that table.
void TfrmReport::qrMainBeforePrint(reporting::Report&, bool& PrintReport) {
  if (ReportScope == scAllTables) {
    TableCursor = 0;
    FieldCursor = -1;
    IndexCursor = -1;
    SelectTablePosition(0);
    // Every table's structure in a few reads of the whole catalogue; the tables below open
    // from it, so the report costs the same per table however large the schema is.
    frmTables->PrefetchAllStructures();
    OpenTableForReport();
  } else {
    FieldCursor = -1;
    IndexCursor = -1;
    tableUnreadable_ = false;
    unreadablePending_ = false;
  }
  FirstTablePending = true;
  labDatabase->Caption = QStringLiteral("Database: ") + tblInfo()->DatabaseName;
  PrintReport = true;
}

void TfrmReport::qrMainNeedData(reporting::Report& Sender, bool& MoreData) {
  if (FirstTablePending) {
    FirstTablePending = false;
    MoreData = true;
    return;
  }
  if (ReportScope == scSelectedTable) {
    MoreData = false;
    return;
  }
  ++TableCursor;
  if (TableCursor >= frmTables->lstTables->count()) {
    MoreData = false;
    frmTables->ForgetPrefetchedStructures();
    return;
  }
  MoreData = true;
  SelectTablePosition(TableCursor);
  // Opened before the new page so that the new page's header shows the new table.
  OpenTableForReport();
  Sender.NewPage();
}

// A failed open leaves tblInfo closed but named after the table, so the page header shows
// the table whose structure is missing. Cancel and a lost server are not the table's: they
// end the report (the next tables would each be cancelled, or each connect again).
void TfrmReport::OpenTableForReport() {
  tableUnreadable_ = false;
  unreadableMessage_.clear();
  try {
    frmTables->OpenSelectedTable(true);
  } catch (const data::ECancelled&) {
    throw;
  } catch (const data::EConnectionLost&) {
    throw;
  } catch (const data::EDatabaseError& failure) {
    tableUnreadable_ = true;
    unreadableMessage_ = failure.Message;
  }
  unreadablePending_ = tableUnreadable_;
}

// One explanation per unreadable table.
void TfrmReport::qrbUnreadableNeedData(reporting::SubDetail&, bool& MoreData) {
  MoreData = unreadablePending_;
  unreadablePending_ = false;
}

void TfrmReport::qrbFieldDetailNeedData(reporting::SubDetail&, bool& MoreData) {
  if (tableUnreadable_) {
    FieldCursor = -1;
    MoreData = false;
    return;
  }
  ++FieldCursor;
  if (FieldCursor > tblInfo()->FieldCount() - 1) {
    FieldCursor = -1;
    MoreData = false;
  } else {
    MoreData = true;
  }
}

// Opening a table marks its definitions out of date (Updated false), so they are reread at
// the first index request after each OpenSelectedTable, and not again for the same table.
void TfrmReport::qrbIndexDetailNeedData(reporting::SubDetail&, bool& MoreData) {
  if (tableUnreadable_) {
    IndexCursor = -1;
    MoreData = false;
    return;
  }
  data::TIndexDefs& defs = tblInfo()->IndexDefs;
  if (!defs.Updated) {
    defs.Update();
    IndexCursor = -1;
  }
  ++IndexCursor;
  if (IndexCursor > defs.Count() - 1) {
    IndexCursor = -1;
    MoreData = false;
  } else {
    MoreData = true;
  }
}

void TfrmReport::qrbFieldDetailBeforePrint(reporting::Band&, bool& PrintBand) {
  PrintBand = true;
  const data::TField* field = tblInfo()->Fields(FieldCursor);
  imgRequired->SetPicture(field->Required() ? imgTick : QImage());
  imgIndexed->SetPicture(field->IsIndexField() ? imgTick : QImage());
}

void TfrmReport::labTableNamePrint(reporting::Label&, QString& Value) {
  Value = tblInfo()->TableName;
}

void TfrmReport::labFieldnamePrint(reporting::Label&, QString& Value) {
  Value = tblInfo()->Fields(FieldCursor)->FieldName();
}

void TfrmReport::labTypePrint(reporting::Label&, QString& Value) {
  Value = TfrmTables::FieldTypeName(tblInfo()->Fields(FieldCursor));
}

void TfrmReport::labSizePrint(reporting::Label&, QString& Value) {
  const std::uint16_t size = tblInfo()->Fields(FieldCursor)->Size();
  Value = size == 0 ? QStringLiteral("---") : QString::number(size);
}

void TfrmReport::labIndexNamePrint(reporting::Label&, QString& Value) {
  const data::IndexDef& def = CurrentIndexDef();
  Value = def.Name.isEmpty() && def.Options.testFlag(data::IndexOption::Primary)
              ? QStringLiteral("<Primary>")
              : def.Name;
}

void TfrmReport::labIndexOptionsPrint(reporting::Label&, QString& Value) {
  Value = IndexOptionsText(CurrentIndexDef().Options);
}

void TfrmReport::labIndexFieldsPrint(reporting::Label&, QString& Value) {
  Value = CurrentIndexDef().Fields;
}

void TfrmReport::QRLabel15Print(reporting::Label&, QString& Value) {
  Value = CurrentIndexDef().Expression;
}

void TfrmReport::labFilterExpressionPrint(reporting::Label&, QString& Value) {
  data::IndexDef desc;
  GetIndexDesc(tblInfo(), desc);
  Value = desc.Condition;
}

void TfrmReport::labUnreadablePrint(reporting::Label&, QString& Value) {
  Value = QStringLiteral("The structure of %1 could not be read: %2")
              .arg(tblInfo()->TableName, unreadableMessage_);
}

void TfrmReport::GetIndexDesc(data::TTable* Table, data::IndexDef& Desc) {
  if (!Table->Active())
    throw data::EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
  Desc = Table->IndexDefs.Items(IndexCursor);
}

const data::IndexDef& TfrmReport::CurrentIndexDef() const {
  return tblInfo()->IndexDefs.Items(IndexCursor);
}

QString TfrmReport::IndexOptionsText(data::IndexOptions Options) {
  struct Piece {
    data::IndexOption option;
    const char* text;
  };
  // Expression comes before case-insensitive; only the last piece has no trailing spaces.
  static const Piece pieces[] = {
      {data::IndexOption::Primary, "Primary   "},
      {data::IndexOption::Unique, "Unique   "},
      {data::IndexOption::Descending, "Descending   "},
      {data::IndexOption::Expression, "Expression   "},
      {data::IndexOption::CaseInsensitive, "Case-Insensitive"},
  };
  QString text;
  for (const Piece& piece : pieces)
    if (Options.testFlag(piece.option)) text += QLatin1String(piece.text);
  return text.isEmpty() ? QStringLiteral("<None>") : text;
}

void TfrmReport::Preview() {
  reporting::PreviewOptions options;
  options.printer = &forms::CurrentPrinter();
  options.owner = frmTables;
  // The printer dialog first: the user picks the printer and may still cancel.
  options.choosePrinter = [](QPrinter& printer) { return forms::Dialogs().PrinterSetup(printer); };
  options.choosePdfFile = [] {
    forms::FileDialogOptions dialog;
    dialog.Title = QStringLiteral("Save as PDF");
    dialog.FilterDescription = QStringLiteral("PDF File");
    dialog.FilterPattern = QStringLiteral("*.PDF");
    dialog.DefaultExt = QStringLiteral("PDF");
    dialog.ConfirmOverwrite = true;
    return forms::Dialogs().SaveFile(dialog) ? dialog.FileName : QString();
  };
  // A PDF file that could not be written is reported as any failure is, and the preview stays.
  options.showError = [](const QString& message) { forms::Application->ShowErrorMessage(message); };
  previewClosedByDisconnect_ = false;
  // A generation that failed half-way leaves its bulk read behind; nothing after the preview
  // may open a table from it.
  struct ForgetPrefetched {
    ~ForgetPrefetched() { frmTables->ForgetPrefetchedStructures(); }
  } forget;
  forms::Dialogs().Preview(qrMain, options);
}

void TfrmReport::ClosePreview() {
  if (reporting::ClosePreviews(qrMain) > 0) previewClosedByDisconnect_ = true;
}

namespace {

void DestroyReportForm() {
  delete frmReport;
  frmReport = nullptr;
}

}  // namespace

TfrmReport* CreateReportForm() {
  static const bool cleanupRegistered = [] {
    // The report window belongs to this unit: it goes before the application object does.
    qAddPostRoutine(DestroyReportForm);
    return true;
  }();
  (void)cleanupRegistered;
  DestroyReportForm();
  frmReport = new TfrmReport;
  return frmReport;
}
