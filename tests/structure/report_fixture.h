// The window set over a throwaway alias registry, with the table details window pointed at a
// database made for the test, and the report preview captured instead of shown. Dialogs are
// recorded; the program's printer writes to a PDF file in the test's folder.
#pragma once

#include "app/frmMain.h"
#include "app/Startup.h"
#include "data/AliasRegistry.h"
#include "data/Session.h"
#include "forms/Dialogs.h"
#include "forms/TListBox.h"
#include "reporting/Preview.h"
#include "structure/frmReport.h"
#include "structure/frmTables.h"
#include "support/RecordingDialogs.h"
#include "support/PdfText.h"
#include "support/SqliteFile.h"

#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtMath>
#include <gtest/gtest.h>




class ReportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    data::Session::Default().SetRegistryPath(dir.filePath("aliases.ini"));
    CreateWindowSet();
    ASSERT_NE(frmReport, nullptr) << "the report window was not created";
    forms::CurrentPrinter().setOutputFormat(QPrinter::PdfFormat);
    forms::CurrentPrinter().setOutputFileName(dir.filePath("printed.pdf"));
    dialogs.Boxes.clear();
  }

  void TearDown() override {
    DestroyWindowSet();
    data::Session::Default().CloseDatabases();
    data::Session::Default().SetRegistryPath(QString());
  }

  // Runs a script on the database file (made when missing).
  static void Exec(const QString& path, const QByteArray& script) {
    EXPECT_TRUE(testsupport::MakeSqliteFile(path, script));
  }

  // A database under its own alias, made by the script.
  QString MakeDatabase(const QString& alias, const char* script) {
    const QString path = dir.filePath(alias + ".sqlite");
    Exec(path, script);
    data::Alias entry;
    entry.Name = alias;
    entry.Driver = "SQLITE";
    entry.Path = path;
    data::Session::Default().Aliases().Add(entry);
    return path;
  }

  // Connects to the alias as the user does (the main window shown, the alias selected, Connect
  // pressed; a connection to another alias ended first), checks that the table details window
  // lists `tables`, and opens the one at `selected`.
  void ShowTables(const QString& alias, const QStringList& tables, int selected = 0) {
    frmMain->Show();
    if (Connected() && ConnectedAlias() != alias) frmMain->btnConnectClick();
    if (!Connected()) {
      const QList<QListWidgetItem*> found =
          frmMain->lstAliases->findItems(alias, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << alias.toStdString();
      frmMain->lstAliases->setCurrentItem(found[0]);
      frmMain->btnConnectClick();
    }
    ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
    ASSERT_TRUE(Connected());
    ASSERT_EQ(ConnectedAlias(), alias);
    QStringList listed;
    for (int i = 0; i < frmTables->lstTables->count(); ++i)
      listed << frmTables->lstTables->item(i)->text();
    ASSERT_EQ(listed, tables);
    SelectTable(selected);
    frmTables->OpenSelectedTable(false);
  }

  static bool Connected() { return frmMain->btnConnect->text() == "&Disconnect from database"; }
  // The main window's caption ends in the alias it is connected to.
  static QString ConnectedAlias() { return frmMain->windowTitle().section(" - ", -1); }

  static void SelectTable(int position) {
    static_cast<forms::TListBox*>(frmTables->lstTables)->SetItemIndex(position);
  }
  static int SelectedTable() { return forms::ListItemIndex(frmTables->lstTables); }

  static QStringList FieldListNames() {
    QStringList names;
    for (int i = 0; i < frmTables->lvDetail->topLevelItemCount(); ++i)
      names << frmTables->lvDetail->topLevelItem(i)->text(0);
    return names;
  }

  // Presses a print button and returns the pages of the preview it opened; `inPreview` runs
  // while the preview is up.
  reporting::PageModel PressPrint(QPushButton* button,
                                  const std::function<void(reporting::Preview&)>& inPreview = {}) {
    reporting::PageModel pages;
    dialogs.PreviewAction = [&](reporting::Preview& preview) {
      pages = preview.Pages();
      if (inPreview) inPreview(preview);
    };
    button->click();
    dialogs.PreviewAction = {};  // it refers to this call's locals
    return pages;
  }

  // Success when `lines` are `text` wrapped: the text, in order, with only the spaces a
  // line broke at left out (a line may also break after "_", "." or other punctuation, where
  // nothing is left out).
  static ::testing::AssertionResult WrapsWhole(const QStringList& lines, const QString& text) {
    qsizetype at = 0;
    for (const QString& line : lines) {
      if (!line.startsWith(' '))
        while (at < text.size() && text[at] == ' ') ++at;
      if (QStringView(text).mid(at, line.size()) != line)
        return ::testing::AssertionFailure()
               << "line \"" << line.toStdString() << "\" is not at " << at << " of \""
               << text.toStdString() << "\"";
      at += line.size();
    }
    while (at < text.size() && text[at] == ' ') ++at;
    if (at != text.size())
      return ::testing::AssertionFailure() << "lines end at " << at << " of \""
                                           << text.toStdString() << "\"";
    return ::testing::AssertionSuccess();
  }

  static QString PdfText(const QString& fileName) { return testsupport::PdfText(fileName); }

  // The text the PDF holds inside a box of one page (mm from the paper's top-left corner).
  static QString PdfTextIn(const QString& fileName, int page, const QRectF& box) {
    constexpr double kPointsPerMm = 72 / 25.4;  // pdftotext crops in pixels at 72 dpi
    return testsupport::PdfText(
        fileName, {"-f", QString::number(page), "-l", QString::number(page), "-r", "72", "-x",
                   QString::number(qFloor(box.left() * kPointsPerMm)), "-y",
                   QString::number(qFloor(box.top() * kPointsPerMm)), "-W",
                   QString::number(qCeil(box.width() * kPointsPerMm)), "-H",
                   QString::number(qCeil(box.height() * kPointsPerMm))});
  }

  // Every item of a page as a line of text, the page number left out: two pages with the
  // same lines look the same.
  // The page number is left out (text and width, of its box and of the white box behind it):
  // the same table is on another page of another report.
  static QStringList PageSignature(const reporting::Page& page) {
    QList<QPointF> numberPlaces;
    for (const reporting::PageItem& item : page.items)
      if (const auto* text = std::get_if<reporting::TextItem>(&item))
        if (text->element == QLatin1String("QRSysData2")) numberPlaces << text->box.topLeft();
    const auto box = [&](const QRectF& r) {
      const bool number = numberPlaces.contains(r.topLeft());
      return QString::asprintf("%.2f,%.2f ", r.left(), r.top()) +
             (number ? QStringLiteral("#") : QString::asprintf("%.2f", r.width())) +
             QString::asprintf("x%.2f", r.height());
    };
    QStringList lines;
    for (const reporting::PageItem& item : page.items) {
      if (const auto* text = std::get_if<reporting::TextItem>(&item)) {
        const bool number = text->element == QLatin1String("QRSysData2");
        lines << text->element + ' ' + box(text->box) + ' ' + text->font.toString() + ' ' +
                     (number ? QStringLiteral("#") : text->text);
      } else if (const auto* rect = std::get_if<reporting::RectItem>(&item)) {
        lines << "rect " + box(rect->box) + ' ' + rect->fill.name() + ' ' + rect->outline.name();
      } else if (const auto* line = std::get_if<reporting::LineItem>(&item)) {
        lines << QString::asprintf("line %.2f,%.2f %.2f,%.2f", line->from.x(), line->from.y(),
                                   line->to.x(), line->to.y());
      } else if (const auto* image = std::get_if<reporting::ImageItem>(&item)) {
        lines << "image " + box(image->box) + QString::number(image->image.cacheKey() != 0);
      }
    }
    return lines;
  }

  // The all-tables report built the one-table way: each listed table opened on its own and
  // its selected-structure report, one after another.
  reporting::PageModel PerTablePages(const QString& alias, const QStringList& tables) {
    reporting::PageModel all;
    for (int i = 0; i < tables.size(); ++i) {
      ShowTables(alias, tables, i);
      reporting::PageModel one = PressPrint(frmTables->btnPrintThisStruct);
      for (reporting::Page& page : one.pages) all.pages.push_back(std::move(page));
    }
    return all;
  }

  // Same pages, page by page and item by item; the page numbers run from 1.
  static void ExpectSamePages(const reporting::PageModel& actual,
                              const reporting::PageModel& expected) {
    ASSERT_EQ(actual.pages.size(), expected.pages.size());
    for (std::size_t i = 0; i < actual.pages.size(); ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      EXPECT_EQ(actual.pages[i].TextOf("QRSysData2"), QString::number(i + 1));
      EXPECT_EQ(PageSignature(actual.pages[i]).join('\n').toStdString(),
                PageSignature(expected.pages[i]).join('\n').toStdString());
    }
  }

  QTemporaryDir dir;
  forms::RecordingDialogs dialogs;
};
