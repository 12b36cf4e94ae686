#include "common/controls/page_binder.h"

#include "common/binder_value.h"
#include "common/controls/binder_format_p.h"
#include "common/controls/mac_edit.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/device_text.h"
#include "common/message_table.h"
#include "common/nv_exception.h"
#include "common/nv_option_list.h"
#include "common/text_helpers.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace {

constexpr int kColumnPadding = 12;   // pixels beside a column title
// The edit property that holds the device's octets behind the text shown.
constexpr char kKeptOctetsProperty[] = "awDeviceOctets";
constexpr int kMaxBitButtons = 50;
constexpr int kBitsPerByte = 8;
constexpr int kHighBit = 0x80;

BoundCtrlKind KindOf(QWidget *control)
{
    if (qobject_cast<QComboBox *>(control))
        return BoundComboBox;
    if (qobject_cast<CNotifyIPAddressCtrl *>(control))
        return BoundIpAddress;
    if (qobject_cast<QAbstractButton *>(control))
        return BoundButton;
    if (qobject_cast<QLabel *>(control))
        return BoundStatic;
    if (qobject_cast<CMacEdit *>(control))
        return BoundMacEdit;
    if (qobject_cast<QLineEdit *>(control))
        return BoundEdit;
    return BoundNone;
}

bool IsBooleanSyntax(int syntax)
{
    return syntax == SyntaxBoolean || syntax == SyntaxBool8 || syntax == SyntaxBool16;
}

bool IsLineEditKind(BoundCtrlKind kind)
{
    return kind == BoundEdit || kind == BoundIpAddress || kind == BoundMacEdit || kind == BoundFormat;
}

// The controls whose text is the value (or its label): what the user types
// or chooses, and what a page or template puts there.
bool IsTextKind(BoundCtrlKind kind)
{
    return kind == BoundComboBox || kind == BoundEdit || kind == BoundIpAddress || kind == BoundStatic
           || kind == BoundMacEdit;
}

// A value refused before anything is sent.
CNVException ValueRefusal(const QString &why)
{
    return CNVException(NvCodeText(NvCode::SnmpBadAssocValue) + QLatin1Char(' ') + why, NvCode::SnmpBadAssocValue);
}

// Refuses a value text `syntax` cannot hold as it stands, naming the entry
// and the text: the encoding would wrap it, cut it or read it as 0.
void RequireHeld(const SnmpVarEntry &entry, const QString &text, int syntax)
{
    if (!BinderValue::Holds(text, syntax))
        throw ValueRefusal(
            QStringLiteral("%1 cannot hold \"%2\" (%3).").arg(entry.NameText(), text, BinderValue::Describe(syntax)));
}

// Bit numbers as a page writes them: decimal numbers separated by commas.
QList<int> ParseBitNumbers(const QString &text)
{
    QList<int> bits;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        bits << AtoiText(part);
    return bits;
}

int BitMask(int bit)
{
    return kHighBit >> (bit % kBitsPerByte);
}

// The check state as the pages number it: 0 clear, 1 checked, 2 neither.
int CheckIndex(const QAbstractButton *button)
{
    if (const auto *box = qobject_cast<const QCheckBox *>(button)) {
        if (box->checkState() == Qt::PartiallyChecked)
            return 2;
    }
    return button->isChecked() ? 1 : 0;
}

} // namespace

CPageBinder::CPageBinder(QWidget *owner) : CPageBinderBase(owner)
{
}

