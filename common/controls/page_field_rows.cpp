/*
 * Builds form rows from an array of PageField descriptions and keeps them obeying their show and
 * enable conditions. Add makes the controls, places them in section boxes or on shared lines,
 * fills in defaults, then ties conditions to the combo box, button or switch they name. A change
 * in such a source runs ApplyConditions or ApplyGroup, which judge the sources' current state
 * afresh. Conditions, defaults and the range and length checks walk m_rows, and the connected
 * lambdas hold indices into it, so rows must not be removed or reordered. A switch has to be set
 * before a row or group relying on it is added.
 */
#include "common/controls/page_field_rows.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <string>

namespace {

// The limit of a QLineEdit nobody limited.
constexpr int kNoTypingLimit = 32767;

QWidget *PageRowsMakeControl(const PageField &field, const QString &label, QWidget *owner)
{
    switch (field.kind) {
    case FieldKind::Edit: {
        auto *edit = new CNotifyEdit(owner);
        // An explicit limit wins over the range. Without one, a ranged field takes the longer of
        // its two bounds as text: -5 to 100 allows three characters, -1000 to 5 allows five, the
        // minus sign included.
        if (field.maxLength > 0)
            edit->setMaxLength(field.maxLength);
        else if (field.ranged)
            edit->setMaxLength(static_cast<int>(qMax(QString::number(field.minimum).size(),
                                                     QString::number(field.maximum).size())));
        if (field.secret)
            edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    case FieldKind::Combo: {
        auto *combo = new CNotifyComboBox(owner);
        if (field.options)
            FillCombo(*field.options, combo);
        return combo;
    }
    case FieldKind::IpAddress:
        return new CNotifyIPAddressCtrl(owner);
    case FieldKind::Value: {
        auto *value = new QLabel(owner);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return value;
    }
    case FieldKind::Check:
        return new QCheckBox(owner);
    case FieldKind::List:
        return new CNotifyListCtrl(owner);
    case FieldKind::Button:
        return new QPushButton(label, owner);
    }
    return nullptr;
}

// Reduces a condition's source to the number that conditions are judged on: the combo's current
// index (-1 with nothing selected), or 1 and 0 for a checked and unchecked button. Null or another
// kind of widget gives -1, since qobject_cast then yields null.
int PageRowsControlIndex(const QWidget *source)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(source))
        return combo->currentIndex();
    if (const auto *button = qobject_cast<const QAbstractButton *>(source))
        return button->isChecked() ? 1 : 0;
    return -1;
}

// The connection lives only as long as `context`, so `update` can't run for a destroyed row. The
// signals report changes only, which is why callers also apply the conditions once themselves
// after connecting.
void PageRowsFollow(QWidget *source, QObject *context, const std::function<void()> &update)
{
    if (auto *combo = qobject_cast<QComboBox *>(source))
        QObject::connect(combo, &QComboBox::currentIndexChanged, context, update);
    else if (auto *button = qobject_cast<QAbstractButton *>(source))
        QObject::connect(button, &QAbstractButton::toggled, context, update);
}

// A line of controls as one row of `form`: a plain widget without margins,
// the first row's label as the row's.
QWidget *PageRowsMakeLine(const QString &name, const QString &label, QFormLayout *form, QWidget *owner)
{
    auto *line = new QWidget(owner);
    line->setObjectName(name);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only the two-argument addRow creates a label, which PutOnLine later finds with
    // labelForField. A line without a label spans both columns.
    if (label.isEmpty())
        form->addRow(line);
    else
        form->addRow(label, line);
    return line;
}

} // namespace

// The owner is also the Qt parent, so it deletes this object with its other children. Its class
// name serves as the translation context and opens the error texts; it is read at each use.
CPageFieldRows::CPageFieldRows(QObject *owner) : QObject(owner), m_owner(owner)
{
}

CPageFieldRows::~CPageFieldRows()
{
    // The rows' conditions read m_rows: a field changing while the owner's
    // children go must not reach them.
    for (const FieldRow &row : std::as_const(m_rows)) {
        // Both pointers are tested because either widget may already be gone, and because a null
        // receiver is a wildcard for disconnect: it would cut the source's signals to everyone.
        for (const Source *source : {&row.shownBy, &row.shownAlso, &row.enabledBy, &row.enabledAlso}) {
            if (source->control && row.control)
                disconnect(source->control, nullptr, row.control, nullptr);
        }
    }
    for (const Group &group : std::as_const(m_groups)) {
        if (group.shownBy.control && group.widget)
            disconnect(group.shownBy.control, nullptr, group.widget, nullptr);
    }
}

