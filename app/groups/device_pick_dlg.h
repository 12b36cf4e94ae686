#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class CGroupsHost;
class CTreeListCtrl;
class CTreeListItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class CDevicePickDlg;
}

// The device picker: devices chosen from the flat list of every device, or,
// with "Selete from CustomGroup" ticked, by ticking them in the tree of
// categories, groups and devices (the groups the user sees, as in the device
// tree). Returns the chosen devices' IP addresses and, at the same
// positions, their model names.
class CDevicePickDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CDevicePickDlg(CGroupsHost &host, QWidget *parent = nullptr);
    ~CDevicePickDlg() override;

    // The caller's word for what the choice is for; it becomes the title.
    void SetMode(const QString &mode) { setWindowTitle(mode); }

    // After Accepted.
    QStringList IpAddresses() const { return m_ipAddresses; }
    QStringList ModelNames() const { return m_modelNames; }

    QTreeWidget *DeviceList() const;
    CTreeListCtrl *GroupTreeList() const;

public slots:
    // "Select": takes the choice of the list shown and closes.
    void accept() override;

private:
    void FillDeviceList();
    void FillGroupTree();
    void FillGroupDevices(CTreeListItem *groupItem, int groupId);
    void OnShowGroups(bool show);
    void TakeFromDeviceList();
    void TakeFromGroupTree();

    std::unique_ptr<Ui::CDevicePickDlg> ui;
    CGroupsHost &m_host;
    QStringList m_ipAddresses;
    QStringList m_modelNames;
};
