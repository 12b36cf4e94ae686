#pragma once

#include "common/controls/page_binder_base.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class CNotifyEdit;
class CNotifyListCtrl;
class NvOptionList;
class QAbstractButton;
class QLineEdit;
class QWidget;

// What a bound control is, told by its class.
enum BoundCtrlKind {
    BoundNone = 0,
    BoundComboBox = 1,   // QComboBox: the value's label selects an item
    BoundEdit = 2,       // QLineEdit: the value's text
    BoundIpAddress = 3,  // CNotifyIPAddressCtrl: a dotted address
    BoundButton = 4,     // QAbstractButton: checked or not, or bits
    BoundStatic = 5,     // QLabel: the value's text
    BoundMacEdit = 6,    // CMacEdit: twelve hexadecimal digits
    BoundFormat = 7,     // CNotifyEdits: the parts of one value's text (BindFormat)
};

// One bound control (or one group of check boxes for bits of a value).
struct CtrlBinding
{
    int entry = 0;                  // position in the bound list
    int offset = 0;                 // first byte of the part shown
    int syntax = 0;                 // syntax of that part; the entry's for a plain binding
    NvOptionList *options = nullptr;  // the binding's own labels, not owned
    QList<int> bits;                // bit numbers of a bit binding (0: high bit of byte 0)
    QList<QPointer<QWidget>> controls;  // the control; one check box per bit, one edit per part
    BoundCtrlKind kind = BoundNone;
    QString shown;                  // what a combo box or format binding was last asked to show
    std::optional<QString> given;   // what a text control (combo box, edit, address, MAC, label) gave back once shown
    QString format;                 // a format binding's format
    QStringList shownParts;         // the parts a format binding's edits were given to show

    // Shows a part of the value (another offset or syntax).
    bool ShowsPart(int entrySyntax) const { return offset != 0 || syntax != entrySyntax; }
    // Stands for the whole value (no part, no bits).
    bool CoversWholeValue(int entrySyntax) const
    {
        return !ShowsPart(entrySyntax) && bits.isEmpty();
    }
};

// A page binder with controls: after every read the bound controls show the
// entries' values; a write first takes the controls' values into the
// entries. A table can be listed in a CNotifyListCtrl, one row per table
// row; clicking a row puts its values into the controls for editing.
//
// A page names its table and its controls, and the binder does the rest:
//
//   m_binder.SetTable(kSntpTable);        // static MIB table, SVT_SV
//   m_binder.Bind(0, ui->serverAddress);  // CNotifyIPAddressCtrl
//   m_binder.Bind(1, ui->timeZone);       // CNotifyComboBox, the entry's option list
//   m_binder.Bind(2, ui->daylightSaving); // QCheckBox: the list's second pair is "checked"
//   m_binder.Bind(3, ui->localTime);      // QLabel
//   connect(&m_binder, &CPageBinderBase::Loaded, this, &CSntpPage::OnLoaded);
//   ...
//   m_binder.Load();    // on Refresh
//   m_binder.Apply();   // on Apply
//
// Binding and showing fail with CNVException: -520 a combo box without an
// option list, -522 a combo box with a prefix list, -517 a check box on an
// entry that is neither boolean nor listed, -519 a part or bit beyond the
// value (or an entry that is not in the list), -521 a control of no known
// kind, -511/-518 encoding errors.
class AWCONTROLS_EXPORT CPageBinder : public CPageBinderBase
{
    Q_OBJECT
public:
    explicit CPageBinder(QWidget *owner);
    ~CPageBinder() override;