// Conditions are tied after the loop, so a field may name one that comes later in the same array.
// `made` runs for each control once its default is shown but before its row is stored or followed,
// so what it sets is taken into account when the conditions are first applied.
PageFieldSet CPageFieldRows::Add(const PageField *fields, int count, QFormLayout *form, QWidget *owner,
                                 const QString &prefix,
                                 const std::function<void(const PageField &, QWidget *)> &made)
{
    const char *context = m_owner->metaObject()->className();
    // Rows from this index on belong to this call; Resolve prefers them when a name also occurs in
    // earlier calls.
    const int firstRow = m_rows.size();
    QList<QWidget *> controls;
    QList<QWidget *> labels;
    QList<QPair<const char *, QPointer<QGroupBox>>> sections;
    QList<QPair<const char *, QPointer<QWidget>>> lines;
    QGroupBox *box = nullptr;
    QFormLayout *boxForm = nullptr;
    QWidget *line = nullptr;
    QFormLayout *lineForm = nullptr;
    for (int i = 0; i < count; ++i) {
        const PageField &field = fields[i];
        // Consecutive rows of one section share its group box.
        if (!field.section) {
            // A row without a section ends the box, so rows with sections A, none, A produce two
            // boxes titled A.
            box = nullptr;
        } else if (!box || !PageFieldNames::Same(sections.last().first, field.section)) {
            box = new QGroupBox(QCoreApplication::translate(context, field.section), owner);
            // The object name comes from the untranslated text, so it stays the same in every
            // language.
            box->setObjectName(prefix + QLatin1String(field.sectionName ? field.sectionName : field.section));
            boxForm = new QFormLayout(box);
            form->addRow(box);
            sections.append({field.section, box});
        }
        QFormLayout *rowForm = box ? boxForm : form;
        QWidget *rowOwner = box ? static_cast<QWidget *>(box) : owner;
        const QString label = field.label && *field.label
                                  ? QCoreApplication::translate(context, field.label)
                                  : QString();
        const QString name = prefix + QLatin1String(field.name);
        QWidget *parent = field.hidden ? owner : rowOwner;
        // The maker may return null to leave the field to PageRowsMakeControl. An edit it does
        // return skips that function, so the echo mode has to be set here, and its length limit is
        // whatever the maker gave it.
        QLineEdit *own = field.kind == FieldKind::Edit && m_editMaker ? m_editMaker(name, parent) : nullptr;
        if (own && field.secret)
            own->setEchoMode(QLineEdit::Password);
        QWidget *control = own ? own : PageRowsMakeControl(field, label, parent);
        control->setObjectName(name);
        // Every member named: the row's places and conditions start empty.
        FieldRow row{field, control, {}, nullptr, {}, {}, {}, false, {}, {}, {}, {}};
        // A hidden row leaves the current line open, but its section still counts: one without a
        // section, standing between two rows of a box, ends that box.
        if (field.hidden) {
            // A value holder takes no place in the form.
            control->hide();
        } else if (field.line || field.unit) {
            // Consecutive rows on the same line (in the same form) share it.
            if (!field.line) {
                // The unit's label is placed in a line's layout, so a unit without a line would
                // have nowhere to go.
                throw PageContractError(std::string(context) + ": field \"" + field.name
                                        + "\" has a unit but stands on no line");
            }
            // The form is compared as well as the name: the same line name inside another section
            // box opens a new line there, because a line widget sits in one form only.
            const bool opens = !line || lineForm != rowForm || !PageFieldNames::Same(lines.last().first, field.line);
            if (opens) {
                line = PageRowsMakeLine(prefix + QLatin1String(field.line), label, rowForm, rowOwner);
                lineForm = rowForm;
                lines.append({field.line, line});
            }
            row.form = rowForm;
            row.section = box;
            PutOnLine(row, label, line, opens);
        } else {
            // An ordinary row closes the line, so a later field with the same line name starts a
            // new one.
            line = nullptr;
            // A list or a button spans the row; a button carries its label.
            if (field.kind == FieldKind::List || field.kind == FieldKind::Button || label.isEmpty())
                rowForm->addRow(control);
            else
                rowForm->addRow(label, control);
            // This is null for a row that spans the form, and the code that greys labels tests for
            // that.
            row.label = rowForm->labelForField(control);
            row.form = rowForm;
            row.section = box;
        }
        ShowDefault(row);
        if (made)
            made(field, control);
        m_rows.append(row);
        // Both lists get one entry per field, hidden ones included, so their indices match those
        // of `fields`; the label entry may be null.
        controls << control;
        labels << row.label.data();
    }
    // A line of several widgets keeps each at its own width.
    for (const auto &[lineName, made] : std::as_const(lines)) {
        // The count includes labels and units, so a single control with a unit gets the stretch
        // too, while a control alone on its line fills the width.
        if (made->layout()->count() > 1)
            static_cast<QHBoxLayout *>(made->layout())->addStretch();
    }
    TieConditions(firstRow);
    PageFieldSet set(fields, controls, labels);
    set.m_sections = sections;
    set.m_lines = lines;
    return set;
}

