/*
 * Translates between a setting's wire values and its labels through a list of items searched in
 * order. ValueToLabel and LabelToValue rely on FindValue and FindLabel, whose way of matching
 * depends on the list's kind, and hand back the input unchanged when nothing matches. The first
 * matching item wins, so the order of the table matters.
 */
#include "common/nv_option_list.h"

#include "common/text_helpers.h"

namespace {
const QString kNullValue = QStringLiteral("(NULL)");
}

NvOptionList::NvOptionList(const OptionPair *table, int kind, bool caseSensitive)
    : m_kind(kind), m_caseSensitive(caseSensitive)
{
    AppendTable(table);
}

void NvOptionList::AppendTable(const OptionPair *table)
{
    if (!table)
        return;
    // The null label is the only end mark; a table without it would be read past its end.
    for (const OptionPair *pair = table; pair->label; ++pair) {
        Item item;
        item.label = QString::fromUtf8(pair->label);
        if (m_kind == IntegerValues)
            item.number = pair->number;
        else
            item.text = QString::fromUtf8(pair->text ? pair->text : "");
        m_items.append(item);
    }
}

void NvOptionList::AppendItem(const Item &item)
{
    m_items.append(item);
}

void NvOptionList::RemoveAll()
{
    m_items.clear();
}

bool NvOptionList::TextEquals(const QString &a, const QString &b) const
{
    return a.compare(b, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

bool NvOptionList::HasPrefix(const QString &text, const QString &prefix) const
{
    return text.startsWith(prefix, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int NvOptionList::FindValue(const QString &value) const
{
    switch (m_kind) {
    case IntegerValues: {
        // Tested before the conversion to a number, so this text matches no item and ValueToLabel
        // returns it as it stands.
        if (value == kNullValue)
            return -1;
        const int number = AtoiText(value);
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items[i].number == number)
                return i;
        return -1;
    }
    case TextValues:
        for (int i = 0; i < m_items.size(); ++i)
            if (TextEquals(value, m_items[i].text))
                return i;
        return -1;
    // A shorter prefix hides a longer one after it: with "1" ahead of "10", the value "100" finds
    // "1".
    case TextPrefixes:
        for (int i = 0; i < m_items.size(); ++i)
            if (HasPrefix(value, m_items[i].text))
                return i;
        return -1;
    default:
        return -1;
    }
}

int NvOptionList::FindLabel(const QString &label) const
{
    if (m_kind != IntegerValues && m_kind != TextValues && m_kind != TextPrefixes)
        return -1;
    for (int i = 0; i < m_items.size(); ++i) {
        const bool match = m_kind == TextPrefixes ? HasPrefix(label, m_items[i].label)
                                                  : TextEquals(label, m_items[i].label);
        if (match)
            return i;
    }
    return -1;
}

QString NvOptionList::ValueText(int index) const
{
    const Item &item = m_items.at(index);
    return m_kind == IntegerValues ? QString::number(item.number) : item.text;
}

QString NvOptionList::ValueToLabel(const QString &value) const
{
    const int i = FindValue(value);
    if (i < 0)
        return value;
    const Item &item = m_items[i];
    // Only the prefix is exchanged and the rest is kept: with text "0," and label "Port ", the
    // value "0,17" becomes "Port 17".
    if (m_kind == TextPrefixes)
        return item.label + value.mid(item.text.size());
    return item.label;
}

QString NvOptionList::LabelToValue(const QString &label) const
{
    const int i = FindLabel(label);
    if (i < 0)
        return label;
    const Item &item = m_items[i];
    if (m_kind == TextPrefixes)
        return item.text + label.mid(item.label.size());
    // Goes through ValueText because integer items keep their value in number and leave text
    // empty.
    return ValueText(i);
}