CPageBinder::~CPageBinder()
{
    for (const QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
}

CNotifyListCtrl *CPageBinder::ListCtrl() const
{
    return m_list;
}

SnmpVarEntry *CPageBinder::EntryAt(int entry)
{
    SnmpVarEntry *e = VarList().GetAt(entry);
    if (!e)
        throw NvError(NvCode::SnmpAssocIndexRange);
    return e;
}

// --------------------------------------------------------------- binding

void CPageBinder::Bind(int entry, QWidget *control)
{
    AddBinding(entry, 0, EntryAt(entry)->syntax, nullptr, control);
}

void CPageBinder::AddBinding(int entry, int offset, int syntax, NvOptionList *options,
                             QWidget *control)
{
    const SnmpVarEntry *e = EntryAt(entry);
    if (!control)
        throw NvError(NvCode::SnmpBadControlType);
    CtrlBinding binding;
    binding.entry = entry;
    binding.offset = offset;
    binding.syntax = syntax;
    binding.options = options;
    binding.controls = {control};
    binding.kind = KindOf(control);

    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        const NvOptionList *list =
            options ? options : (offset == 0 && syntax == e->syntax ? e->options : nullptr);
        if (!list)
            throw NvError(NvCode::SnmpNoOptionList);
        if (list->GetKind() == NvOptionList::TextPrefixes)
            throw NvError(NvCode::SnmpTooFewControls);
        FillCombo(*list, combo);
        m_connections << connect(combo, &QComboBox::activated, this,
                                 &CPageBinder::OnControlChange);
    } else if (auto *address = qobject_cast<CNotifyIPAddressCtrl *>(control)) {
        m_connections << connect(address, &CNotifyIPAddressCtrl::Changed, this,
                                 &CPageBinder::OnControlChange);
    }
    m_bindings.append(binding);
}

void CPageBinder::BindBits(int entry, const QString &bits,
                           const QList<QAbstractButton *> &buttons)
{
    const SnmpVarEntry *e = EntryAt(entry);
    const QList<int> numbers = ParseBitNumbers(bits);
    if (numbers.size() > kMaxBitButtons || buttons.size() < numbers.size()
        || buttons.contains(nullptr))
        throw NvError(NvCode::SnmpTooFewControls);
    for (int bit : numbers) {
        if (bit < 0)
            throw NvError(NvCode::SnmpAssocIndexRange);
    }
    CtrlBinding binding;
    binding.entry = entry;
    binding.syntax = e->syntax;
    binding.bits = numbers;
    for (int i = 0; i < numbers.size(); ++i)
        binding.controls << buttons[i];
    binding.kind = BoundButton;
    m_bindings.append(binding);
}

void CPageBinder::AddFormatBinding(int entry, const QString &format, const QList<CNotifyEdit *> &edits)
{
    const SnmpVarEntry *e = EntryAt(entry);
    const BinderFormat parts(format);
    if (parts.PartCount() == 0 || edits.size() != parts.PartCount() || edits.contains(nullptr))
        throw NvError(NvCode::SnmpTooFewControls);
    CtrlBinding binding;
    binding.entry = entry;
    binding.syntax = e->syntax;
    binding.format = format;
    binding.kind = BoundFormat;
    binding.shownParts = QStringList(edits.size(), QString());   // nothing shown yet: empty edits give ""
    for (CNotifyEdit *edit : edits) {
        binding.controls << edit;
        // What the user types marks the page changed; what a read shows does not.
        m_connections << connect(edit, &QLineEdit::textEdited, this, &CPageBinder::OnControlChange);
    }
    m_bindings.append(binding);
}

void CPageBinder::SetBlankValue(int entry, const QString &value)
{
    EntryAt(entry);   // one the list has
    m_blankValues.insert(entry, value);
}

void CPageBinder::SetListCtrl(CNotifyListCtrl *list, bool enableOnSelect)
{
    if (m_list)
        disconnect(m_list, &CNotifyListCtrl::Clicked, this, nullptr);
    m_list = list;
    m_enableOnSelect = enableOnSelect;
    if (!list)
        return;
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setShowGrid(true);
    m_connections << connect(list, &CNotifyListCtrl::Clicked, this, &CPageBinder::OnRowClick);
    BuildColumns();
}

// ---------------------------------------------------- entries to controls

void CPageBinder::UpdateControls(int entry)
{
    for (CtrlBinding &binding : m_bindings) {
        if (entry != -1 && binding.entry != entry)
            continue;
        const SnmpVarEntry *e = EntryAt(binding.entry);
        if (e->access & AccessInvalid)
            continue;
        QString text = e->options ? e->options->LabelToValue(e->value) : e->value;
        QByteArray raw = TextToBytes(text, e->syntax);
        const NvOptionList *list = binding.options;
        QByteArray kept;
        if (binding.ShowsPart(e->syntax)) {
            raw = ExtractPart(raw, binding.offset, binding.syntax);
            text = BytesToText(raw, binding.syntax);
        } else if (binding.kind == BoundFormat) {
            // The parts are of the value itself, never of a label.
            ShowFormat(binding, text);
            continue;
        } else {
            kept = e->octets;
            if (!list)
                list = e->options;
        }
        if (list)
            text = list->ValueToLabel(text);
        ShowInControl(binding, text, raw, list, kept);
        // What the field gives back while nobody changes it: that goes
        // back unchecked, as it was read.
        if (IsTextKind(binding.kind))
            binding.given = ControlText(binding, list);
    }
}