// Finds what a condition names, trying fields first and switches second, so a field hides a switch
// of the same name. Throws when nothing matches or when the match has no index to judge.
CPageFieldRows::Source CPageFieldRows::Resolve(int firstRow, const PageField &field,
                                               const FieldCondition &condition) const
{
    const char *context = m_owner->metaObject()->className();
    // The named field of the same call, else of the latest earlier call.
    QWidget *control = nullptr;
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        if (!PageFieldNames::Same(m_rows[i].field.name, condition.field))
            continue;
        // Walking backwards, a match within this call replaces a later one, while an earlier
        // call's match counts only if this call had none. With firstRow 3 and the name at rows 1,
        // 4 and 6, row 6 is taken, row 4 replaces it and row 1 is ignored.
        if (i >= firstRow || !control)
            control = m_rows[i].control;
        if (i < firstRow)
            break;
    }
    if (!control) {
        for (int s = 0; s < m_switches.size(); ++s) {
            // The position is stored instead of the value. It stays valid because SetSwitch only
            // appends or changes entries in place.
            if (m_switches[s].first == condition.field)
                return {nullptr, s};
        }
        throw PageContractError(std::string(context) + ": the condition of field \"" + field.name + "\" names \""
                                + condition.field + "\", which is neither a field made nor a switch set");
    }
    // Other widgets would read as -1 in PageRowsControlIndex and send no signal that
    // PageRowsFollow connects, so such a condition could never change.
    if (!qobject_cast<QComboBox *>(control) && !qobject_cast<QAbstractButton *>(control)) {
        throw PageContractError(std::string(context) + ": the condition of field \"" + field.name + "\" names \""
                                + condition.field + "\", which is neither a combo box nor a check box");
    }
    return {control, -1};
}

int CPageFieldRows::IndexOf(const Source &source) const
{
    if (source.switchIndex >= 0)
        return m_switches[source.switchIndex].second ? 1 : 0;
    return PageRowsControlIndex(source.control);
}

bool CPageFieldRows::Holds(const FieldCondition &condition, const Source &source) const
{
    // An unset condition holds; a control gone holds nothing.
    if (!condition.IsSet())
        return true;
    // Without this test a deleted control would be judged as index -1, the same as a combo box
    // with nothing selected.
    if (source.switchIndex < 0 && !source.control)
        return false;
    return condition.Holds(IndexOf(source));
}

// Both conditions must hold, and an unset one counts as holding. The answer comes from the sources
// and not from the widget, so it is right even while the page is not on screen.
bool CPageFieldRows::Shown(const FieldRow &row) const
{
    return Holds(row.field.shownWhen, row.shownBy) && Holds(row.field.shownAlso, row.shownAlso);
}

bool CPageFieldRows::Enabled(const FieldRow &row) const
{
    return Holds(row.field.enabledWhen, row.enabledBy) && Holds(row.field.enabledAlso, row.enabledAlso);
}

