#include "common/controls/settings_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/nv_exception.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

CSettingsPage::CSettingsPage(QWidget *parent) : QWidget(parent)
{
}

CSettingsPage::~CSettingsPage()
{
    // The binders go with the widget, after the page's own members: a reply
    // they wait for then must not reach the page any more.
    for (CPageBinder *binder : std::as_const(m_binders))
        disconnect(binder, nullptr, this, nullptr);
    // An ordered run ends with its page: a reply another binder gets while
    // the children go must not start the next step.
    const QList<QPointer<COrderedRun>> runs = m_runs;
    m_runs.clear();
    for (const QPointer<COrderedRun> &run : runs)
        delete run.data();
    // The rows' conditions read m_rows: a field changing while the children
    // go must not reach them.
    for (const FieldRow &row : std::as_const(m_rows)) {
        for (QWidget *source : {row.shownBy.data(), row.enabledBy.data()}) {
            if (source && row.control)
                disconnect(source, nullptr, row.control, nullptr);
        }
    }
}

bool CSettingsPage::Guard(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const CNVException &e) {
        ShowStatus(e.GetErrorText());
        return false;
    }
}

bool CSettingsPage::TestConnection()
{
    const ConnectionTest test = PageConnectionTest();
    if (!test)
        return true;
    QString error;
    bool reached = false;
    if (!Guard([&] { reached = test(&error); }))
        return false;
    if (!reached && !error.isEmpty())
        ShowStatus(error);
    return reached;
}

bool CSettingsPage::Refresh()
{
    if (m_phase != Phase::Idle)
        return false;
    PrepareRequests();
    if (!TestConnection())
        return false;
    if (ReadsInTurn()) {
        StartPhase(Phase::Loading);
        m_outstanding.clear();
        FinishPhase();
        return true;
    }
    return RunBinders(Phase::Loading, [](CPageBinder *binder) { binder->Load(); });
}

bool CSettingsPage::Apply()
{
    if (IsBusy())
        return false;
    PageCheck check;
    if (!Guard([&] { check = CheckAll(); }))
        return false;
    if (!check.Passed()) {
        Refuse(check);
        return false;
    }
    PrepareRequests();
    const bool collected = Guard([this] {
        for (CPageBinder *binder : std::as_const(m_binders))
            binder->UpdateEntries();
    });
    if (!collected || !TestConnection())
        return false;
    bool written = false;
    if (!Guard([&] { written = WriteOwn(); }) || !written)
        return false;
    QList<PageStep> ordered;
    if (!Guard([&] { ordered = OrderedWrites(); }))
        return false;
    if (!ordered.isEmpty()) {
        StartOrderedWrites(std::move(ordered));
        return true;
    }
    return RunBinders(Phase::Applying, [](CPageBinder *binder) { binder->Apply(true, false); });
}

PageCheck CSettingsPage::CheckAll()
{
    const PageCheck ranges = CheckRanges();
    return ranges.Passed() ? Check() : ranges;
}

void CSettingsPage::StartOrderedWrites(QList<PageStep> steps)
{
    StartPhase(Phase::Applying);
    // The phase waits for the run, not for the binders side by side.
    m_outstanding.clear();
    RunInOrder(std::move(steps), [this](const SnmpResult &result) {
        if (m_phase != Phase::Applying)
            return;
        m_phaseResult = result;
        FinishPhase();
    });
}

void CSettingsPage::RunInOrder(QList<PageStep> steps, std::function<void(const SnmpResult &)> done)
{
    auto *run = new COrderedRun(this);
    run->SetFailureReport([this](const QString &text) {
        ShowStatus(text);
        m_failureShown = true;
    });
    m_runs.append(run);
    connect(run, &COrderedRun::RunningChanged, this, [this, run](bool running) {
        if (running)
            return;
        m_runs.removeAll(run);
        m_runs.removeAll(nullptr);
        run->deleteLater();
        UpdateBusy();
    });
    run->Start(std::move(steps), [this, done](const SnmpResult &result) {
        if (done)
            Guard([&] { done(result); });
    });
    UpdateBusy();
}

bool CSettingsPage::RunBinders(Phase phase, const std::function<void(CPageBinder *)> &step)
{
    StartPhase(phase);
    for (CPageBinder *binder : std::as_const(m_binders)) {
        // A binder still busy with an earlier request is left alone.
        if (binder->IsBusy()) {
            m_outstanding.removeOne(binder);
            continue;
        }
        if (!Guard([&] { step(binder); })) {
            // The remaining tables are left alone; the page is usable again.
            m_outstanding.clear();
            m_phase = Phase::Idle;
            UpdateBusy();
            return false;
        }
        if (binder->GetMode() == CPageBinderBase::Synchronous)
            BinderDone(binder, SnmpResult());
    }
    if (m_phase == phase && m_outstanding.isEmpty())
        FinishPhase();
    return true;
}

