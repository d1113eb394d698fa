/*
 * Reads a page's text items in the order they were appended, skipping rectangles, lines and
 * images.
 */
#include "reporting/PageModel.h"

namespace reporting {

QStringList Page::Texts() const {
  QStringList texts;
  for (const PageItem& item : items)
    if (const auto* text = std::get_if<TextItem>(&item)) texts << text->text;
  return texts;
}

QString Page::TextOf(const QString& element) const {
  for (const PageItem& item : items)
    if (const auto* text = std::get_if<TextItem>(&item); text && text->element == element)
      return text->text;
  // A null QString tells a caller the element printed nothing, unlike an empty line it printed.
  return QString();
}

QStringList Page::TextsOf(const QString& element) const {
  QStringList texts;
  for (const PageItem& item : items)
    if (const auto* text = std::get_if<TextItem>(&item); text && text->element == element)
      texts << text->text;
  return texts;
}

}  // namespace reporting
