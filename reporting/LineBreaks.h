// Where a line of report text may end. The report prints names and SQL (billing_postal_code,
// "Archive"."Old Orders", lower(name::text) varchar_pattern_ops), where a word in the sense of
// natural language is often the whole text: a line breaks after a space, and after an
// underscore, a dot or any other punctuation or symbol that ends a run of them
// ("billing_" | "postal_code", "name::" | "text", never inside "->" or "::"), unless the run
// follows a space and so opens the word after it (" '" | "status" never). Only when no such
// place lies within the width does a line break inside a word, as late as it fits.
// Pure: widths come from the caller's measure.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace reporting {

// True when a line may end before text[at] (0 < at < text.size()).
bool MayBreakBefore(QStringView text, qsizetype at);

// Breaks one paragraph (no line breaks in it) into lines no wider than `width`, each as long
// as fits. A line keeps no space it broke at: trailing spaces are dropped and the next line
// starts after them. Every line holds at least one character (one grapheme), however narrow
// the width. `widthOf` measures a piece of text in the unit of `width`.
QStringList BreakParagraph(const QString& text, double width,
                           const std::function<double(QStringView)>& widthOf);

}  // namespace reporting