void CSettingsPage::Refuse(const PageCheck &check)
{
    ModalSeam::Message(this, ModalSeam::Icon::Warning, check.message, QMessageBox::Ok, check.caption);
    if (!check.field)
        return;
    check.field->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(check.field); edit && check.selectAll)
        edit->selectAll();
}

void CSettingsPage::StartPhase(Phase phase)
{
    m_phase = phase;
    m_phaseResult = SnmpResult();
    m_failureShown = false;
    m_outstanding = m_binders;
    UpdateBusy();
}

void CSettingsPage::BinderDone(CPageBinder *binder, const SnmpResult &result)
{
    if (m_phase == Phase::Idle || !m_outstanding.removeOne(binder))
        return;
    if (result.code != 0 && m_phaseResult.code == 0)
        m_phaseResult = result;
    if (m_outstanding.isEmpty())
        FinishPhase();
}

void CSettingsPage::FinishPhase()
{
    const bool loading = m_phase == Phase::Loading;
    const SnmpResult result = m_phaseResult;
    const bool ok = result.code == 0;
    m_phase = Phase::Idle;
    UpdateBusy();
    // The completion text first: a failure of the page's own completion
    // replaces it.
    if (ok)
        ShowStatus(loading ? m_texts.loaded : m_texts.applied);
    else if (!loading && !m_texts.applyFailed.isEmpty())
        ShowStatus(m_texts.applyFailed);
    else if (!loading && !m_failureShown)
        ShowStatus(result.message);
    Guard([&] {
        if (loading)
            OnLoaded(result);
        else
            OnApplied(result);
    });
    if (loading)
        emit Loaded(ok);
    else
        emit Applied(ok);
}

bool CSettingsPage::IsBusy() const
{
    return m_phase != Phase::Idle || OwnRequestsBusy()
           || std::any_of(m_runs.cbegin(), m_runs.cend(),
                          [](const QPointer<COrderedRun> &run) { return run && run->IsRunning(); })
           || std::any_of(m_binders.cbegin(), m_binders.cend(),
                          [](const CPageBinder *binder) { return binder->IsBusy(); });
}

void CSettingsPage::UpdateBusy()
{
    const bool busy = IsBusy();
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit BusyChanged(busy);
}

bool CSettingsPage::IsModified() const
{
    return m_modified
           || std::any_of(m_binders.cbegin(), m_binders.cend(),
                          [](const CPageBinder *binder) { return binder->IsModified(); });
}

void CSettingsPage::SetModified(bool modified)
{
    if (!modified) {
        for (CPageBinder *binder : std::as_const(m_binders))
            binder->SetModified(false);
    }
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(modified);
}

void CSettingsPage::SetStatusBar(QStatusBar *statusBar)
{
    m_statusBar = statusBar;
    for (CPageBinder *binder : std::as_const(m_binders))
        binder->SetStatusBar(statusBar);
}

QStatusBar *CSettingsPage::StatusBar() const
{
    return m_statusBar;
}

void CSettingsPage::ShowStatus(const QString &text)
{
    if (text.isEmpty())
        return;
    if (m_statusBar)
        m_statusBar->showMessage(text);
    emit StatusText(text);
}

QWidget *CSettingsPage::FindField(const char *name) const
{
    return findChild<QWidget *>(QLatin1String(name));
}

QWidget *CSettingsPage::Field(const char *name) const
{
    if (QWidget *field = FindField(name))
        return field;
    throw PageContractError(std::string(metaObject()->className()) + " has no field \"" + (name ? name : "") + "\"");
}

CPageBinder *CSettingsPage::AddBinder(const SnmpVarEntry *table, int listType, int keyCount,
                                      const QString &name)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, listType, keyCount, name);
    binder->SetStatusBar(m_statusBar);
    m_binders.append(binder);
    connect(binder, &CPageBinderBase::Loaded, this,
            [this, binder](const SnmpResult &result) { BinderDone(binder, result); });
    connect(binder, &CPageBinderBase::Applied, this,
            [this, binder](const SnmpResult &result) { BinderDone(binder, result); });
    connect(binder, &CPageBinderBase::BusyChanged, this, &CSettingsPage::UpdateBusy);
    return binder;
}

