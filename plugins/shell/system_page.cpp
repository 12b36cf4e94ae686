/*
 * Turns three buttons into confirmed commands written synchronously to the device. Restart opens
 * the wait first and leaves the write to a single-shot timer, while restore writes first and opens
 * the wait only if that write succeeded. Discard writes and reports, with no wait. Restart and
 * restore share the wait dialog and both timers, which EndWait shuts down together, whether the
 * wait ran out or the page is destroyed.
 */
#include "plugins/shell/system_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/wait_dlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>

namespace {

constexpr PageField kSystemFields[] = {
    {QT_TRANSLATE_NOOP("CSystemPage", "Restart"), "restart", FieldKind::Button},
    {QT_TRANSLATE_NOOP("CSystemPage", "Discard"), "discard", FieldKind::Button},
    {QT_TRANSLATE_NOOP("CSystemPage", "Restore"), "restore", FieldKind::Button},
};

constexpr auto kSystemRestart = FieldHandle<QPushButton>::Of(kSystemFields, "restart");
constexpr auto kSystemDiscard = FieldHandle<QPushButton>::Of(kSystemFields, "discard");
constexpr auto kSystemRestore = FieldHandle<QPushButton>::Of(kSystemFields, "restore");

constexpr char kDo[] = "1";

} // namespace

CSystemPage::CSystemPage(const DeviceFilePages &pages, QWidget *parent)
    : CPluginPage(QStringLiteral("System"), parent), m_pages(pages)
{
    auto *group = new QGroupBox(tr("System Settings"), this);
    auto *form = new QFormLayout(group);
    Form()->addRow(group);
    const QList<QWidget *> buttons = AddFields(kSystemFields, nullptr, form, group);
    // Each button beside its label, as the device's own pages show them.
    const char *labels[] = {QT_TR_NOOP("Apply Settings and Restart "), QT_TR_NOOP("Discard Changes"),
                            QT_TR_NOOP("Restore to Factory Default Settings")};
    // The labels are matched to the buttons by index, so they must keep the order and number of
    // kSystemFields; the row hidden below also relies on discard being entry 1.
    for (int i = 0; i < buttons.size(); ++i) {
        form->removeWidget(buttons[i]);
        form->addRow(tr(labels[i]), buttons[i]);
    }
    // A model without the discard object shows two rows, restart and restore.
    if (!pages.discard)
        form->setRowVisible(buttons[1], false);
    m_restart = new CPageBinder(this);
    m_restart->SetTable(pages.systemCommand, SVT_SV);
    m_restart->SetMode(CPageBinderBase::Synchronous);
    if (pages.discard) {
        m_discard = new CPageBinder(this);
        m_discard->SetTable(pages.discard, SVT_SV);
        m_discard->SetMode(CPageBinderBase::Synchronous);
    }
    m_writeRestart.setSingleShot(true);
    m_waitOver.setSingleShot(true);
    connect(&m_writeRestart, &QTimer::timeout, this, [this] { Write(Restart); });
    connect(&m_waitOver, &QTimer::timeout, this, &CSystemPage::EndWait);
    connect(Field(kSystemRestart), &QPushButton::clicked, this, &CSystemPage::OnRestart);
    connect(Field(kSystemDiscard), &QPushButton::clicked, this, &CSystemPage::OnDiscard);
    connect(Field(kSystemRestore), &QPushButton::clicked, this, &CSystemPage::OnRestore);
}

CSystemPage::~CSystemPage()
{
    EndWait();
}

bool CSystemPage::Ask(const QString &question)
{
    return ModalSeam::Message(this, ModalSeam::Icon::Warning, question, QMessageBox::Ok | QMessageBox::Cancel,
                              tr("Warning"))
           == QMessageBox::Ok;
}

// Restart and factory default share one binder: for Restart entry 0 gets the value "1" and entry 1
// becomes AccessInvalid, for FactoryDefault the other way round. Access is set anew on each call
// because the binder keeps its list between commands. Discard needs m_discard, so OnDiscard
// returns early without it.
bool CSystemPage::Write(Command command)
{
    CPageBinder *binder = command == Discard ? m_discard : m_restart;
    AimAtModuleAgent(binder);
    CSnmpVarList &list = binder->VarList();
    for (int i = 0; i < list.GetCount(); ++i) {
        const bool sent = command == Discard || i == (command == Restart ? 0 : 1);
        list.GetAt(i)->access = sent ? AccessReadWrite : AccessInvalid;
        if (sent)
            list.GetAt(i)->value = QLatin1String(kDo);
    }
    return Guard([binder] { binder->Apply(false, false); });
}

// Both timers count from here. After a restore this also means that the restart command follows
// the factory default command once the write delay is over.
void CSystemPage::StartWait()
{
    m_wait = CWaitDlg::OpenOver(this, tr(m_pages.rebootingText), m_pages.animation);
    m_writeRestart.start(m_pages.restartWriteDelayMs);
    m_waitOver.start(m_pages.restartWaitMs);
}

// Stopping m_writeRestart as well keeps a pending restart from being written after the wait has
// ended. Calling this without a wait does no harm: the QPointer is null then, also after the
// delete below, and the window is left as it is.
void CSystemPage::EndWait()
{
    m_writeRestart.stop();
    m_waitOver.stop();
    if (!m_wait)
        return;
    delete m_wait;
    window()->setEnabled(true);
}

void CSystemPage::OnRestart()
{
    if (Ask(tr("Device will reboot, continue?")))
        StartWait();
}

void CSystemPage::OnRestore()
{
    if (!Ask(tr("Device will reboot and module will be disconnected, continue?")))
        return;
    if (Write(FactoryDefault))
        StartWait();
}

void CSystemPage::OnDiscard()
{
    if (!m_discard)
        return;
    if (!Ask(tr("All of your changes will be discarded, continue?")))
        return;
    if (Write(Discard))
        ShowStatus(tr("Discard changes success."));
}
