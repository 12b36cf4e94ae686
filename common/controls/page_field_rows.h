#pragma once

#include "common/controls/controls_export.h"
#include "common/controls/page_field.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;

class QFormLayout;
class QGroupBox;
class QWidget;

// A refused check: the message for the user, the field to correct, and how.
struct PageCheck
{
    PageCheck() = default;
    PageCheck(const QString &message, QWidget *field, bool selectAll = false,
              const QString &caption = QString())
        : message(message), field(field), selectAll(selectAll), caption(caption)
    {
    }

    QString message;                   // empty: the check passed
    QWidget *field = nullptr;
    bool selectAll = false;            // an edit's text is selected for the user
    QString caption;                   // the message box's caption; empty: the program's
    bool bringToFront = true;          // the window shows the page before the message

    bool Passed() const { return message.isEmpty(); }
    static PageCheck Pass() { return {}; }
};

// The field rows of one widget: the controls made from PageField tables,
// their sections, defaults, ranges, and their shown/enabled conditions kept
// as the fields they name change (by the user or by a read). Every
// CSettingsPage has one for its own rows; a frame that is a widget inside a
// page (one radio's security block, say) keeps its own, and the page hosts
// it (CSettingsPage::HostRows) so that its apply checks the frame's ranges
// too.
//
// The translation context of the labels, and the class named in a
// PageContractError, is the owner's class name.
class AWCONTROLS_EXPORT CPageFieldRows : public QObject
{
    Q_OBJECT
public:
    explicit CPageFieldRows(QObject *owner);
    ~CPageFieldRows() override;

    // Makes the fields' controls as children of `owner` and adds them to
    // `form` (a section's rows to a group box in it). Each row's default is
    // shown; its conditions are tied to the fields or switches they name: a
    // field of the same call, else the latest earlier call that made one of
    // that name, else a switch. Naming none of these, or a field that is
    // neither combo box nor check box, throws PageContractError with both
    // names. `prefix` goes before every object name (a table added for a
    // second copy of the same controls); conditions still name the table's
    // names. `made` hears each control as it is made (a binder binds it).
    PageFieldSet Add(const PageField *fields, int count, QFormLayout *form, QWidget *owner,
                     const QString &prefix = QString(),
                     const std::function<void(const PageField &, QWidget *)> &made = {});

    // A group of rows without a title of its own inside `form` (a plain
    // widget named `name`, its own form without margins), shown only while
    // `shownWhen` holds (unset: always). Rows added later into its form
    // (Add with the group's form) show and hide with it.
    QWidget *AddGroup(QFormLayout *form, QWidget *owner, const char *name, FieldCondition shownWhen = {});

    // A named yes/no that conditions may name like a field (on: index 1,
    // off: index 0). Set it before adding rows that name it; changing it
    // moves the rows at once.
    void SetSwitch(const char *name, bool on);
    bool Switch(const char *name) const;

    // Where the owner has its own edit for a text field (a number edit with
    // its range, say), by the object name the field gets: the maker returns
    // it, or null for the rows' own edit. The owner's edit brings its own
    // limits; a secret one is still masked. Set it before adding rows.
    using EditMaker = std::function<QLineEdit *(const QString &name, QWidget *parent)>;
    void SetEditMaker(EditMaker maker) { m_editMaker = std::move(maker); }

    // Shows and enables the conditional rows as their fields now stand (a
    // field's items changed without its index changing).
    void UpdateConditions();
    // Every field with a default shows it again.
    void RestoreDefaults();
    // The shown and enabled ranged edits, in the order they were added: the
    // first one outside its range ("<label> must be between <low> and
    // <high>.", the edit focused and its text selected).
    PageCheck CheckRanges() const;
    // The shown, enabled and writable text edits with a length limit (the
    // row's, or one the page set), ranged ones and value holders aside, in
    // the order they were added: the first one whose text goes to the
    // device as more octets than its limit allows ("<label> can not be
    // longer than <limit> bytes.", the edit focused and its text selected).
    // Devices count their texts in octets: 33 times "é" is 66 of them.
    PageCheck CheckLengths() const;
    // Whether the row of the control holds its conditions (true for a
    // control the rows did not make).
    bool IsShownByConditions(const QWidget *control) const;
    bool IsEnabledByConditions(const QWidget *control) const;

private:
    // What a condition follows: a control, or a switch (its index).
    struct Source
    {
        QPointer<QWidget> control;
        int switchIndex = -1;
    };
    struct FieldRow
    {
        PageField field;
        QPointer<QWidget> control;
        QPointer<QWidget> label;
        QFormLayout *form = nullptr;
        QPointer<QGroupBox> section;
        QPointer<QWidget> line;       // the line the row stands on; null: a row of its own
        QPointer<QWidget> unit;       // the text after the control on its line
        bool opensLine = false;       // the line's first row: its label is the line's
        Source shownBy, shownAlso, enabledBy, enabledAlso;
    };
    struct Group
    {
        QPointer<QWidget> widget;
        QFormLayout *form = nullptr;  // the form the group is a row of
        FieldCondition shownWhen;
        Source shownBy;
    };
    void ApplyGroup(Group &group);
    Source Resolve(int firstRow, const PageField &field, const FieldCondition &condition) const;
    int IndexOf(const Source &source) const;
    bool Holds(const FieldCondition &condition, const Source &source) const;
    bool Shown(const FieldRow &row) const;
    bool Enabled(const FieldRow &row) const;
    // The name a refusal gives a row's field: its label without the colon.
    QString RefusedName(const PageField &field) const;
    void TieConditions(int firstRow);
    void ApplyConditions(FieldRow &row);
    void PutOnLine(FieldRow &row, const QString &label, QWidget *line, bool opens);
    void ApplyOnLine(FieldRow &row);
    void ShowDefault(const FieldRow &row) const;
    const FieldRow *RowOf(const QWidget *control) const;

    QObject *m_owner;
    QList<FieldRow> m_rows;
    QList<Group> m_groups;
    QList<QPair<QByteArray, bool>> m_switches;
    EditMaker m_editMaker;
};