    // Binds entry `entry` to a control, the whole value with the entry's own
    // syntax and option list. The kind follows from the control's class. A
    // write takes a text the user (or a page) changed only when the syntax
    // holds it as it stands (BinderValue::Holds; blanks around a number
    // dropped; octets as pairs of hexadecimal digits, side by side or with
    // blanks or colons between them), else fails with -518 naming the entry
    // and the text, before anything is sent; an untouched text goes back as
    // it was read, an empty octet string as empty octets.
    void Bind(int entry, QWidget *control);
    // Binds a part of the value: the bytes from `offset` read with `syntax`,
    // labelled by `options` (or none).
    void AddBinding(int entry, int offset, int syntax, NvOptionList *options, QWidget *control);
    // Binds bits of the value to check boxes, one per bit number of `bits`
    // ("0,1,15"; bit 0 is the high bit of the first byte).
    void BindBits(int entry, const QString &bits, const QList<QAbstractButton *> &buttons);
    // Spreads one entry's value text over several edits, one per conversion
    // of `format`: the value's text with "%" and a letter where an edit's
    // part stands ("%u.%u" for "3.14" in two edits); every other character
    // stands for itself:
    //
    //   m_binder.BindFormat(4, "%u-%u", ui->firstPort, ui->lastPort);
    //
    //   %s any text          %h hexadecimal digits
    //   %i a signed number   %u an unsigned number (both of 32 bits)
    //   %f a decimal number  %n decimal, or hexadecimal after "0x"
    //
    // A read shows each part in its edit ("%h" over a number in hexadecimal;
    // a time-ticks value is split as its count of hundredths; over octets
    // "%h" and "%s" take whole octets, the earlier "%h" parts as many as the
    // format leaves them: "%h%h" shows "AABBCC" as "AABB" and "CC", and so
    // does "%h:%h", a blank or colon between two parts standing for no
    // octets, written or read); a value without the format's shape (fewer
    // octets than parts, say) leaves the edits empty and shows whole as the
    // first one's placeholder. A write carries each part into the entry's
    // own type by its conversion (over a number "0x20" in "%n" is
    // 32, "010" is 10; over octets "%h" and "%s" take whole octets in each
    // form a plain field of octets takes them, "00AB", "00 AB", "00:AB" or
    // none, each part's in order), blanks around a part other than "%s"
    // dropped, and joins them by the format; while the edits still
    // show what the read gave them the value goes back as it came, octet for
    // octet. A part its conversion
    // does not take, one the entry cannot hold as typed (out of the
    // syntax's range, a fraction for a whole number, an odd count of
    // hexadecimal digits, a number over octets), parts the format would
    // read back otherwise (a separator typed into a part) and a value the
    // entry's syntax would not give back the same fail the write with -518
    // naming the entry and the part or value, before anything is sent.
    // Fewer or more edits than conversions, or none, fail with -522.
    template <class... Edits>
    void BindFormat(int entry, const QString &format, Edits *...edits)
    {
        AddFormatBinding(entry, format, QList<CNotifyEdit *>{edits...});
    }
    // The binding BindFormat makes: the entry's syntax, offset 0, no list.
    void AddFormatBinding(int entry, const QString &format, const QList<CNotifyEdit *> &edits);
    // What an emptied edit of `entry` stands for, where the device has a
    // value for "none" ("000000000000" for no WDS partner). Without one an
    // empty text is refused like any other the entry cannot hold.
    void SetBlankValue(int entry, const QString &value);
    // Lists the table in `list`. With enableOnSelect, the combo boxes and
    // edits of an MVT_FMV table stay disabled after a read until a row is
    // clicked.
    void SetListCtrl(CNotifyListCtrl *list, bool enableOnSelect = true);
    CNotifyListCtrl *ListCtrl() const;

    // Entry values into their controls, for one entry or all (-1).
    void UpdateControls(int entry = -1);
    // Control values into their writable entries, for one entry or all (-1).
    void UpdateEntries(int entry = -1);
    // Enables or disables the bound combo boxes and edits.
    void EnableControls(bool enable);
    // Whether the user changed a bound control since the last read, row
    // click or SetModified(false).
    bool IsModified() const;
    void SetModified(bool modified);

    const QList<CtrlBinding> &Bindings() const { return m_bindings; }

    // The octets an edit's text goes to the device as: the device's own
    // octets while the edit still shows the text a binder showed for them
    // (a text read in another encoding, or padded), else the text's UTF-8.
    // Checks of lengths the device counts in octets count these.
    static QByteArray DeviceOctets(const QLineEdit *edit);
    // Shows a device's text in an edit as a binder shows it: whole (the
    // edit's typing filter is for typing) and with the octets it stands for
    // (the kept octets of DeviceText::Kept, empty for a UTF-8 text). A text
    // taken from another list of the device's (a survey row's SSID) goes
    // back as the device sent it. The edit's limit is the caller's.
    static void ShowDeviceText(QLineEdit *edit, const QString &text, const QByteArray &octets);

protected:
    void OnBeforeLoad() override;
    void OnRow() override;
    void OnCollect() override;
    void OnAfterLoad() override;

    // The table's rows: a new row holding the entries' current values.
    void AddRow();
    // Puts the selected row's values into the entries.
    void RowToEntries();
    // Entries in column order: the list's hidden columns, then its shown ones.
    QList<int> ColumnEntries() const;

private:
    void BuildColumns();
    void OnRowClick(int row);
    void OnControlChange();
    void ShowInControl(CtrlBinding &binding, const QString &text, const QByteArray &raw,
                       const NvOptionList *list, const QByteArray &kept);
    QString ControlText(const CtrlBinding &binding, const NvOptionList *list) const;
    // The value text a plain binding's control gives the entry (an item's
    // value for a label). A text that differs from what the control gave
    // back once shown (or any, before the first read) is refused with -518
    // naming the entry and the text when the syntax cannot hold it.
    QString CollectText(const CtrlBinding &binding, const SnmpVarEntry &entry, const NvOptionList *list) const;
    QString FormatText(const CtrlBinding &binding, const SnmpVarEntry &entry) const;
    void ShowFormat(CtrlBinding &binding, const QString &text);
    QByteArray CollectBits(const CtrlBinding &binding, const QByteArray &raw) const;
    static int MaxByteOfBits(const CtrlBinding &binding);
    SnmpVarEntry *EntryAt(int entry);
    bool HasPartBinding(int entry) const;

    QPointer<CNotifyListCtrl> m_list;
    QList<CtrlBinding> m_bindings;
    QHash<int, QString> m_blankValues;
    QList<QMetaObject::Connection> m_connections;
    bool m_modified = false;
    bool m_enableOnSelect = true;
};