// Works in two passes because applying one row on a shared line also evaluates its neighbours,
// whose sources must be resolved by then.
void CPageFieldRows::TieConditions(int firstRow)
{
    for (int i = firstRow; i < m_rows.size(); ++i) {
        FieldRow &row = m_rows[i];
        const PageField &field = row.field;
        for (const auto &[condition, source] : {std::pair{&field.shownWhen, &row.shownBy},
                                                std::pair{&field.shownAlso, &row.shownAlso},
                                                std::pair{&field.enabledWhen, &row.enabledBy},
                                                std::pair{&field.enabledAlso, &row.enabledAlso}}) {
            if (condition->IsSet())
                *source = Resolve(firstRow, field, *condition);
        }
    }
    for (int i = firstRow; i < m_rows.size(); ++i) {
        FieldRow &row = m_rows[i];
        if (row.field.hidden)
            continue;
        // The row's control is the connection's context (see the destructor).
        const auto update = [this, i] { ApplyConditions(m_rows[i]); };
        // The lambda captures the row's index, not a reference, since a later Add can reallocate
        // m_rows. Sources that are switches have no control to follow; SetSwitch brings their rows
        // up to date.
        for (const Source *source : {&row.shownBy, &row.shownAlso, &row.enabledBy, &row.enabledAlso}) {
            if (source->control)
                PageRowsFollow(source->control, row.control, update);
        }
        ApplyConditions(row);
    }
}

// Adds a row's widgets from left to right: label, control, unit. The row that opens the line uses
// the form's own label. Among later ones a check box shows the label as its text, a button already
// carries it from its construction, and other kinds get a QLabel in the line.
void CPageFieldRows::PutOnLine(FieldRow &row, const QString &label, QWidget *line, bool opens)
{
    auto *layout = static_cast<QHBoxLayout *>(line->layout());
    const PageField &field = row.field;
    row.line = line;
    if (opens) {
        row.label = row.form->labelForField(line);
        // ApplyOnLine reads this flag to leave the form's label out of the opening row's own
        // widgets, since that label speaks for the whole line.
        row.opensLine = true;
    } else if (field.kind == FieldKind::Check) {
        static_cast<QAbstractButton *>(row.control.data())->setText(label);
    } else if (!label.isEmpty() && field.kind != FieldKind::Button) {
        row.label = new QLabel(label, line);
        layout->addWidget(row.label);
    }
    layout->addWidget(row.control);
    if (field.unit) {
        row.unit = new QLabel(QCoreApplication::translate(m_owner->metaObject()->className(), field.unit), line);
        layout->addWidget(row.unit);
    }
}

void CPageFieldRows::ApplyOnLine(FieldRow &row)
{
    const PageField &field = row.field;
    // The row's own widgets on the line; the line's label is the line's.
    QList<QWidget *> own{row.control, row.unit};
    if (!row.opensLine)
        own << row.label;
    // A row without a unit or a label leaves null entries here.
    for (QWidget *widget : std::as_const(own)) {
        if (!widget)
            continue;
        if (field.shownWhen.IsSet())
            widget->setVisible(Shown(row));
        if (field.enabledWhen.IsSet())
            widget->setEnabled(Enabled(row));
    }
    // The line follows its conditional controls: shown while one is, its
    // label greyed only when no shown one is enabled.
    bool anyShown = false;
    bool anyEnabled = false;
    for (const FieldRow &other : std::as_const(m_rows)) {
        // isHidden tells whether the widget itself was hidden. isVisible would be false for all of
        // them while the page is not on screen, and the whole line would vanish.
        if (other.line != row.line || !other.control || other.control->isHidden())
            continue;
        anyShown = true;
        anyEnabled = anyEnabled || Enabled(other);
    }
    if (field.shownWhen.IsSet())
        row.form->setRowVisible(row.line, anyShown);
    // With two shown controls of which one is disabled, anyEnabled is true and the label stays
    // active.
    QWidget *lineLabel = row.form->labelForField(row.line);
    if (lineLabel && field.enabledWhen.IsSet())
        lineLabel->setEnabled(anyEnabled);
}

