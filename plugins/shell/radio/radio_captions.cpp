/*
 * Lays a model's labels over a copy of a field table, matched by field name.
 */
#include "plugins/shell/radio/radio_captions.h"

const char *RadioCaptions::Of(const QList<RadioCaption> &captions, const char *field)
{
    // The first match wins; a later duplicate has no effect.
    for (const RadioCaption &caption : captions) {
        if (PageFieldNames::Same(caption.field, field))
            return caption.text;
    }
    return nullptr;
}

std::vector<PageField> RadioCaptions::Relabelled(const PageField *fields, int count,
                                                 const QList<RadioCaption> &captions)
{
    std::vector<PageField> rows(fields, fields + count);
    for (PageField &row : rows) {
        // Null means no caption names this row, which then keeps its copied label.
        if (const char *label = Of(captions, row.name))
            row.label = label;
    }
    return rows;
}
