// The dialog provider switch and the pure helpers of the real dialogs.
#include "forms/LoginDialog.h"
#include "forms/QtDialogs.h"
#include "support/RecordingDialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using forms::FileDialogOptions;
using forms::RecordingDialogs;

TEST(DialogProvider, RecorderReplacesRealDialogsWhileItLives) {
  {
    // The recorder makes itself the dialog provider for its lifetime; once it is destroyed,
    // Dialogs() is a QtDialogs again.
    RecordingDialogs recorder;
    EXPECT_EQ(&forms::Dialogs(), &recorder);
  }
  EXPECT_NE(dynamic_cast<forms::QtDialogs*>(&forms::Dialogs()), nullptr);
}

TEST(FileFilterEntry, ListsBothSpellingsOfTheExtension) {
  struct Case {
    // The entry adds the other-case spelling after the given pattern; a bare asterisk has no
    // extension and stays alone.
    const char *description, *pattern, *entry;
  } cases[] = {
      {"Text File", "*.TXT", "Text File (*.TXT *.txt)"},
      {"Text file", "*.txt", "Text file (*.txt *.TXT)"},
      {"Anything", "*", "Anything (*)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::FileFilterEntry(c.description, c.pattern), c.entry) << c.pattern;
  }
}

TEST(QtFileDialog, IsSetUpFromTheOptions) {
  QTemporaryDir folder;
  const QString previous = folder.filePath("last.TXT");
  // Fields by position: title, filter description and pattern, default suffix, previous file,
  // three flags, then the extra filters, which follow the built filter in the list.
  FileDialogOptions save{"Save SQL as", "Text file", "*.TXT", "TXT", previous, true, false, false,
                         {"SQL File (*.sql)", "All Files (*)"}};
  QFileDialog dialog;
  forms::ConfigureFileDialog(dialog, save, QFileDialog::AcceptSave);

  EXPECT_EQ(dialog.windowTitle(), "Save SQL as");
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);  // need not exist
  EXPECT_EQ(dialog.nameFilters(),
            (QStringList{"Text file (*.TXT *.txt)", "SQL File (*.sql)", "All Files (*)"}));
  EXPECT_EQ(dialog.selectedNameFilter(), "Text file (*.TXT *.txt)");
  EXPECT_EQ(dialog.defaultSuffix(), "TXT");
  // The previous file gives both the folder the dialog opens in and the file it preselects.
  EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder.path()).absolutePath());
  EXPECT_EQ(dialog.selectedFiles(), QStringList{previous});
}

TEST(QtFileDialog, NameTypedWithoutExtensionGetsTheSelectedFiltersOwn) {
  struct Case {
    const char* entry;
    const char* suffix;
  } cases[] = {
      {"Text file (*.TXT *.txt)", "TXT"},
      {"SQL File (*.sql)", "sql"},
      {"All Files (*)", "TXT"},
      {"Odd ()", "TXT"},
      {"", "TXT"},
  };
  // DefaultSuffixFor takes the first extension in the entry's pattern, so *.TXT *.txt gives TXT; a
  // bare asterisk, empty parentheses or no entry at all fall back to the default passed in.
  for (const Case& c : cases)
    EXPECT_EQ(forms::DefaultSuffixFor(c.entry, "TXT"), c.suffix) << c.entry;

  FileDialogOptions load{"Load SQL from file", "Text File", "*.TXT", "TXT", {}, true, false, false,
                         {"SQL File (*.sql)", "All Files (*)"}};
  QFileDialog dialog;
  forms::ConfigureFileDialog(dialog, load, QFileDialog::AcceptOpen);
  dialog.selectNameFilter("SQL File (*.sql)");
  // The signal is emitted by hand, as a user's choice of filter would emit it; the dialog's
  // default suffix then follows the chosen filter.
  emit dialog.filterSelected("SQL File (*.sql)");
  EXPECT_EQ(dialog.defaultSuffix(), "sql");
}

TEST(LoginDialog, MasksThePasswordAndOffersTheKnownUser) {
  // The known user passed in comes back from UserName, and Password reads the text typed into the
  // masked field.
  forms::LoginDialog dialog("Sales", "alice");
  EXPECT_EQ(dialog.windowTitle(), "Database Login");
  EXPECT_EQ(dialog.edtPassword->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.UserName(), "alice");
  dialog.edtPassword->setText("secret");
  EXPECT_EQ(dialog.Password(), "secret");
}

TEST(DisplayLineBreaks, TurnsEveryCarriageReturnIntoOneLineBreak) {
  // Each carriage return and line feed pair becomes one line break, not two, and a lone carriage
  // return, even a last one, becomes one as well.
  EXPECT_EQ(forms::DisplayLineBreaks("Error connecting to database.\rError: x"),
            "Error connecting to database.\nError: x");
  EXPECT_EQ(forms::DisplayLineBreaks("a\r\nb\rc\nd"), "a\nb\nc\nd");
  EXPECT_EQ(forms::DisplayLineBreaks("reports.\r"), "reports.\n");
}

}  // namespace
