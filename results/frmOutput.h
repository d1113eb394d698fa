// The results window: the open result set of qryMain in a read-only grid, the time the
// statement took, and the BLOB panel that shows the current field as text or as a hex dump.
#pragma once

#include "data/FieldType.h"
#include "data/ValueText.h"
#include "forms/TForm.h"
#include "results/BlobTextView.h"  // memBlob is one, used as a QPlainTextEdit elsewhere

#include <QByteArray>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class THexDump;

namespace data {
class TDataSet;
class TDataSource;
class TField;
}  // namespace data

namespace forms {
class MainPaneShare;
class TDBGrid;
}  // namespace forms

class TfrmOutput : public forms::TForm {
  Q_OBJECT

 public:
  // `query` is the dataset the window shows for the whole run (start-up passes frmMain's
  // qryMain).
  explicit TfrmOutput(data::TDataSet* query, QWidget* parent = nullptr);
  ~TfrmOutput() override;

  // Top bar.
  QFrame* Panel2;
  QLabel* Label1;
  QLabel* labQueryTime;
  QPushButton* Button1;
  QCheckBox* chkShowBlob;
  // Grid area: the grid, the splitter and the BLOB panel.
  QFrame* Panel1;
  QSplitter* Splitter1;
  QFrame* panGrid;
  forms::TDBGrid* grdOutput;
  QFrame* panBlob;
  QFrame* Panel3;
  QTabWidget* pcData;
  QWidget* tsText;
  TBlobTextView* memBlob;
  QWidget* tsHex;
  QWidget* tsNoBlob;
  QLabel* Label2;
  QLabel* Label3;
  // Bound to the window's query (frmMain's qryMain) for the program's life.
  data::TDataSource* srcOutput;

  // Owned by tsHex. Shows the value last loaded where the query stores it, without a copy
  // (a copy of a 200 MB value held the window for seconds): the query keeps the bytes until
  // it closes, and closing takes them from the view first.
  THexDump* HexView = nullptr;

  void FormCreate();
  void FormDestroy();
  // The query closed: the bytes the hex page points at are about to go.
  void srcOutputClosed();
  void Button1Click();
  void chkShowBlobClick();
  void grdOutputColEnter();
  void srcOutputDataChange(data::TField* field);

  bool HasBlobColumns();
  void UpdateBlobView();
  void LoadBlobData();

  // The BLOB panel's page for a field type.
  enum class BlobPage { Text, Hex, NoBlob };
  static BlobPage PageFor(data::TFieldType type);
  // Types that make the check box available when the window is shown.
  static bool IsLargeDataType(data::TFieldType type);

 protected:
  void FormShow() override;
  void hideEvent(QHideEvent* event) override;

 private:
  void CreateControls();
  void CreateTopBar();
  void CreateGridArea();
  void CreateBlobPanel();
  void SetTabOrder();
  void SetShowBlobChecked(bool checked);
  // The window's size and the BLOB panel's width, kept between runs (frmOutputKeptLayout.cpp).
  void RestoreKeptLayout();
  void KeepLayout();
  // Names for assistive technology where a control has no caption (frmOutputAccessible.cpp).
  void NameControls();

  std::unique_ptr<data::TDataSource> srcOutputOwner_;
  // The value the BLOB panel shows: the hex view points at its bytes, which for a number are
  // the text held here rather than bytes in the query's rows.
  data::ValueText shownValue_;
  // The BLOB panel's width as the user left it, and the grid's third of the splitter.
  forms::MainPaneShare* blobPanelShare_ = nullptr;
};

extern TfrmOutput* frmOutput;