void CPageBinder::ShowInControl(CtrlBinding &binding, const QString &text, const QByteArray &raw,
                                const NvOptionList *list, const QByteArray &kept)
{
    QWidget *control = binding.controls.value(0);
    if (!control)
        return;   // the page has deleted it
    switch (binding.kind) {
    case BoundComboBox: {
        auto *combo = static_cast<QComboBox *>(control);
        binding.shown = text;
        if (list)
            SelectInCombo(*list, combo, text);
        else
            combo->setCurrentIndex(combo->findText(text));
        // A value no item names shows as the device holds it, with no item
        // chosen: it goes back unchanged unless the user chooses one.
        combo->setPlaceholderText(combo->currentIndex() < 0 ? text : QString());
        return;
    }
    case BoundEdit: {
        auto *edit = static_cast<QLineEdit *>(control);
        // A device value longer than the field's limit is shown whole: the
        // limit is for typing, and a cut value would be written back cut.
        if (text.size() > edit->maxLength())
            edit->setMaxLength(int(text.size()));
        ShowDeviceText(edit, text, kept);
        return;
    }
    case BoundIpAddress:
        static_cast<CNotifyIPAddressCtrl *>(control)->SetAddress(text);
        return;
    case BoundStatic:
        static_cast<QLabel *>(control)->setText(text);
        return;
    case BoundMacEdit:
        static_cast<CMacEdit *>(control)->SetMacText(text);
        return;
    case BoundButton:
        if (!binding.bits.isEmpty()) {
            for (int i = 0; i < binding.bits.size(); ++i) {
                const int bit = binding.bits[i];
                if (bit / kBitsPerByte >= raw.size())
                    throw NvError(NvCode::SnmpAssocIndexRange);
                if (auto *button = qobject_cast<QAbstractButton *>(binding.controls.value(i)))
                    button->setChecked(quint8(raw[bit / kBitsPerByte]) & BitMask(bit));
            }
        } else if (list) {
            int index = list->FindLabel(text);
            if (index < 0)
                index = list->FindValue(text);
            static_cast<QAbstractButton *>(control)->setChecked(index > 0);
        } else if (IsBooleanSyntax(binding.syntax)) {
            static_cast<QAbstractButton *>(control)->setChecked(text == u"true");
        } else {
            throw NvError(NvCode::SnmpBadAssocSyntax);
        }
        return;
    case BoundNone:
        break;
    }
    throw NvError(NvCode::SnmpBadControlType);
}

void CPageBinder::ShowFormat(CtrlBinding &binding, const QString &text)
{
    const BinderFormat format(binding.format);
    const std::optional<QStringList> parts = format.Split(BinderFormat::Source(text, binding.syntax), binding.syntax);
    binding.shown = text;
    binding.shownParts = QStringList(binding.controls.size(), QString());
    for (int i = 0; parts && i < format.PartCount(); ++i)
        binding.shownParts[i] = BinderFormat::Shown(format.Conversion(i), parts->at(i), binding.syntax);
    for (int i = 0; i < binding.controls.size(); ++i) {
        auto *edit = qobject_cast<QLineEdit *>(binding.controls.at(i));
        if (!edit)
            continue;   // the page has deleted it
        const QString part = binding.shownParts.at(i);
        if (part.size() > edit->maxLength())
            edit->setMaxLength(int(part.size()));
        ShowDeviceText(edit, part, QByteArray());
        // A value of another shape is shown whole, as the device holds it,
        // and goes back so unless the user types the parts.
        edit->setPlaceholderText(!parts && i == 0 ? text : QString());
    }
}

QByteArray CPageBinder::DeviceOctets(const QLineEdit *edit)
{
    return DeviceText::Octets(edit->text(), edit->property(kKeptOctetsProperty).toByteArray());
}

void CPageBinder::ShowDeviceText(QLineEdit *edit, const QString &text, const QByteArray &octets)
{
    // A typing filter (a validator) is for typing: a character it would keep
    // out of what is typed (a non-ASCII one) stays in the device's value.
    const QValidator *filter = edit->validator();
    edit->setValidator(nullptr);
    edit->setText(text);
    edit->setValidator(filter);
    edit->setProperty(kKeptOctetsProperty, octets);
}

