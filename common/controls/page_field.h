#pragma once

#include "common/controls/controls_export.h"

#include <QList>
#include <QPointer>

#include <stdexcept>
#include <string>

class CNotifyComboBox;
class CNotifyEdit;
class CNotifyIPAddressCtrl;
class CNotifyListCtrl;
class NvOptionList;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// What a field of a page is.
enum class FieldKind {
    Edit,       // QLineEdit (a CNotifyEdit)
    Combo,      // CNotifyComboBox: the bound entry's labels, or `options`
    IpAddress,  // CNotifyIPAddressCtrl
    Value,      // QLabel the user can select text in (read-only values)
    Check,      // QCheckBox
    List,       // CNotifyListCtrl across the page; bound: lists the table
    Button,     // QPushButton; the label is its text
};

// A page's fields were declared or reached in a way that cannot work (a
// condition or handle naming a field the page does not have, a handle of
// the wrong widget type). A programming error: it is never caught by the
// page's Guard, so it ends the program with its text unless a test awaits it.
class AWCONTROLS_EXPORT PageContractError : public std::logic_error
{
public:
    explicit PageContractError(const std::string &what) : std::logic_error(what) {}
};

// "Shown when" / "enabled when": the row holds while the current index of
// the field named `field` (a combo box's current index, a check box's 0 or
// 1) has its bit set in `mask`.
struct FieldCondition
{
    const char *field = nullptr;
    unsigned long long mask = 0;

    constexpr bool IsSet() const { return field != nullptr; }
    constexpr bool Holds(int index) const { return index >= 0 && index < 64 && (mask >> index & 1u) != 0; }
};

// Masks for conditions: the indexes listed, the indexes from `low` to
// `high`, any index at all (a combo box with a current item), and a check
// box or switch on or off.
template <class... Index> constexpr unsigned long long FieldBits(Index... indexes)
{
    return ((1ull << indexes) | ... | 0ull);
}
constexpr unsigned long long FieldBitsBetween(int low, int high)
{
    unsigned long long mask = 0;
    for (int i = low; i <= high && i < 64; ++i)
        mask |= 1ull << i;
    return mask;
}
inline constexpr unsigned long long kFieldAnyIndex = ~0ull;
inline constexpr unsigned long long kFieldOn = 0b10;
inline constexpr unsigned long long kFieldOff = 0b01;

// One field of a page, declared once: the form row (label and control), the
// control's object name, and the entry of the page's table it shows (-1 for
// none). The label goes through the translation with the page's class name
// as context, so tables mark their labels with QT_TRANSLATE_NOOP.
//
// A row may carry more, added by the modifiers below (each returns a
// changed copy, so a table row reads as one expression):
//
//   PageField{QT_TRANSLATE_NOOP("CBandPage", "RTS Threshold:"), "rts", FieldKind::Edit, 4}
//       .In(QT_TRANSLATE_NOOP("CBandPage", "Performance"))   // group box of consecutive rows
//       .ShownWhen("apMode", 0b011)                           // apMode's index 0 or 1
//       .EnabledWhen("rtsOn", 0b10)                           // the check box ticked
//       .Range(1, 2346)                                       // an integer, refused outside
//       .Default("2346")                                      // shown when the page is made
//
// A condition may name two fields (both must hold), and a field name may be
// a switch instead: a named yes/no the page or frame sets itself
// (CPageFieldRows::SetSwitch), for what no control shows, such as whether
// the model's record has an object or the device answered for it:
//
//   PageField{...}.ShownWhen("auth", FieldBits(4, 6, 8), "secondaryServers", kFieldOn)
struct PageField
{
    constexpr PageField(const char *label, const char *name, FieldKind kind = FieldKind::Edit,
                        int entry = -1, NvOptionList *options = nullptr, int maxLength = 0)
        : label(label), name(name), kind(kind), entry(entry), options(options), maxLength(maxLength)
    {
    }

    const char *label;                 // "IP Address:"; empty: a row without label
    const char *name;                  // the control's object name
    FieldKind kind;
    int entry;                         // entry of the binder's table; -1: not bound
    NvOptionList *options;             // a combo box's items (bound: its labels of the entry)
    int maxLength;                     // an edit's longest text; 0: no limit
    const char *section = nullptr;     // title of the group box holding the row; null: none
    const char *sectionName = nullptr; // the group box's object name; null: its title
    bool hidden = false;               // a value holder: made and bound, never laid out
    FieldCondition shownWhen;          // unset: always shown
    FieldCondition enabledWhen;        // unset: always enabled
    FieldCondition shownAlso;          // a second field shownWhen needs too
    FieldCondition enabledAlso;        // a second field enabledWhen needs too
    bool secret = false;               // an edit that shows dots for what is typed
    const char *line = nullptr;        // object name of the line holding the row; null: a row of its own
    const char *unit = nullptr;        // text after the control (translated like the labels); null: none
    bool ranged = false;               // an integer edit between minimum and maximum
    long long minimum = 0;
    long long maximum = 0;
    const char *defaultText = nullptr; // an edit's text, a combo box's item by its text
    int defaultIndex = -1;             // a combo box's index, a check box's 0/1; -1: none

