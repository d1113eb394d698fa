// The table details window: the tables of the connected database and, for the selected one,
// its fields with type, size, required and key column. It owns tblInfo, the one table object
// through which every table structure is read, and starts the structure report.
#pragma once

#include "data/TTable.h"
#include "forms/TForm.h"
#include "forms/TListBox.h"

#include <QIcon>
#include <QList>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;

enum TReportScope : std::uint8_t { scAllTables = 0, scSelectedTable = 1 };
// Which tables the structure report covers; set by the print buttons just before the preview.
extern TReportScope ReportScope;

class TfrmTables : public forms::TForm {
  Q_OBJECT

 public:
  // `aliasList` is the main window's alias list (frmMain's lstAliases): while connected, its
  // selected item is the connected alias, read as the database name of every table opened.
  explicit TfrmTables(forms::TListBox* aliasList, QWidget* parent = nullptr);
  ~TfrmTables() override;

  QFrame* panTables;
  QLabel* Panel2;
  forms::TListBox* lstTables;
  QSplitter* Splitter1;
  QTreeWidget* lvDetail;
  QFrame* Panel1;
  QPushButton* btnPrintAllStruct;
  QPushButton* btnPrintThisStruct;
  QPushButton* BitBtn2;
  QCheckBox* chkOnTop;
  QList<QIcon> ImageList1;
  data::TTable* tblInfo;
  forms::TListBox* lstAliases;  // frmMain's, never owned

  void FormCreate();
  void lstTablesClick();
  void chkOnTopClick();
  void BitBtn2Click();
  // The print buttons (frmTablesPrint.cpp).
  void btnPrintAllStructClick();
  void btnPrintThisStructClick();

  void OpenSelectedTable(bool ForReport);
  // A report over every table reads all their structures from the selected alias at once;
  // tblInfo then opens each table from that read until it is forgotten again.
  void PrefetchAllStructures();
  void ForgetPrefetchedStructures();
  void FillFieldList(data::TTable* Table);
  static QString FieldTypeName(const data::TField* Field);
  static QString FieldTypeName(data::TFieldType DataType);
  static QString YesNoText(bool Value);

 protected:
  void FormShow() override;
  void FormActivate() override;

 private:
  void CreateControls();
  void CreateDetailColumns();
  // "Field Name" and "Type" as wide as their widest text, the header's included.
  void FitTextColumns();
};

extern TfrmTables* frmTables;
