/*
 * Builds a popup menu whose entries each carry a command id and hand it to the view's
 * OnDeviceCommand when triggered, so no command runs in here. The entries are created first; the
 * selection is read afterwards to set the rogue mark and to disable entries. The result is a
 * snapshot of the selection and has to be built anew for each popup.
 */
#include "app/inventory/device_context_menu.h"

#include "app/inventory/group_view.h"

#include <QMenu>

QMenu *CDeviceContextMenu::Build() const
{
    if (m_view.IsGuest())
        return nullptr;
    // The actions capture this pointer by value and not the builder itself, so the menu keeps
    // working after the CDeviceContextMenu object is gone.
    CGroupView *view = &m_view;
    auto *menu = new QMenu(view);
    // Returns the action so that Build can keep the few whose state depends on the selection.
    const auto add = [view](QMenu *into, int id, const QString &text) {
        QAction *action = into->addAction(text);
        action->setData(id);
        QObject::connect(action, &QAction::triggered, view, [view, id] { view->OnDeviceCommand(id); });
        return action;
    };
    add(menu, DeviceCmd::Discover, QStringLiteral("Discover"));
    add(menu, DeviceCmd::Delete, QStringLiteral("Delete "));
    add(menu, DeviceCmd::Refresh, QStringLiteral("Refresh"));
    QAction *rogue = add(menu, DeviceCmd::SignRogueAp, QStringLiteral("Sign Rogue AP"));
    QMenu *config = menu->addMenu(QStringLiteral("Configuration"));
    add(config, DeviceCmd::SetIp, QStringLiteral("Set IP"));
    QAction *update = add(config, DeviceCmd::UpdateConfig, QStringLiteral("Update Config"));
    add(config, DeviceCmd::UpgradeFirmware, QStringLiteral("Upgrade Firmware"));
    QAction *web = add(config, DeviceCmd::WebManagement, QStringLiteral("Web Management"));
    add(config, DeviceCmd::Telnet, QStringLiteral("Telnet"));
    add(config, DeviceCmd::SetPassword, QStringLiteral("Set Password"));
    QMenu *sort = menu->addMenu(QStringLiteral("Sort by"));
    add(sort, DeviceCmd::SortByIp, QStringLiteral("IPAddress"));
    add(sort, DeviceCmd::SortByLocation, QStringLiteral("Location"));
    add(sort, DeviceCmd::SortByType, QStringLiteral("Type"));
    add(sort, DeviceCmd::SortByModel, QStringLiteral("Model Name"));
    QMenu *viewMenu = menu->addMenu(QStringLiteral("View "));
    add(viewMenu, DeviceCmd::ViewIcon, QStringLiteral("Icon"));
    add(viewMenu, DeviceCmd::ViewSmallIcon, QStringLiteral("Small Icon"));
    add(viewMenu, DeviceCmd::ViewList, QStringLiteral("List"));
    add(viewMenu, DeviceCmd::ViewReport, QStringLiteral("Report"));
    add(viewMenu, DeviceCmd::ShowActive, QStringLiteral("Show Active"));
    add(viewMenu, DeviceCmd::ShowAll, QStringLiteral("Show All"));
    QAction *properties = add(menu, DeviceCmd::Properties, QStringLiteral("Properties"));

    const QList<int> rows = m_view.SelectedRows();
    rogue->setCheckable(true);
    // The empty test has to come first, because first() needs a non-empty list. Only the Rogue bit
    // of the type counts. setChecked does not emit triggered, so setting the mark sends no
    // command.
    rogue->setChecked(!rows.isEmpty() && (m_view.Model()->Record(rows.first()).type & DeviceType::Rogue));
    if (m_view.SelectedReportRows().size() > 1) {
        for (QAction *single : {update, web, properties})
            single->setEnabled(false);
    }
    return menu;
}