// ---------------------------------------------------- controls to entries

void CPageBinder::UpdateEntries(int entry)
{
    const int first = entry == -1 ? 0 : entry;
    const int last = entry == -1 ? VarList().GetCount() - 1 : entry;
    for (int i = first; i <= last; ++i) {
        SnmpVarEntry *e = EntryAt(i);
        if (!VarList().IsWritable(i))
            continue;
        const QString read = e->options ? e->options->LabelToValue(e->value) : e->value;
        QByteArray raw = TextToBytes(read, e->syntax);
        // "(NULL)" is no value at all; no octets are a value of their own
        // (an empty OCTET STRING), and both are empty bytes here.
        bool noValue = read == QLatin1String(kNullValueText);
        bool bound = false;
        for (const CtrlBinding &binding : m_bindings) {
            if (binding.entry != i)
                continue;
            bound = true;
            // The edit of a device text holds the octets its text stands for.
            const auto *edit = qobject_cast<const QLineEdit *>(binding.controls.value(0));
            if (edit && binding.kind == BoundEdit && binding.CoversWholeValue(e->syntax)
                && e->syntax == SyntaxDisplayString)
                e->octets = edit->property(kKeptOctetsProperty).toByteArray();
            QByteArray part;
            QString text;   // the text a control gave for its part
            if (!binding.bits.isEmpty()) {
                part = CollectBits(binding, raw);
            } else if (binding.kind == BoundFormat) {
                text = FormatText(binding, *e);
                part = TextToBytes(text, binding.syntax);
            } else {
                const NvOptionList *list = binding.options;
                if (!list && !binding.ShowsPart(e->syntax))
                    list = e->options;
                text = CollectText(binding, *e, list);
                part = TextToBytes(text, binding.syntax);
            }
            if (binding.CoversWholeValue(e->syntax)) {
                raw = part;   // no tail of the old value stays behind
                noValue = text == QLatin1String(kNullValueText);
            } else {
                if (raw.size() < binding.offset + part.size())
                    raw.append(QByteArray(binding.offset + part.size() - raw.size(), '\0'));
                raw.replace(binding.offset, part.size(), part);
                noValue = noValue && raw.isEmpty();
            }
        }
        if (bound) {
            // Empty octets go back as the empty octets they were, never as
            // no value (which a device refuses as the wrong type).
            const QString value = raw.isEmpty() && BinderValue::IsOctetSyntax(e->syntax) && !noValue
                                      ? QString()
                                      : BytesToText(raw, e->syntax);
            e->value = e->options ? e->options->ValueToLabel(value) : value;
        }
    }
}

QString CPageBinder::ControlText(const CtrlBinding &binding, const NvOptionList *list) const
{
    QWidget *control = binding.controls.value(0);
    if (!control)
        return binding.shown;
    switch (binding.kind) {
    case BoundComboBox: {
        auto *combo = static_cast<QComboBox *>(control);
        // A value the list does not know left the combo box without a
        // selection: it goes back to the device as it came.
        if (combo->currentIndex() < 0 && !combo->isEditable())
            return binding.shown;
        return combo->currentText();
    }
    case BoundEdit:
        return static_cast<QLineEdit *>(control)->text();
    case BoundIpAddress:
        return static_cast<CNotifyIPAddressCtrl *>(control)->Address();
    case BoundStatic:
        return static_cast<QLabel *>(control)->text();
    case BoundMacEdit:
        return static_cast<CMacEdit *>(control)->GetMacText();
    case BoundButton: {
        const int state = CheckIndex(static_cast<QAbstractButton *>(control));
        if (list) {
            if (state >= list->GetCount())
                throw NvError(NvCode::SnmpBadAssocValue);
            return list->GetAt(state).label;
        }
        if (!IsBooleanSyntax(binding.syntax))
            throw NvError(NvCode::SnmpBadAssocSyntax);
        return state ? QStringLiteral("true") : QStringLiteral("false");
    }
    case BoundNone:
        break;
    }
    throw NvError(NvCode::SnmpBadControlType);
}

