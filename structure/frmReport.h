// The structure report window: never shown; it owns the report qrMain with its bands and
// elements, and the hooks that walk the table list of the table details window, the fields
// of tblInfo and tblInfo's index definitions while the report layer generates the pages.
#pragma once

#include "data/IndexDef.h"
#include "forms/TForm.h"
#include "reporting/Report.h"

#include <QImage>
#include <cstdint>

namespace data {
class TTable;
}

// Set once by start-up: true when the report window could be created (the table details
// window offers the report only then); never changes afterwards.
extern bool ReportsAvailable;

// Report cursors; every generation sets them before use.
extern std::int32_t TableCursor;  // position in frmTables->lstTables (all-tables reports)
extern std::int32_t FieldCursor;  // field of tblInfo being printed; -1 outside the field group
extern std::int32_t IndexCursor;  // index definition being printed; -1 outside the index group
// From qrMainBeforePrint until the first qrMainNeedData: the first table is prepared and its
// first page has begun.
extern bool FirstTablePending;

class TfrmReport : public forms::TForm {
  Q_OBJECT

 public:
  explicit TfrmReport(QWidget* parent = nullptr);
  ~TfrmReport() override;

  reporting::Report qrMain{QStringLiteral("SQL Vintor table structure report")};

  reporting::Band* qrbPageHeader;
  reporting::Shape* QRShape1;
  reporting::Label* QRLabel3;
  reporting::Label* QRLabel4;
  reporting::SystemData* QRSysData1;
  reporting::Label* QRLabel5;
  reporting::SystemData* QRSysData2;
  reporting::Label* labDatabase;
  reporting::Label* QRLabel2;
  reporting::Label* labTableName;

  // Prints in place of the fields and indexes of a table that could not be read.
  reporting::SubDetail* qrbUnreadable;
  reporting::Label* labUnreadable;

  reporting::SubDetail* qrbFieldDetail;
  reporting::Band* qrbFieldHeader;
  reporting::Shape* QRShape2;
  reporting::Label* QRLabel7;
  reporting::Label* QRLabel6;
  reporting::Label* QRLabel1;
  reporting::Label* Required;
  reporting::Label* QRLabel8;
  reporting::Label* labFieldname;
  reporting::Label* labType;
  reporting::Label* labSize;
  reporting::ImageElement* imgRequired;
  reporting::ImageElement* imgIndexed;
  reporting::Band* GroupFooterBand1;
  reporting::Shape* QRShape3;

  reporting::SubDetail* qrbIndexDetail;
  reporting::Band* grpIndexHeader;
  reporting::Label* QRLabel9;
  reporting::Label* QRLabel11;
  reporting::Label* labIndexName;
  reporting::Label* QRLabel12;
  reporting::Label* labIndexOptions;
  reporting::Label* QRLabel13;
  reporting::Label* labIndexFields;
  reporting::Label* QRLabel14;
  reporting::Label* QRLabel15;
  reporting::Label* QRLabel16;
  reporting::Label* labFilterExpression;

  // The tick picture (17 x 16, a green tick on white); the field band's images show it.
  QImage imgTick;

  // Hooks the report layer calls.
  void qrMainBeforePrint(reporting::Report& Sender, bool& PrintReport);
  void qrMainNeedData(reporting::Report& Sender, bool& MoreData);
  void qrbUnreadableNeedData(reporting::SubDetail& Sender, bool& MoreData);
  void qrbFieldDetailNeedData(reporting::SubDetail& Sender, bool& MoreData);
  void qrbIndexDetailNeedData(reporting::SubDetail& Sender, bool& MoreData);
  void qrbFieldDetailBeforePrint(reporting::Band& Sender, bool& PrintBand);
  void labTableNamePrint(reporting::Label& Sender, QString& Value);
  void labFieldnamePrint(reporting::Label& Sender, QString& Value);
  void labTypePrint(reporting::Label& Sender, QString& Value);
  void labSizePrint(reporting::Label& Sender, QString& Value);
  void labIndexNamePrint(reporting::Label& Sender, QString& Value);
  void labIndexOptionsPrint(reporting::Label& Sender, QString& Value);
  void labIndexFieldsPrint(reporting::Label& Sender, QString& Value);
  void QRLabel15Print(reporting::Label& Sender, QString& Value);
  void labFilterExpressionPrint(reporting::Label& Sender, QString& Value);
  void labUnreadablePrint(reporting::Label& Sender, QString& Value);

  // Fills Desc with the definition whose 1-based number is IndexCursor + 1 on the open
  // Table. Our descriptor carries the whole condition of a partial index, however long.
  void GetIndexDesc(data::TTable* Table, data::IndexDef& Desc);

  // "Primary   Unique   Descending   Expression   Case-Insensitive" for the options held,
  // in that order; "<None>" for none.
  static QString IndexOptionsText(data::IndexOptions Options);

  // Generates the report and shows its preview; returns when the preview window closes.
  // Printing from the preview goes to the program's current printer. A failure of a hook
  // comes out of this call.
  void Preview();
  // The connection is ending: closes the open preview first, so nothing in it can read the
  // database again, and tells the print button that opened it to leave the tables alone.
  void ClosePreview();
  // The last preview was closed by ClosePreview, not by the user.
  bool PreviewClosedByDisconnect() const { return previewClosedByDisconnect_; }

 private:
  void CreateReport();
  void CreatePageHeader();
  void CreateFieldGroup();
  void CreateIndexGroup();
  void CreateUnreadableGroup();
  void ConnectHooks();
  void OpenTableForReport();
  const data::IndexDef& CurrentIndexDef() const;

  bool previewClosedByDisconnect_ = false;
  // The table being reported could not be read: its page shows why instead of its structure.
  bool tableUnreadable_ = false;
  QString unreadableMessage_;       // the failure's own message
  bool unreadablePending_ = false;  // its explanation is still to print
};

extern TfrmReport* frmReport;

// Builds frmReport (replacing an earlier one). Raises a failure of the message-carrying
// family when reports cannot be offered; start-up guards it.
TfrmReport* CreateReportForm();