    // The row goes into the group box titled `title` (translated like the
    // labels); consecutive rows with the same title share one box.
    constexpr PageField In(const char *title) const
    {
        PageField copy = *this;
        copy.section = title;
        return copy;
    }
    // The same, the group box named `objectName` (the title is the user's,
    // the name the program's).
    constexpr PageField In(const char *title, const char *objectName) const
    {
        PageField copy = In(title);
        copy.sectionName = objectName;
        return copy;
    }
    // The row stands on the line named `objectName` (a plain widget without
    // margins, one form row): consecutive rows on the same line share it, in
    // table order. The first row's label is the line's; a later row's label
    // stands before its control on the line (a check box carries it as its
    // text). Each control keeps its own conditions: the line (its label
    // too) hides when none of its controls is shown, and its label greys
    // when no shown one is enabled. A line of several widgets keeps each at
    // its own width, the rest of the line empty.
    constexpr PageField OnLine(const char *objectName) const
    {
        PageField copy = *this;
        copy.line = objectName;
        return copy;
    }
    // A text after the control ("GHz", "ms"), on the control's line; it
    // shows and greys with its control.
    constexpr PageField Unit(const char *text) const
    {
        PageField copy = *this;
        copy.unit = text;
        return copy;
    }
    // A value holder: the control is made (and bound) but never shown; it
    // holds what the device reports or what the page writes for a choice
    // shown elsewhere, and conditions may name it like any field.
    constexpr PageField Hidden() const
    {
        PageField copy = *this;
        copy.hidden = true;
        return copy;
    }
    // The row (label and control) is shown only while the named field's
    // index has its bit set in `mask`.
    constexpr PageField ShownWhen(const char *field, unsigned long long mask) const
    {
        PageField copy = *this;
        copy.shownWhen = {field, mask};
        return copy;
    }
    // The row is enabled only while the named field's index has its bit set.
    constexpr PageField EnabledWhen(const char *field, unsigned long long mask) const
    {
        PageField copy = *this;
        copy.enabledWhen = {field, mask};
        return copy;
    }
    // Shown (enabled) only while both fields' indexes have their bits set.
    constexpr PageField ShownWhen(const char *field, unsigned long long mask, const char *second,
                                  unsigned long long secondMask) const
    {
        PageField copy = ShownWhen(field, mask);
        copy.shownAlso = {second, secondMask};
        return copy;
    }
    constexpr PageField EnabledWhen(const char *field, unsigned long long mask, const char *second,
                                    unsigned long long secondMask) const
    {
        PageField copy = EnabledWhen(field, mask);
        copy.enabledAlso = {second, secondMask};
        return copy;
    }
    // An edit that holds an integer from `low` to `high`: the page refuses
    // any other text before its own checks ("<label> must be between <low>
    // and <high>.").
    constexpr PageField Range(long long low, long long high) const
    {
        PageField copy = *this;
        copy.ranged = true;
        copy.minimum = low;
        copy.maximum = high;
        return copy;
    }
    // An edit whose text is shown as dots (a key, a secret).
    constexpr PageField Secret() const
    {
        PageField copy = *this;
        copy.secret = true;
        return copy;
    }
    // What the control shows when the page is made (and after
    // CSettingsPage::RestoreDefaults): an edit's text, a combo box's item
    // with that text.
    constexpr PageField Default(const char *text) const
    {
        PageField copy = *this;
        copy.defaultText = text;
        return copy;
    }
    // A combo box's item by index, a check box's state (0 or 1).
    constexpr PageField Default(int index) const
    {
        PageField copy = *this;
        copy.defaultIndex = index;
        return copy;
    }
    constexpr bool HasDefault() const { return defaultText != nullptr || defaultIndex >= 0; }
};

// Which widget types reach which field kinds: a handle's type must be the
// control's class or a base of it. Types without an entry here make no
// handle.
template <class T> struct FieldWidget;
template <> struct FieldWidget<QWidget> { static constexpr bool Fits(FieldKind) { return true; } };
template <> struct FieldWidget<CNotifyEdit> { static constexpr bool Fits(FieldKind k) { return k == FieldKind::Edit; } };
template <> struct FieldWidget<QLineEdit> { static constexpr bool Fits(FieldKind k) { return k == FieldKind::Edit; } };
template <> struct FieldWidget<CNotifyComboBox> { static constexpr bool Fits(FieldKind k) { return k == FieldKind::Combo; } };
template <> struct FieldWidget<QComboBox> { static constexpr bool Fits(FieldKind k) { return k == FieldKind::Combo; } };
template <> struct FieldWidget<CNotifyIPAddressCtrl>
{
    static constexpr bool Fits(FieldKind k) { return k == FieldKind::IpAddress; }
};
template <> struct FieldWidget<QLabel> { static constexpr bool Fits(FieldKind k) { return k == FieldKind::Value; } };
template <> struct FieldWidget<QCheckBox> { static constexpr bool Fits(FieldKind k) { return k == FieldKind::Check; } };
template <> struct FieldWidget<QPushButton> { static constexpr bool Fits(FieldKind k) { return k == FieldKind::Button; } };
template <> struct FieldWidget<QAbstractButton>
{
    static constexpr bool Fits(FieldKind k) { return k == FieldKind::Check || k == FieldKind::Button; }
};
template <> struct FieldWidget<CNotifyListCtrl> { static constexpr bool Fits(FieldKind k) { return k == FieldKind::List; } };