QString CPageBinder::CollectText(const CtrlBinding &binding, const SnmpVarEntry &entry, const NvOptionList *list) const
{
    QString text = ControlText(binding, list);
    const bool changed = IsTextKind(binding.kind) && (!binding.given || text != *binding.given);
    if (list)
        text = list->LabelToValue(text);
    if (!changed)
        return text;
    if (text.isEmpty() && m_blankValues.contains(binding.entry) && binding.CoversWholeValue(entry.syntax))
        return m_blankValues.value(binding.entry);
    // Blanks around a number, an address or octets are no part of them; a
    // text keeps its own.
    if (binding.syntax != SyntaxDisplayString)
        text = text.trimmed();
    RequireHeld(entry, text, binding.syntax);
    return text;
}

QString CPageBinder::FormatText(const CtrlBinding &binding, const SnmpVarEntry &entry) const
{
    const BinderFormat format(binding.format);
    QStringList parts;
    for (const QPointer<QWidget> &control : binding.controls) {
        const auto *edit = qobject_cast<const QLineEdit *>(control.data());
        if (!edit)
            return binding.shown;   // the page has deleted an edit: nothing to join
        parts << edit->text();
    }
    if (parts == binding.shownParts)
        return binding.shown;   // untouched: the value as it came
    // Each part into the entry's own type, then the whole value: nothing is
    // sent that would reach the device otherwise than typed.
    QStringList carried;
    for (int i = 0; i < parts.size(); ++i) {
        const QChar conversion = format.Conversion(i);
        // Blanks around a number or octets are no part of them, as in a
        // plain field; a text keeps its own.
        const QString typed = conversion == u's' ? parts.at(i) : parts.at(i).trimmed();
        const auto refusePart = [&](const QString &why) {
            return ValueRefusal(QStringLiteral("Part %1 of %2, \"%3\", %4.").arg(i + 1).arg(entry.NameText(), typed, why));
        };
        // Octets in a "%h" part are Carry's to judge: it takes the forms a
        // plain field of octets takes, none at all too.
        const bool octets = conversion == u'h' && BinderValue::IsOctetSyntax(binding.syntax);
        if (!octets && !BinderFormat::Fits(conversion, typed))
            throw refusePart(QStringLiteral("is not ") + BinderFormat::Describe(conversion));
        const BinderFormat::Carried part = BinderFormat::Carry(conversion, typed, binding.syntax);
        if (!part.refusal.isEmpty())
            throw refusePart(part.refusal);
        carried << part.text;
    }
    const QString text = format.Join(carried, binding.syntax);
    // Over octets each part gives its octets in order, however a later read
    // shares them out ("AA" and "BBCC" in "%h%h" read back as "AABB" and
    // "CC"); any other value must read back as the parts typed.
    if (!BinderValue::IsOctetSyntax(binding.syntax) && format.Split(text, binding.syntax) != carried)
        throw ValueRefusal(
            QStringLiteral("The parts of %1 would read back otherwise: \"%2\".").arg(entry.NameText(), text));
    RequireHeld(entry, text, binding.syntax);
    return text;
}

QByteArray CPageBinder::CollectBits(const CtrlBinding &binding, const QByteArray &raw) const
{
    // The bytes start as the value has them, so the bits no check box shows
    // keep their state.
    QByteArray part = raw.left(MaxByteOfBits(binding) + 1);
    for (int i = 0; i < binding.bits.size(); ++i) {
        const int bit = binding.bits[i];
        const int byte = bit / kBitsPerByte;
        if (part.size() <= byte)
            part.append(QByteArray(byte + 1 - part.size(), '\0'));
        const auto *button = qobject_cast<const QAbstractButton *>(binding.controls.value(i));
        if (button && button->isChecked())
            part[byte] = char(quint8(part[byte]) | BitMask(bit));
        else
            part[byte] = char(quint8(part[byte]) & ~BitMask(bit));
    }
    return part;
}

int CPageBinder::MaxByteOfBits(const CtrlBinding &binding)
{
    int last = 0;
    for (int bit : binding.bits)
        last = qMax(last, bit / kBitsPerByte);
    return last;
}

bool CPageBinder::HasPartBinding(int entry) const
{
    const SnmpVarEntry *e = VarList().GetAt(entry);
    for (const CtrlBinding &binding : m_bindings) {
        if (binding.entry == entry && e && !binding.CoversWholeValue(e->syntax))
            return true;
    }
    return false;
}

// ----------------------------------------------------------------- state

