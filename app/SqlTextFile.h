// SQL text files: plain text with CR LF line breaks, no header. A file that is valid UTF-8
// (with or without a byte-order mark) is read as UTF-8, any other as the 8-bit code page, and
// it is written back the way it was read, so loading and saving keeps its bytes. Loading
// turns every line break of the file into CR LF; saving writes the statement text exactly and
// replaces an existing file only once the new one is complete.
#pragma once

#include "data/TextDecoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>

namespace sqlfile {

// Largest text a statement box takes, in bytes after line-break normalisation. Far beyond
// any statement a person types, and small enough that loading a stray huge file fails fast
// instead of freezing the editor.
inline constexpr std::int64_t MemoCapacity = 64 * 1024 * 1024;
// Longest line a statement box takes, in bytes. The box lays a line out whole on every change
// of it (about a second for a line of this length), so a longer one would freeze the window.
inline constexpr std::int64_t MemoLineCapacity = 1024 * 1024;
// Beyond this many characters on one line the box wraps anywhere, not at word boundaries:
// Qt's word wrap searches a line without blanks again for each row, at the square of its length.
inline constexpr qsizetype WordWrapLineLimit = 10000;

// The length of the longest line of `text` (lines end at LF; a CR before it is not counted).
qsizetype LongestLine(QByteArrayView text);
qsizetype LongestLine(QStringView text);

// Every line break (CR LF, a lone CR, a lone LF) becomes one CR LF; LF CR is two breaks.
QByteArray NormaliseLineBreaks(QByteArrayView bytes);

// A statement box stores its line breaks as "\n": the file's text ready for the editor,
// with the encoding the bytes were in.
data::DecodedText EditorTextFromFileBytes(QByteArrayView bytes);
// The editor's raw text (QTextDocument::toRawText: paragraph and line separators, no
// replaced spaces) with every line break written as CR LF; nothing added at the end.
QString TextWithCrLfBreaks(const QString& editorText);
// The same as the file's bytes in encoding (new text: UTF-8 without a byte-order mark).
QByteArray FileBytesFromEditorText(const QString& editorText,
                                   data::TextEncoding encoding = data::TextEncoding::Utf8);

// Reads, normalises and decodes the whole file.
// Raises EFOpenError "Cannot open file %s", or Exception "Text exceeds memo capacity" (the
// whole text, or one line of it, is beyond what a statement box takes).
data::DecodedText ReadSqlFile(const QString& fileName);
// Creates or atomically replaces the file with exactly these bytes; on failure an existing
// file is left whole. Where no temporary file can be made beside it (a folder the user may
// not write to, holding a file the user may), the file is overwritten in place instead.
// Raises EFCreateError "Cannot create file %s".
void WriteSqlFile(const QString& fileName, const QByteArray& bytes);

}  // namespace sqlfile
