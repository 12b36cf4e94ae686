#pragma once

#include "common/controls/page_field.h"

#include <QList>

#include <vector>

// A model's own words for a row of the kit's radio pages, where its page
// words the row otherwise than the kit: the row's field name as the kit
// gives it ("apMode", "backupServer") and the model's label, marked for
// translation in the page's context (QT_TRANSLATE_NOOP).
struct RadioCaption
{
    const char *field;
    const char *text;
};

namespace RadioCaptions {

// The model's label of the row `field`; null where the kit's stands.
const char *Of(const QList<RadioCaption> &captions, const char *field);

// `fields` with the model's labels in the rows `captions` name: the table
// a page makes its rows of (a field table's handles reach its rows, which
// keep their places and names).
std::vector<PageField> Relabelled(const PageField *fields, int count, const QList<RadioCaption> &captions);
template <int N>
std::vector<PageField> Relabelled(const PageField (&fields)[N], const QList<RadioCaption> &captions)
{
    return Relabelled(fields, N, captions);
}

} // namespace RadioCaptions
