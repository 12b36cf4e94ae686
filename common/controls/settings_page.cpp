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
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

CSettingsPage::CSettingsPage(QWidget *parent) : QWidget(parent)
{
}

CSettingsPage::~CSettingsPage()
{
    // The binders go with the widget, after the page's own members: a reply
    // they wait for then must not reach the page any more.
    for (CPageBinder *binder : std::as_const(m_binders))
        disconnect(binder, nullptr, this, nullptr);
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
    if (!Guard([&] { check = Check(); }))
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
    return RunBinders(Phase::Applying, [](CPageBinder *binder) { binder->Apply(true, false); });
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
    else if (!loading)
        ShowStatus(m_texts.applyFailed.isEmpty() ? result.message : m_texts.applyFailed);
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

QWidget *CSettingsPage::Field(const char *name) const
{
    return findChild<QWidget *>(QLatin1String(name));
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

QList<QWidget *> CSettingsPage::AddFields(const PageField *fields, int count, CPageBinder *binder,
                                         QFormLayout *form, QWidget *owner)
{
    if (!form)
        form = Form();
    if (!owner)
        owner = this;
    const char *context = metaObject()->className();
    QList<QWidget *> controls;
    for (int i = 0; i < count; ++i) {
        const PageField &field = fields[i];
        const QString label = field.label && *field.label
                                  ? QCoreApplication::translate(context, field.label)
                                  : QString();
        QWidget *control = MakeControl(field, label, owner);
        control->setObjectName(QLatin1String(field.name));
        // A list or a button spans the row; a button carries its label.
        if (field.kind == FieldKind::List || field.kind == FieldKind::Button || label.isEmpty())
            form->addRow(control);
        else
            form->addRow(label, control);
        if (binder && field.entry >= 0 && field.kind != FieldKind::List)
            Guard([&] { BindField(binder, field, control); });
        controls << control;
    }
    return controls;
}
