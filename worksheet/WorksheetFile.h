// A worksheet's text file: read as statement files are (valid UTF-8 as UTF-8, with or without
// a byte-order mark, anything else as the 8-bit code page) and written back in the encoding
// it was read in, so a file loaded and saved unchanged keeps its bytes. Line breaks are LF in
// the editor; the file's own kind (CR LF or LF) is kept for saving.
#pragma once

#include "data/TextDecoding.h"

#include <QString>

struct WorksheetFile {
  QString Text;  // with LF line breaks
  data::TextEncoding Encoding = data::TextEncoding::Utf8;
  bool CrLf = false;  // the file broke its lines with CR LF

  // Raises EFOpenError ("Cannot open file %s") when it cannot be read.
  static WorksheetFile Load(const QString& fileName);
  // Writes `text` as this file's encoding and line breaks; the old file is replaced only once
  // the new one is complete. Raises EFCreateError ("Cannot create file %s").
  void Save(const QString& fileName, const QString& text) const;
};
