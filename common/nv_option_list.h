#pragma once

#include "common/common_export.h"

#include <QList>
#include <QString>

// One entry of a static option table. Integer lists (kind 1) use the number,
// text lists (kinds 2 and 3) the text. A table ends with a pair whose label is
// null.
struct OptionPair
{
    constexpr OptionPair(int value, const char *label_) : number(value), label(label_) {}
    constexpr OptionPair(const char *value, const char *label_) : text(value), label(label_) {}

    int number = 0;
    const char *text = nullptr;
    const char *label = nullptr;
};

// The end pair of a static option table.
constexpr OptionPair kOptionEnd{0, nullptr};

// Pairs the values a device setting takes on the wire with the labels the user
// sees. Read-only once built, so lookups may run on any thread.
class AWCOMMON_EXPORT NvOptionList
{
public:
    enum Kind {
        IntegerValues = 1,  // values are integers
        TextValues = 2,     // values are whole texts
        TextPrefixes = 3,   // values and labels are prefixes of the texts
    };

    struct Item
    {
        int number = 0;     // kind 1
        QString text;       // kinds 2 and 3
        QString label;
    };

    explicit NvOptionList(const OptionPair *table = nullptr, int kind = IntegerValues,
                          bool caseSensitive = false);

    void AppendTable(const OptionPair *table);
    void AppendItem(const Item &item);
    void RemoveAll();

    int FindLabel(const QString &label) const;
    int FindValue(const QString &value) const;
    QString ValueToLabel(const QString &value) const;
    QString LabelToValue(const QString &label) const;

    int GetKind() const { return m_kind; }
    bool IsCaseSensitive() const { return m_caseSensitive; }
    int GetCount() const { return int(m_items.size()); }
    // The caller keeps index below GetCount().
    const Item &GetAt(int index) const { return m_items.at(index); }
    // The wire value of an item as text ("%d" for integer lists).
    QString ValueText(int index) const;

private:
    bool TextEquals(const QString &a, const QString &b) const;
    bool HasPrefix(const QString &text, const QString &prefix) const;

    int m_kind;
    bool m_caseSensitive;
    QList<Item> m_items;
};