QFormLayout *CSettingsPage::Form()
{
    if (!m_form) {
        auto *layout = new QVBoxLayout(this);
        m_form = new QFormLayout;
        layout->addLayout(m_form);
        layout->addStretch(1);
    }
    return m_form;
}

void CSettingsPage::GrowRow(QWidget *row)
{
    Form();
    row->setSizePolicy(row->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->setStretchFactor(m_form, 1);
    box->setStretch(box->count() - 1, 0);
}

namespace {

QWidget *MakeControl(const PageField &field, const QString &label, QWidget *owner)
{
    switch (field.kind) {
    case FieldKind::Edit: {
        auto *edit = new CNotifyEdit(owner);
        if (field.maxLength > 0)
            edit->setMaxLength(field.maxLength);
        else if (field.ranged)
            edit->setMaxLength(static_cast<int>(qMax(QString::number(field.minimum).size(),
                                                     QString::number(field.maximum).size())));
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

void BindField(CPageBinder *binder, const PageField &field, QWidget *control)
{
    const SnmpVarEntry *entry = binder->VarList().GetAt(field.entry);
    if (entry && field.options && field.kind == FieldKind::Combo)
        binder->AddBinding(field.entry, 0, entry->syntax, field.options, control);
    else
        binder->Bind(field.entry, control);
}

} // namespace

PageFieldSet CSettingsPage::AddFields(const PageField *fields, int count, CPageBinder *binder, QFormLayout *form,
                                     QWidget *owner)
{
    if (!form)
        form = Form();
    if (!owner)
        owner = this;
    const char *context = metaObject()->className();
    const int firstRow = m_rows.size();
    QList<QWidget *> controls;
    QList<QWidget *> labels;
    QList<QPair<const char *, QPointer<QGroupBox>>> sections;
    QGroupBox *box = nullptr;
    QFormLayout *boxForm = nullptr;
    for (int i = 0; i < count; ++i) {
        const PageField &field = fields[i];
        // Consecutive rows of one section share its group box.
        if (!field.section) {
            box = nullptr;
        } else if (!box || !PageFieldNames::Same(sections.last().first, field.section)) {
            box = new QGroupBox(QCoreApplication::translate(context, field.section), owner);
            box->setObjectName(QLatin1String(field.section));
            boxForm = new QFormLayout(box);
            form->addRow(box);
            sections.append({field.section, box});
        }
        QFormLayout *rowForm = box ? boxForm : form;
        QWidget *rowOwner = box ? static_cast<QWidget *>(box) : owner;
        const QString label = field.label && *field.label
                                  ? QCoreApplication::translate(context, field.label)
                                  : QString();
        QWidget *control = MakeControl(field, label, rowOwner);
        control->setObjectName(QLatin1String(field.name));
        // A list or a button spans the row; a button carries its label.
        if (field.kind == FieldKind::List || field.kind == FieldKind::Button || label.isEmpty())
            rowForm->addRow(control);
        else
            rowForm->addRow(label, control);
        FieldRow row{field, control, rowForm->labelForField(control), rowForm, box, nullptr, nullptr};
        ShowDefault(row);
        if (binder && field.entry >= 0 && field.kind != FieldKind::List)
            Guard([&] { BindField(binder, field, control); });
        m_rows.append(row);
        controls << control;
        labels << row.label.data();
    }
    TieConditions(firstRow);
    PageFieldSet set(fields, controls, labels);
    set.m_sections = sections;
    return set;
}

QWidget *CSettingsPage::ConditionSource(int firstRow, const PageField &field, const FieldCondition &condition) const
{
    // The named field of the same call, else of the latest earlier call.
    QWidget *source = nullptr;
    for (int i = m_rows.size() - 1; i >= 0; --i) {
        if (!PageFieldNames::Same(m_rows[i].field.name, condition.field))
            continue;
        if (i >= firstRow || !source)
            source = m_rows[i].control;
        if (i < firstRow)
            break;
    }
    if (!source) {
        throw PageContractError(std::string(metaObject()->className()) + ": the condition of field \""
                                + field.name + "\" names \"" + condition.field + "\", which the page has not made");
    }
    if (!qobject_cast<QComboBox *>(source) && !qobject_cast<QAbstractButton *>(source)) {
        throw PageContractError(std::string(metaObject()->className()) + ": the condition of field \""
                                + field.name + "\" names \"" + condition.field
                                + "\", which is neither a combo box nor a check box");
    }
    return source;
}

namespace {

int SettingsPageConditionIndex(const QWidget *source)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(source))
        return combo->currentIndex();
    if (const auto *button = qobject_cast<const QAbstractButton *>(source))
        return button->isChecked() ? 1 : 0;
    return -1;
}

void SettingsPageFollow(QWidget *source, QObject *context, const std::function<void()> &update)
{
    if (auto *combo = qobject_cast<QComboBox *>(source))
        QObject::connect(combo, &QComboBox::currentIndexChanged, context, update);
    else if (auto *button = qobject_cast<QAbstractButton *>(source))
        QObject::connect(button, &QAbstractButton::toggled, context, update);
}

} // namespace

void CSettingsPage::TieConditions(int firstRow)
{
    for (int i = firstRow; i < m_rows.size(); ++i) {
        FieldRow &row = m_rows[i];
        if (row.field.shownWhen.IsSet())
            row.shownBy = ConditionSource(firstRow, row.field, row.field.shownWhen);
        if (row.field.enabledWhen.IsSet())
            row.enabledBy = ConditionSource(firstRow, row.field, row.field.enabledWhen);
    }
    for (int i = firstRow; i < m_rows.size(); ++i) {
        FieldRow &row = m_rows[i];
        // The row's control is the connection's context (see the destructor).
        const auto update = [this, i] { ApplyConditions(m_rows[i]); };
        for (QWidget *source : {row.shownBy.data(), row.enabledBy.data()}) {
            if (source)
                SettingsPageFollow(source, row.control, update);
        }
        ApplyConditions(row);
    }
}

void CSettingsPage::ApplyConditions(FieldRow &row)
{
    if (!row.control)
        return;
    if (row.shownBy) {
        row.form->setRowVisible(row.control, row.field.shownWhen.Holds(SettingsPageConditionIndex(row.shownBy)));
        // A section none of whose rows is shown goes with them.
        if (row.section) {
            bool anyShown = false;
            for (const FieldRow &other : std::as_const(m_rows)) {
                if (other.section == row.section && other.control)
                    anyShown = anyShown || !other.control->isHidden();
            }
            row.section->setVisible(anyShown);
        }
    }
    if (row.enabledBy) {
        const bool enabled = row.field.enabledWhen.Holds(SettingsPageConditionIndex(row.enabledBy));
        row.control->setEnabled(enabled);
        if (row.label)
            row.label->setEnabled(enabled);
    }
}

void CSettingsPage::UpdateConditions()
{
    for (FieldRow &row : m_rows)
        ApplyConditions(row);
}

void CSettingsPage::ShowDefault(const FieldRow &row)
{
    const PageField &field = row.field;
    if (!field.HasDefault() || !row.control)
        return;
    if (auto *edit = qobject_cast<QLineEdit *>(row.control)) {
        edit->setText(QLatin1String(field.defaultText ? field.defaultText : ""));
    } else if (auto *combo = qobject_cast<QComboBox *>(row.control)) {
        const int index = field.defaultText ? combo->findText(QString::fromUtf8(field.defaultText)) : field.defaultIndex;
        combo->setCurrentIndex(index);
    } else if (auto *button = qobject_cast<QAbstractButton *>(row.control)) {
        button->setChecked(field.defaultIndex > 0);
    } else if (auto *value = qobject_cast<QLabel *>(row.control)) {
        value->setText(QString::fromUtf8(field.defaultText ? field.defaultText : ""));
    }
}

void CSettingsPage::RestoreDefaults()
{
    for (const FieldRow &row : std::as_const(m_rows))
        ShowDefault(row);
}

PageCheck CSettingsPage::CheckRanges() const
{
    const char *context = metaObject()->className();
    for (const FieldRow &row : m_rows) {
        const PageField &field = row.field;
        auto *edit = qobject_cast<QLineEdit *>(row.control);
        if (!field.ranged || !edit)
            continue;
        // A row its conditions hide or disable holds nothing the user set.
        if ((row.shownBy && !field.shownWhen.Holds(SettingsPageConditionIndex(row.shownBy)))
            || (row.enabledBy && !field.enabledWhen.Holds(SettingsPageConditionIndex(row.enabledBy))))
            continue;
        bool number = false;
        const long long value = edit->text().trimmed().toLongLong(&number);
        if (number && value >= field.minimum && value <= field.maximum)
            continue;
        QString name = field.label && *field.label ? QCoreApplication::translate(context, field.label)
                                                   : QLatin1String(field.name);
        name = name.trimmed();
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        return {tr("%1 must be between %2 and %3.").arg(name.trimmed()).arg(field.minimum).arg(field.maximum), edit,
                true};
    }
    return PageCheck::Pass();
}
