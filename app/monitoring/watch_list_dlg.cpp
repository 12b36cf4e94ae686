/*
 * Lets the user put together a named set of events and devices and save it. The name given to the
 * constructor settles the mode: empty means a new watch list, anything else loads that list's
 * stored entries. From then on the two list widgets hold the working state; the Add and Delete
 * buttons change only them, and nothing is written until accept passes its checks and hands the
 * texts to CWatchListStore. The workspace tree and the log follow only after the store has
 * succeeded.
 */
#include "app/monitoring/watch_list_dlg.h"

#include "app/core/view_base.h"
#include "app/models/event_texts.h"
#include "app/monitoring/monitoring_host.h"
#include "app/monitoring/select_event_dlg.h"
#include "app/monitoring/watch_list_store.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_exception.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the texts in row order, which is the order accept stores them in: sorted for events, as
// added for devices.
QStringList Entries(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

void RemoveCurrent(QListWidget *list)
{
    // With no current row nothing happens. takeItem gives up the list's ownership of the item, so
    // it must be deleted here or it would leak.
    if (QListWidgetItem *item = list->currentItem())
        delete list->takeItem(list->row(item));
}

} // namespace

CWatchListDlg::CWatchListDlg(CMonitoringHost &host, const QString &name, QWidget *parent)
    : QDialog(parent), m_host(host), m_update(!name.isEmpty()), m_name(name), m_nameEdit(new QLineEdit(this)),
      m_events(new QListWidget(this)), m_devices(new QListWidget(this))
{
    setWindowTitle(EventText(m_update ? EventTextId::UpdateWatchList : EventTextId::CreateWatchList));
    m_nameEdit->setObjectName(QStringLiteral("name"));
    m_events->setObjectName(QStringLiteral("eventList"));
    m_devices->setObjectName(QStringLiteral("deviceList"));
    m_events->setSortingEnabled(true);
    if (m_update) {
        // The stored name as it is, however long.
        m_nameEdit->setText(name);
        // The name is the key of the stored rows, so an update must keep it; accept uses m_name
        // and does not read this field back.
        m_nameEdit->setEnabled(false);
    } else {
        m_nameEdit->setMaxLength(kMaxName);
    }

    // The list was made as a child of the dialog; adding it to the group's layout makes the group
    // its parent, so it is shown inside the box.
    const auto listGroup = [this](const QString &title, QListWidget *list, auto onAdd, auto onDelete) {
        auto *group = new QGroupBox(title, this);
        auto *add = new QPushButton(QStringLiteral("Add"), group);
        auto *remove = new QPushButton(QStringLiteral("Delete"), group);
        connect(add, &QPushButton::clicked, this, onAdd);
        connect(remove, &QPushButton::clicked, this, onDelete);
        auto *buttons = new QVBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(remove);
        buttons->addStretch();
        auto *layout = new QGridLayout(group);
        layout->addWidget(list, 0, 0);
        layout->addLayout(buttons, 0, 1);
        return group;
    };
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CWatchListDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CWatchListDlg::reject);
    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    layout->addWidget(m_nameEdit, 0, 1);
    layout->addWidget(listGroup(QStringLiteral("Event List"), m_events, &CWatchListDlg::OnAddEvent,
                                &CWatchListDlg::OnDeleteEvent),
                      1, 0, 1, 2);
    layout->addWidget(listGroup(QStringLiteral("Device List"), m_devices, &CWatchListDlg::OnAddDevice,
                                &CWatchListDlg::OnDeleteDevice),
                      2, 0, 1, 2);
    layout->addWidget(buttons, 3, 0, 1, 2);

    if (m_update && m_host.Database()) {
        try {
            CWatchListStore store(*m_host.Database());
            for (const QString &device : store.Devices(name))
                m_devices->addItem(device);
            for (const QString &event : store.Events(name))
                m_events->addItem(event);
        } catch (const CADOException &e) {
            ModalSeam::Error(this, e.GetErrorText());
        }
    }
}

// The mode is a CSelectEventDlg::Mode value passed as an int and cast back here. Cancelling the
// selection leaves the list as it was.
void CWatchListDlg::AddChosen(QListWidget *list, int mode)
{
    CSelectEventDlg dialog(m_host.Database(), CSelectEventDlg::Mode(mode), this);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return;
    for (const QString &entry : dialog.Result())
        AddUniqueEntry(list, entry);
}

void CWatchListDlg::OnAddEvent()
{
    AddChosen(m_events, int(CSelectEventDlg::Mode::Event));
}

void CWatchListDlg::OnAddDevice()
{
    AddChosen(m_devices, int(CSelectEventDlg::Mode::Device));
}

void CWatchListDlg::OnDeleteEvent()
{
    RemoveCurrent(m_events);
}

void CWatchListDlg::OnDeleteDevice()
{
    RemoveCurrent(m_devices);
}

// QDialog::accept is called only at the very end, so an early return keeps the dialog open with
// its entries. The checks that need no database come first.
void CWatchListDlg::accept()
{
    // Taken before the checks and messages, so a new list's creation time is the moment Ok was
    // pressed.
    const QDateTime created = QDateTime::currentDateTime();
    const QString name = m_update ? m_name : m_nameEdit->text();
    if (name.isEmpty()) {
        ModalSeam::Information(this, EventText(EventTextId::WatchListNameEmpty));
        m_nameEdit->setFocus();
        return;
    }
    if (m_events->count() == 0 && m_devices->count() == 0) {
        ModalSeam::Information(this, EventText(EventTextId::SelectDevicesOrEvents));
        return;
    }
    // A result of 0 or more marks the name as a system one, which is refused in both modes.
    if (EventKindOfText(name) >= 0) {
        ModalSeam::Information(this, EventText(EventTextId::WatchListIsSystem));
        return;
    }
    if (!m_host.Database())
        return;
    try {
        CWatchListStore store(*m_host.Database());
        if (m_update) {
            store.Update(name, Entries(m_devices), Entries(m_events));
        } else {
            // Only a new list is checked for a duplicate; an update expects its name to be stored
            // already.
            if (store.Exists(name)) {
                ModalSeam::Information(this, EventText(EventTextId::WatchListExists));
                return;
            }
            store.Create(name, created, Entries(m_devices), Entries(m_events));
        }
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return;
    }
    // Reached only when the store has not thrown. An update keeps its name, so the tree needs no
    // new item.
    if (!m_update) {
        if (CWorkspaceViewBase *tree = m_host.Workspace())
            tree->AddWatchListItem(name);
    }
    const QString action = m_update ? QStringLiteral("Update WathList:%1") : QStringLiteral("Create WathList:%1");
    m_host.AppLog(QLatin1String(kFaultLogCategory), action.arg(name));
    QDialog::accept();
}