void CPageFieldRows::ApplyConditions(FieldRow &row)
{
    if (!row.control)
        return;
    const PageField &field = row.field;
    // shownWhen and enabledWhen decide whether anything is applied; shownAlso and enabledAlso then
    // narrow the result through Shown and Enabled.
    if (row.line && (field.shownWhen.IsSet() || field.enabledWhen.IsSet()))
        ApplyOnLine(row);
    if (field.shownWhen.IsSet()) {
        // setRowVisible takes the label and the row's spacing along with the control. Rows on a
        // line were handled in ApplyOnLine, where neighbours may have to stay visible.
        if (!row.line)
            row.form->setRowVisible(row.control, Shown(row));
        // A section none of whose rows is shown goes with them.
        if (row.section) {
            // This has to follow the change of the row itself, because it reads the controls'
            // hidden flags. Rows without conditions keep their section visible.
            bool anyShown = false;
            for (const FieldRow &other : std::as_const(m_rows)) {
                if (other.section == row.section && other.control)
                    anyShown = anyShown || !other.control->isHidden();
            }
            row.section->setVisible(anyShown);
        }
    }
    if (field.enabledWhen.IsSet() && !row.line) {
        const bool enabled = Enabled(row);
        row.control->setEnabled(enabled);
        if (row.label)
            row.label->setEnabled(enabled);
    }
}

// Adds an empty widget with a form layout of its own as one row of `form`, shown and hidden as a
// whole. The returned widget belongs to `owner`, and the inner form is reached through its
// layout().
QWidget *CPageFieldRows::AddGroup(QFormLayout *form, QWidget *owner, const char *name, FieldCondition shownWhen)
{
    auto *widget = new QWidget(owner);
    widget->setObjectName(QLatin1String(name));
    auto *groupForm = new QFormLayout(widget);
    groupForm->setContentsMargins(0, 0, 0, 0);
    form->addRow(widget);
    Group group{widget, form, shownWhen, {}};
    if (shownWhen.IsSet()) {
        static const PageField kGroupRow{"", ""};
        // Resolve takes a PageField only to name it in its error texts, so a blank one bearing the
        // group's name is enough.
        PageField named = kGroupRow;
        named.name = name;
        // With the row count as firstRow, every existing row counts as earlier, so the latest
        // field of that name is chosen.
        group.shownBy = Resolve(m_rows.size(), named, shownWhen);
        // The group's widget is the connection's context (see the destructor).
        if (group.shownBy.control) {
            // Taken before the append, this is the index the group is about to get. The lambda
            // looks it up anew each time because m_groups may reallocate.
            const int index = m_groups.size();
            PageRowsFollow(group.shownBy.control, widget, [this, index] { ApplyGroup(m_groups[index]); });
        }
    }
    m_groups.append(group);
    ApplyGroup(m_groups.last());
    return widget;
}

void CPageFieldRows::ApplyGroup(Group &group)
{
    if (group.widget && group.shownWhen.IsSet())
        group.form->setRowVisible(group.widget, Holds(group.shownWhen, group.shownBy));
}

// Sets a switch and re-evaluates the conditions, but only when a known switch changes value. A new
// name is just stored: no condition can depend on it yet, as Resolve refuses unknown names. The
// name is copied, so the caller's string need not outlive the call.
void CPageFieldRows::SetSwitch(const char *name, bool on)
{
    for (auto &[switchName, value] : m_switches) {
        if (switchName == name) {
            if (value == on)
                return;
            value = on;
            UpdateConditions();
            return;
        }
    }
    m_switches.append({QByteArray(name), on});
}

// A switch never set is an error here and does not read as off. The null test matters because
// appending a null pointer to a std::string is undefined.
bool CPageFieldRows::Switch(const char *name) const
{
    for (const auto &[switchName, value] : m_switches) {
        if (switchName == name)
            return value;
    }
    throw PageContractError(std::string(m_owner->metaObject()->className()) + " has no switch \""
                            + (name ? name : "") + "\"");
}

// Switches send no signal, so a change in one has to be pushed to rows and groups from here.
void CPageFieldRows::UpdateConditions()
{
    for (FieldRow &row : m_rows)
        ApplyConditions(row);
    for (Group &group : m_groups)
        ApplyGroup(group);
}

