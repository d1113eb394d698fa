// The layout of qrMain: A4 with 10 mm margins, the page header, the field group and the index
// group, every element at its place in millimetres within its band.
#include "structure/frmReport.h"

namespace {

using reporting::Label;
using reporting::ShapeKind;
using reporting::SystemDataKind;

// Builds a report font by family and point size; bold, italic and underline are off unless passed,
// so ReportFont("Arial", 10) is plain 10-point Arial and ReportFont("Arial", 10, true, true) is
// bold italic.
QFont ReportFont(const char* family, int points, bool bold = false, bool italic = false,
                 bool underline = false) {
  QFont font(QString::fromLatin1(family), points);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

// Returns the label it was given, so it can wrap an AddLabel call in place; the field header uses
// it for the captions that lie inside the grey-filled QRShape2.
Label* Transparent(Label* label) {
  label->Transparent = true;
  return label;
}

// Like Transparent, returns its argument so the flag can be set inline on a freshly added label.
Label* Centred(Label* label) {
  label->Centred = true;
  return label;
}

// A structure report that loses a word of a name or a condition is wrong: every label prints
// its whole text, wrapping where it does not fit, and its band makes room for the lines.
void StretchLabels(reporting::Band* band) {
  // Groups built without a header or footer, such as qrbUnreadable, hand null here, and the call
  // does nothing.
  if (!band) return;
  for (const auto& element : band->Elements())
    if (auto* label = dynamic_cast<Label*>(element.get())) label->Stretch = true;
}

// Reaches only bands that already exist, so it has to run after every group is built; CreateReport
// calls it last, and a label added after this call would not stretch.
void StretchEveryLabel(reporting::Report& report) {
  StretchLabels(report.PageHeader());
  for (const auto& group : report.SubDetails()) {
    StretchLabels(group->Header());
    StretchLabels(group.get());
    StretchLabels(group->Footer());
  }
}

}  // namespace

void TfrmReport::CreateReport() {
  qrMain.Page = reporting::PageSettings{};  // A4 portrait, 10 mm margins: bands 190 mm wide
  qrMain.DefaultFont = ReportFont("Arial", 10);
  CreatePageHeader();
  // The unreadable group is added ahead of the field group, at the place where a table's fields
  // would begin.
  CreateUnreadableGroup();
  CreateFieldGroup();
  CreateIndexGroup();
  StretchEveryLabel(qrMain);
}

void TfrmReport::CreatePageHeader() {
  const QFont times12 = ReportFont("Times New Roman", 12);
  // The header is 27.8 mm tall: the frame ends at 19.3 mm (2.1 + 17.2), and the "Table:" line sits
  // below it at 21.2 mm.
  qrbPageHeader = qrMain.CreatePageHeader("qrbPageHeader", 27.8);
  QRShape1 = qrbPageHeader->AddShape("QRShape1", 2.1, 2.1, 185.5, 17.2, ShapeKind::Rectangle);
  QRLabel3 = Centred(qrbPageHeader->AddLabel("QRLabel3", 0, 4.2, "Table Structure Report",
                                             ReportFont("Times New Roman", 16, true, false, true)));
  // The layout's 54.8 mm box is narrower than the title in this face (56.2 mm): wrapped, the
  // title would lose "Report". A wider box, centred like the narrow one, keeps it on one line.
  QRLabel3->SetFixedBox(64.0, 6.6, Qt::AlignHCenter);
  QRLabel4 = qrbPageHeader->AddLabel("QRLabel4", 7.9, 5.3, "Date:", times12);
  QRSysData1 = qrbPageHeader->AddSystemData("QRSysData1", 17.5, 5.3, SystemDataKind::Date, times12);
  QRLabel5 = qrbPageHeader->AddLabel("QRLabel5", 160.3, 5.3, "Page:", times12);
  QRSysData2 =
      qrbPageHeader->AddSystemData("QRSysData2", 170.9, 5.3, SystemDataKind::PageNumber, times12);
  labDatabase = Centred(qrbPageHeader->AddLabel("labDatabase", 0, 12.7, "Database: ",
                                                ReportFont("Times New Roman", 12, false, true)));
  QRLabel2 = qrbPageHeader->AddLabel("QRLabel2", 6.3, 21.2, "Table:", ReportFont("Arial", 10, true));
  labTableName = qrbPageHeader->AddLabel("labTableName", 19.1, 21.2, "labTableName",
                                         ReportFont("Arial", 10, true, true));
}

// Where a table's fields would begin: one line, wrapped over the band's width when the
// engine's message is long.
void TfrmReport::CreateUnreadableGroup() {
  qrbUnreadable = qrMain.AddSubDetail("qrbUnreadable", 10.6);
  // With PrintIfEmpty off, a table whose hook reports no data gets no empty band here, so a
  // readable table's page carries no trace of this group.
  qrbUnreadable->PrintIfEmpty = false;
  labUnreadable = qrbUnreadable->AddLabel("labUnreadable", 8.2, 3.4, "labUnreadable",
                                          ReportFont("Arial", 10, false, true));
}

void TfrmReport::CreateFieldGroup() {
  const QFont arial10 = ReportFont("Arial", 10);
  const QFont arial10Bold = ReportFont("Arial", 10, true);
  qrbFieldDetail = qrMain.AddSubDetail("qrbFieldDetail", 10.6);
  qrbFieldDetail->PrintIfEmpty = false;

  qrbFieldHeader = qrbFieldDetail->CreateHeader("qrbFieldHeader", 10.8);
  QRShape2 = qrbFieldHeader->AddShape("QRShape2", 2.1, 2.1, 185.5, 7.7, ShapeKind::Rectangle);
  // A light grey fill; the captions above it are made transparent so the grey shows behind their
  // text.
  QRShape2->Fill = QColor(192, 192, 192);
  QRLabel7 = Transparent(qrbFieldHeader->AddLabel("QRLabel7", 8.2, 3.4, "Field Name", arial10Bold));
  QRLabel6 = Transparent(qrbFieldHeader->AddLabel("QRLabel6", 66.7, 3.4, "Type", arial10Bold));
  QRLabel1 = Transparent(qrbFieldHeader->AddLabel("QRLabel1", 113.2, 3.4, "Size", arial10Bold));
  Required = Transparent(qrbFieldHeader->AddLabel("Required", 142.9, 3.4, "Required", arial10Bold));
  QRLabel8 = Transparent(qrbFieldHeader->AddLabel("QRLabel8", 161.9, 3.4, "Indexed", arial10Bold));

  labFieldname = qrbFieldDetail->AddLabel("labFieldname", 8.5, 1.1, "labFieldname", arial10);
  // The fixed box is 29.9 mm wide, so a field name runs from 8.5 to 38.4 mm and, once stretched,
  // wraps there instead of running into the Type column at 66.7 mm.
  labFieldname->SetFixedBox(29.9, 4.5);
  labType = qrbFieldDetail->AddLabel("labType", 66.7, 1.1, "labType", arial10);
  labType->SetFixedBox(29.9, 4.5);
  labSize = qrbFieldDetail->AddLabel("labSize", 113.2, 1.1, "labSize", arial10);
  labSize->SetFixedBox(25.7, 4.5);
  // Each tick sits 5.3 mm right of its column caption's left edge: Required at 142.9 mm gives
  // 148.2, and Indexed at 161.9 gives 167.2.
  imgRequired = qrbFieldDetail->AddImage("imgRequired", 148.2, 2.1);
  imgRequired->SetPicture(imgTick);
  imgIndexed = qrbFieldDetail->AddImage("imgIndexed", 167.2, 2.1);
  imgIndexed->SetPicture(imgTick);

  GroupFooterBand1 = qrbFieldDetail->CreateFooter("GroupFooterBand1", 8.7);
  // A horizontal rule from 20.6 to 169.0 mm (20.6 + 148.4) closes each table's field list.
  QRShape3 = GroupFooterBand1->AddShape("QRShape3", 20.6, 2.1, 148.4, 3.4, ShapeKind::HorizontalLine);
}

void TfrmReport::CreateIndexGroup() {
  const QFont arial10 = ReportFont("Arial", 10);
  const QFont arial10Italic = ReportFont("Arial", 10, false, true);
  const QFont arial10Bold = ReportFont("Arial", 10, true);
  // One index fills a 32.5 mm band with four caption rows at 1.1, 7.4, 13.8 and 20.1 mm, roughly
  // 6.3 mm apart; stretched labels may push the band taller.
  qrbIndexDetail = qrMain.AddSubDetail("qrbIndexDetail", 32.5);
  qrbIndexDetail->PrintIfEmpty = false;

  grpIndexHeader = qrbIndexDetail->CreateHeader("grpIndexHeader", 10.6);
  QRLabel9 = Centred(grpIndexHeader->AddLabel("QRLabel9", 0, 2.1, "Index Definitions",
                                              ReportFont("Times New Roman", 12, true, true, true)));
  // A 77.8 mm box, centred horizontally within its band, holds the heading on one line.
  QRLabel9->SetFixedBox(77.8, 5.3, Qt::AlignHCenter);

  QRLabel11 = qrbIndexDetail->AddLabel("QRLabel11", 6.3, 1.1, "Index Name:", arial10Bold);
  // Each value label starts just past its caption: "Index Name:" begins at 6.3 mm and its value at
  // 29.6 mm.
  labIndexName = qrbIndexDetail->AddLabel("labIndexName", 29.6, 1.1, "labIndexName",
                                          ReportFont("Arial", 10, true, true));
  QRLabel12 = qrbIndexDetail->AddLabel("QRLabel12", 90.0, 1.1, "Options:", arial10);
  labIndexOptions = qrbIndexDetail->AddLabel("labIndexOptions", 105.8, 1.1, "labIndexOptions", arial10Italic);
  QRLabel13 = qrbIndexDetail->AddLabel("QRLabel13", 6.3, 7.4, "Fields: ", arial10);
  labIndexFields = qrbIndexDetail->AddLabel("labIndexFields", 21.2, 7.4, "labIndexFields", arial10Italic);
  QRLabel14 = qrbIndexDetail->AddLabel("QRLabel14", 6.3, 13.8, "Expression:", arial10);
  QRLabel15 = qrbIndexDetail->AddLabel("QRLabel15", 27.5, 13.8, "QRLabel15", arial10Italic);
  QRLabel16 = qrbIndexDetail->AddLabel("QRLabel16", 6.3, 20.1, "Sub (Filter) Expression:", arial10);
  labFilterExpression = qrbIndexDetail->AddLabel("labFilterExpression", 48.7, 20.1,
                                                 "labFilterExpression", arial10Italic);
}