void CPageBinder::EnableControls(bool enable)
{
    for (const CtrlBinding &binding : m_bindings) {
        if (binding.kind != BoundComboBox && binding.kind != BoundEdit && binding.kind != BoundFormat)
            continue;
        for (const QPointer<QWidget> &control : binding.controls) {
            if (control)
                control->setEnabled(enable);
        }
    }
}

bool CPageBinder::IsModified() const
{
    if (m_modified)
        return true;
    for (const CtrlBinding &binding : m_bindings) {
        for (const QPointer<QWidget> &control : binding.controls) {
            const auto *edit = qobject_cast<const QLineEdit *>(control.data());
            if (IsLineEditKind(binding.kind) && edit && edit->isModified())
                return true;
        }
    }
    return false;
}

void CPageBinder::SetModified(bool modified)
{
    m_modified = modified;
    if (modified)
        return;
    for (const CtrlBinding &binding : m_bindings) {
        for (const QPointer<QWidget> &control : binding.controls) {
            auto *edit = qobject_cast<QLineEdit *>(control.data());
            if (IsLineEditKind(binding.kind) && edit)
                edit->setModified(false);
        }
    }
}

void CPageBinder::OnControlChange()
{
    m_modified = true;
}

// --------------------------------------------------------- the read steps

void CPageBinder::OnBeforeLoad()
{
    if (!m_list)
        return;
    BuildColumns();
    m_list->DeleteAllItems();
}

void CPageBinder::OnRow()
{
    if (m_list)
        AddRow();
    else
        UpdateControls(-1);
}

void CPageBinder::OnCollect()
{
    // A value shown in parts keeps the bytes no control shows.
    for (int i = 0; i < VarList().GetCount(); ++i) {
        if (!HasPartBinding(i))
            VarList().GetAt(i)->value.clear();
    }
    if (m_list)
        RowToEntries();
    UpdateEntries(-1);
}

void CPageBinder::OnAfterLoad()
{
    m_modified = false;
    if (m_list && m_enableOnSelect && VarList().GetListType() == MVT_FMV)
        EnableControls(false);
}

// ---------------------------------------------------------------- the list

QList<int> CPageBinder::ColumnEntries() const
{
    QList<int> entries;
    for (int i = 0; i < VarList().GetCount(); ++i) {
        if (VarList().IsNotDisplayed(i))
            entries << i;
    }
    for (int i = 0; i < VarList().GetCount(); ++i) {
        if (VarList().IsDisplayed(i))
            entries << i;
    }
    return entries;
}

void CPageBinder::BuildColumns()
{
    const QList<int> entries = ColumnEntries();
    if (m_list->ColumnCount() >= entries.size())
        return;   // the page's own columns stay
    while (m_list->ColumnCount() > 0)
        m_list->DeleteColumn(0);
    int column = 0;
    for (int entry : entries) {
        const QString name = VarList().GetAt(entry)->NameText();
        const int width = VarList().IsDisplayed(entry)
                              ? m_list->fontMetrics().horizontalAdvance(name) + kColumnPadding
                              : 0;
        m_list->InsertColumn(column++, name, width);
    }
}

void CPageBinder::AddRow()
{
    const int row = m_list->AppendRow();
    const QList<int> entries = ColumnEntries();
    for (int column = 0; column < entries.size(); ++column) {
        const SnmpVarEntry *e = VarList().GetAt(entries[column]);
        m_list->SetItemText(row, column, e->value);
        m_list->SetItemOctets(row, column, e->octets);
    }
}

void CPageBinder::RowToEntries()
{
    const int row = m_list->SelectedRow();
    if (row < 0)
        return;
    const QList<int> entries = ColumnEntries();
    for (int column = 0; column < entries.size() && column < m_list->ColumnCount(); ++column) {
        SnmpVarEntry *e = VarList().GetAt(entries[column]);
        e->value = m_list->ItemValue(row, column);
        e->octets = m_list->ItemOctets(row, column);
    }
}

void CPageBinder::OnRowClick(int)
{
    if (IsClosing() || !m_list || m_list->SelectedRow() < 0)
        return;
    try {
        if (m_enableOnSelect)
            EnableControls(true);
        RowToEntries();
        UpdateControls(-1);
        m_modified = false;
    } catch (const CNVException &error) {
        ReportError(error.GetErrorText());
    }
}