// Leaves the control alone when the field has no default or its widget is none of the kinds below.
void CPageFieldRows::ShowDefault(const FieldRow &row) const
{
    const PageField &field = row.field;
    if (!field.HasDefault() || !row.control)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(row.control)) {
        edit->setText(QLatin1String(field.defaultText ? field.defaultText : ""));
    } else if (auto *combo = qobject_cast<QComboBox *>(row.control)) {
        // A text takes precedence over the index. If no item matches, findText returns -1 and the
        // combo box ends up with nothing selected.
        const int index = field.defaultText ? combo->findText(QString::fromUtf8(field.defaultText)) : field.defaultIndex;
        combo->setCurrentIndex(index);
    } else if (auto *button = qobject_cast<QAbstractButton *>(row.control)) {
        // An index of 1 or more checks the button; 0 or a negative one unchecks it.
        button->setChecked(field.defaultIndex > 0);
    } else if (auto *value = qobject_cast<QLabel *>(row.control)) {
        value->setText(QString::fromUtf8(field.defaultText ? field.defaultText : ""));
    }
}

// Fields without a default keep their content. A combo box or button changed here emits its
// signal, so the rows depending on it follow without a call to UpdateConditions.
void CPageFieldRows::RestoreDefaults()
{
    for (const FieldRow &row : std::as_const(m_rows))
        ShowDefault(row);
}

const CPageFieldRows::FieldRow *CPageFieldRows::RowOf(const QWidget *control) const
{
    for (const FieldRow &row : m_rows) {
        if (row.control == control)
            return &row;
    }
    return nullptr;
}

// A control that has no row here is under no condition and counts as shown; IsEnabledByConditions
// treats it likewise as enabled.
bool CPageFieldRows::IsShownByConditions(const QWidget *control) const
{
    const FieldRow *row = RowOf(control);
    return !row || Shown(*row);
}

bool CPageFieldRows::IsEnabledByConditions(const QWidget *control) const
{
    const FieldRow *row = RowOf(control);
    return !row || Enabled(*row);
}

// Reports the first offending row in the order the rows were added, together with its edit.
PageCheck CPageFieldRows::CheckRanges() const
{
    for (const FieldRow &row : m_rows) {
        const PageField &field = row.field;
        auto *edit = qobject_cast<QLineEdit *>(row.control);
        if (!field.ranged || !edit)
            continue;
        // A row its conditions hide or disable holds nothing the user set.
        if (!Shown(row) || !Enabled(row))
            continue;
        bool number = false;
        // The flag is false for empty text, for anything but a whole number and for one too large
        // for long long, so all of these are refused. With a range of 1 to 65535, " 80 " passes
        // while "0", "" and "12a" do not.
        const long long value = edit->text().trimmed().toLongLong(&number);
        if (number && value >= field.minimum && value <= field.maximum)
            continue;
        // The sentence is translated in one fixed context, while the field's name inside it uses
        // the owner's class.
        return {QCoreApplication::translate("CSettingsPage", "%1 must be between %2 and %3.")
                    .arg(RefusedName(field))
                    .arg(field.minimum)
                    .arg(field.maximum),
                edit, true};
    }
    return PageCheck::Pass();
}

// A QLineEdit counts its limit in characters, but here the text's octets are measured. With a
// limit of 10, ten typed characters that take 12 octets are refused.
PageCheck CPageFieldRows::CheckLengths() const
{
    for (const FieldRow &row : m_rows) {
        const PageField &field = row.field;
        auto *edit = qobject_cast<QLineEdit *>(row.control);
        // Ranged fields are left to CheckRanges, and the user could not shorten a hidden or
        // read-only text.
        if (field.ranged || field.hidden || !edit || edit->isReadOnly())
            continue;
        if (!Shown(row) || !Enabled(row))
            continue;
        // The edit's own limit, the row's or one the page set (a secret's,
        // a key's); a device's longer text raised it to show it whole.
        const int limit = edit->maxLength();
        if (limit >= kNoTypingLimit || CPageBinder::DeviceOctets(edit).size() <= limit)
            continue;
        return {QCoreApplication::translate("CSettingsPage", "%1 can not be longer than %2 bytes.")
                    .arg(RefusedName(field))
                    .arg(limit),
                edit, true};
    }
    return PageCheck::Pass();
}

// Turns a form label into a name fit for a sentence: "Port:" and "Port :" both become "Port", the
// latter thanks to the second trim. A field without a label is called by its field name.
QString CPageFieldRows::RefusedName(const PageField &field) const
{
    const char *context = m_owner->metaObject()->className();
    QString name = field.label && *field.label ? QCoreApplication::translate(context, field.label)
                                               : QLatin1String(field.name);
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}
