/*
 * Reads option lists from text files and edits existing lists pair by pair. Value text from a file
 * line or a caller goes through MakeItem, where the list's kind decides whether it is kept as a
 * number or as text. Loading gathers raw pairs first and builds the list at the end. Inserting and
 * removing copy the items out with ItemsOf, change the copy and let Rebuild replace the list's
 * contents.
 */
#include "common/option_list_file.h"

#include "common/message_file.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/text_helpers.h"

#include <QList>
#include <QStringList>

namespace {

const QString kValueTypeKey = QStringLiteral("ValueType");
const QString kCaseKey = QStringLiteral("CaseSensitivity");
const QString kFileNamePlaceholder = QStringLiteral("[FILENAME]");

struct RawPair
{
    QString value;
    QString label;
};

// Sets either the number or the text, according to `kind`; the other field keeps its default.
NvOptionList::Item MakeItem(int kind, const QString &value, const QString &label)
{
    NvOptionList::Item item;
    if (kind == NvOptionList::IntegerValues)
        item.number = AtoiText(value);
    else
        item.text = value;
    item.label = label;
    return item;
}

int ValueTypeOf(const QString &word)
{
    if (word.compare(QLatin1String("HEAD"), Qt::CaseInsensitive) == 0)
        return NvOptionList::TextPrefixes;
    if (word.compare(QLatin1String("STR"), Qt::CaseInsensitive) == 0)
        return NvOptionList::TextValues;
    return NvOptionList::IntegerValues;
}

// The list rebuilt with the same kind and case rule from a changed item list.
void Rebuild(NvOptionList *list, const QList<NvOptionList::Item> &items)
{
    NvOptionList rebuilt(nullptr, list->GetKind(), list->IsCaseSensitive());
    for (const NvOptionList::Item &item : items)
        rebuilt.AppendItem(item);
    *list = rebuilt;
}

QList<NvOptionList::Item> ItemsOf(const NvOptionList &list)
{
    QList<NvOptionList::Item> items;
    for (int i = 0; i < list.GetCount(); ++i)
        items.append(list.GetAt(i));
    return items;
}

} // namespace

void LoadOptionListFile(NvOptionList *list, const QString &path)
{
    QStringList lines;
    if (!ReadTextFileLines(path, &lines)) {
        const int code = NvCode::OptionFileReadFailed;
        throw CNVException(ReplacePlaceholder(NvCodeText(code), kFileNamePlaceholder, path), code);
    }
    int kind = list->GetKind();
    bool caseSensitive = list->IsCaseSensitive();
    // Pairs stay raw text until the last line is read, since a later "ValueType=" line still
    // applies to them: "1,One" followed by "ValueType=STR" is stored with the text "1".
    QList<RawPair> pairs;
    for (const QString &raw : std::as_const(lines)) {
        const QString line = raw.trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0) {
            if (equals == 0)
                continue;
            const QString key = line.left(equals);
            const QString value = line.mid(equals + 1);
            // Only the ends of the line were stripped, so "ValueType = STR" gives the key
            // "ValueType " with its blank and matches neither name.
            if (key == kValueTypeKey)
                kind = ValueTypeOf(value);
            else if (key == kCaseKey)
                caseSensitive = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // Only the first comma splits: "5,Five, or more" gives the value "5" and the label "Five,
        // or more".
        const qsizetype comma = line.indexOf(u',');
        if (comma > 0)
            pairs.append({line.left(comma), line.mid(comma + 1)});
    }
    NvOptionList loaded(nullptr, kind, caseSensitive);
    for (const RawPair &pair : std::as_const(pairs))
        loaded.AppendItem(MakeItem(kind, pair.value, pair.label));
    *list = loaded;
}

void OptionListAdd(NvOptionList *list, const QString &value, const QString &label)
{
    list->AppendItem(MakeItem(list->GetKind(), value, label));
}

void OptionListInsert(NvOptionList *list, int position, const QString &value,
                      const QString &label)
{
    // The count itself is refused too, so this cannot append and does nothing on an empty list;
    // OptionListAdd appends.
    if (position < 0 || position >= list->GetCount())
        return;
    QList<NvOptionList::Item> items = ItemsOf(*list);
    items.insert(position, MakeItem(list->GetKind(), value, label));
    Rebuild(list, items);
}

void OptionListRemoveAt(NvOptionList *list, int position)
{
    if (position < 0 || position >= list->GetCount())
        return;
    QList<NvOptionList::Item> items = ItemsOf(*list);
    items.removeAt(position);
    Rebuild(list, items);
}

int OptionListComboIndex(const NvOptionList &list, const QString &text)
{
    // Index 0 is a hit, hence the test against 0. A label wins over a value: with the pairs "1,2"
    // and "2,x", the text "2" selects index 0.
    const int byLabel = list.FindLabel(text);
    return byLabel >= 0 ? byLabel : list.FindValue(text);
}
