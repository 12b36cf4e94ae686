#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class CNotifyListCtrl;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class CImageButton;
class QRadioButton;

namespace Trx5720 {

// The ports of the device's VLAN tables, in the order of every table, list
// and group of controls: Mgmt, LAN, the primary SSID, the additional SSIDs
// S-1 to S-7 and the WDS links W-1 to W-8.
inline constexpr int kVlanPorts = 18;
inline constexpr int kVlanFirstSsidPort = 2;
inline constexpr int kVlanFirstWdsPort = 10;
QString VlanPortName(int port);

// A port's membership as the device holds it in the VLAN table.
enum VlanMembership { VlanNotMember = 0, VlanTagged = 1, VlanUntagged = 2 };
// The editor's choice of a port (0 Untag, 1 Tag, 2 Not Member) as the
// device's value, and the label the lists show for a device value.
int VlanMembershipFromChoice(int choice);
QString VlanMembershipText(int membership);

// The columns of the hidden VLAN rows: the table's entries in order.
enum VlanRowColumn { VlanRowIndex, VlanRowVid, VlanRowName, VlanRowFirstPort };
// The columns of the hidden port rows.
enum VlanPortRowColumn { VlanPortIndex, VlanPortTagVids, VlanPortUntagVids, VlanPortNameColumn };

// A VID as typed or read: its number, 0 for anything else ("010" is 10).
int VlanParseNumber(const QString &text);

// "VLAN List": the device's VLANs, one row per used row of the hidden
// table copy, with the ports that carry it untagged and tagged.
class CVlanListTab : public QWidget
{
    Q_OBJECT
public:
    explicit CVlanListTab(QWidget *parent = nullptr);
    CNotifyListCtrl *Rows() const { return m_rows; }
    CNotifyListCtrl *List() const { return m_list; }
    void FillList();

private:
    CNotifyListCtrl *m_rows = nullptr;
    CNotifyListCtrl *m_list = nullptr;
};

// "Port List": per port the VLAN IDs it carries tagged and untagged, as the
// device lists them, and its PVID by position.
class CVlanPortTab : public QWidget
{
    Q_OBJECT
public:
    explicit CVlanPortTab(QWidget *parent = nullptr);
    CNotifyListCtrl *Rows() const { return m_rows; }
    CNotifyListCtrl *List() const { return m_list; }
    void FillList(const QStringList &pvids);

private:
    CNotifyListCtrl *m_rows = nullptr;
    CNotifyListCtrl *m_list = nullptr;
};

// "Add/Edit VLAN": one new VLAN's ID, name and the membership of each port.
class CVlanEditTab : public QWidget
{
    Q_OBJECT
public:
    explicit CVlanEditTab(QWidget *parent = nullptr);
    QLineEdit *Vid() const { return m_vid; }
    QLineEdit *Name() const { return m_name; }
    CImageButton *AddButton() const { return m_add; }
    CImageButton *ApplyButton() const { return m_apply; }
    // The port's choice: 0 Untag, 1 Tag, 2 Not Member.
    int Choice(int port) const;
    // A new VLAN: every port Untag, no name, no VID.
    void Clear();
    // Live: the VLAN function is on in the static mode.
    void UpdateEnabling(bool live);

private:
    void AddPortGroup(class QGridLayout *grid, const QString &title, int first, int last, const char *allNames[3]);
    void ChooseAll(int first, int last, int choice);

    QLineEdit *m_vid = nullptr;
    QLineEdit *m_name = nullptr;
    CImageButton *m_add = nullptr;
    CImageButton *m_apply = nullptr;
    QList<QButtonGroup *> m_groups;       // one per port, ids 0..2
    QList<CImageButton *> m_allButtons;
    CImageButton *m_ssidTagAll = nullptr;  // never offered: an SSID port is never tagged
};

// "PVID Setting": the port VLAN ID of each port, or automatic assignment.
class CPvidTab : public QWidget
{
    Q_OBJECT
public:
    explicit CPvidTab(QWidget *parent = nullptr);
    QLineEdit *Pvid(int port) const { return m_pvids.value(port); }
    // The device's switch (hidden); the radio buttons mirror it.
    QCheckBox *AutoBox() const { return m_auto; }
    CImageButton *ApplyButton() const { return m_apply; }
    // The radio buttons from the switch, after a read.
    void ShowAutoMode();
    void UpdateEnabling(bool live);

signals:
    void AutoModeChanged();

private:
    QList<QLineEdit *> m_pvids;
    QCheckBox *m_auto = nullptr;
    QRadioButton *m_disable = nullptr;
    QRadioButton *m_enable = nullptr;
    CImageButton *m_apply = nullptr;
};

} // namespace Trx5720