namespace PageFieldNames {
constexpr bool Same(const char *a, const char *b)
{
    if (!a || !b)
        return a == b;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
} // namespace PageFieldNames

// A typed handle to one field of a table: its row and name, checked where
// it is made. `Of` runs at compile time on a constexpr table: a name the
// table lacks or a widget type that does not fit the field's kind does not
// compile.
//
//   constexpr PageField kBandFields[] = {...};
//   constexpr auto kSsid = FieldHandle<CNotifyEdit>::Of(kBandFields, "ssid");
//   ...
//   PageFieldSet band = AddFields(kBandFields, binder);
//   band[kSsid]->setText(...);
template <class T> struct FieldHandle
{
    int row = -1;
    const char *name = nullptr;

    template <int N> static consteval FieldHandle Of(const PageField (&fields)[N], const char *name)
    {
        for (int i = 0; i < N; ++i) {
            if (PageFieldNames::Same(fields[i].name, name)) {
                if (!FieldWidget<T>::Fits(fields[i].kind))
                    throw "the handle's widget type does not fit the field's kind";
                return FieldHandle{i, fields[i].name};
            }
        }
        throw "the table has no field of this name";
    }
    // The same for a table made at run time: PageContractError naming the
    // field when it is missing or of another kind.
    static FieldHandle Find(const PageField *fields, int count, const char *name)
    {
        for (int i = 0; i < count; ++i) {
            if (!PageFieldNames::Same(fields[i].name, name))
                continue;
            if (!FieldWidget<T>::Fits(fields[i].kind))
                throw PageContractError(std::string("field \"") + name + "\": the handle's type does not fit its kind");
            return FieldHandle{i, fields[i].name};
        }
        throw PageContractError(std::string("no field \"") + (name ? name : "") + "\" in the table");
    }
};

// The controls one AddFields call made: one set per addition of a table (a
// table added once per radio gives one set per radio). Indexed by a handle
// of that table; a handle of another table fails loudly (PageContractError).
// The handle's type was checked against the field's kind when it was made.
class AWCONTROLS_EXPORT PageFieldSet
{
public:
    PageFieldSet() = default;
    PageFieldSet(const PageField *fields, QList<QWidget *> controls, QList<QWidget *> labels);

    // The handle's field of this set (its row must hold the handle's name,
    // else the handle is another table's: PageContractError).
    template <class T> T *operator[](const FieldHandle<T> &handle) const
    {
        return static_cast<T *>(Reach(handle.row, handle.name));
    }
    // The handle's row's label (null for a row without one); a handle of
    // another table fails as above.
    template <class T> QWidget *Label(const FieldHandle<T> &handle) const
    {
        return LabelAt(handle.row, handle.name);
    }
    // The control, and the row's label, by the field's object name;
    // PageContractError when the table has none of that name. Pages reach
    // their fields by handles; tests that walk a table by its names use
    // these.
    QWidget *Named(const char *name) const;
    QWidget *Label(const char *name) const;
    // The group box of a section of this set (by its untranslated title).
    QGroupBox *Section(const char *title) const;
    // The line of rows of this set named `objectName` (PageField::OnLine);
    // PageContractError when the set has none of that name.
    QWidget *Line(const char *objectName) const;

    const PageField *Fields() const { return m_fields; }
    int Count() const { return m_controls.size(); }
    QWidget *At(int row) const { return m_controls.value(row); }
    // The controls in table order (what AddFields gave before sets).
    const QList<QWidget *> &Controls() const { return m_controls; }
    operator QList<QWidget *>() const { return m_controls; }

private:
    friend class CPageFieldRows;
    QWidget *Reach(int row, const char *name) const;
    QWidget *LabelAt(int row, const char *name) const;
    int RowOf(const char *name) const;

    const PageField *m_fields = nullptr;
    QList<QWidget *> m_controls;
    QList<QWidget *> m_labels;
    QList<QPair<const char *, QPointer<QGroupBox>>> m_sections;
    QList<QPair<const char *, QPointer<QWidget>>> m_lines;
};
