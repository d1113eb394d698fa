// The text of a PDF file as poppler's pdftotext reads it, for tests of what a report printed.
#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// `options` come before the file name (page range, crop box); the default keeps the words
// where they stand on the page. Empty when pdftotext fails or takes over a minute.
QString PdfText(const QString& fileName, const QStringList& options = {"-layout"});

}  // namespace testsupport
