#pragma once

#include "plugins/trx5720/pages/trx_page.h"

class CListBinder;
class CNotifyListCtrl;
class QCheckBox;
class QLabel;
class QTabWidget;

namespace Trx5720 {

class CPvidTab;
class CVlanEditTab;
class CVlanListTab;
class CVlanPortTab;

// The VLAN page: the VLAN function's switch and mode, and four tabs that
// each read the device again when chosen: the VLANs of the device's table
// of fixed rows (a free row has VID 0), the port list the device builds
// when asked, the editor of a new VLAN and the PVIDs. The editor's Add
// writes the VLAN into the first free row and ends without the device's
// apply; the editor's and the PVID tab's Apply end with it.
class CVlanPage : public CTrxPage
{
    Q_OBJECT
public:
    enum Tab { ListTab, PortTab, EditTab, PvidTab };

    explicit CVlanPage(const QString &title, QWidget *parent = nullptr);
    ~CVlanPage() override;

    // The switch as last read or chosen.
    bool VlanStatus() const;
    // Reads the switch and the mode; a failure is left unsaid (the
    // wireless page's refresh runs it).
    void LoadVlanTable();

protected:
    bool ReadsInTurn() const override { return true; }
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    void BuildPage();
    CListBinder *ListBinder(const SnmpVarEntry *table, CNotifyListCtrl *rows);
    void ReloadTab();
    void ReloadCurrentTab(int tab);
    void ShowListTab();
    void LoadState();
    void ShowMode();
    bool Live() const;
    void UpdateEnabling();
    QStringList Pvids() const;

    void OpenEditTab();
    void StoreEditIntoRow();
    void ApplyVlanSettings(Tab tab, bool writeTable);
    void WriteSelectedRow();
    void OnAdd();
    PageCheck CheckNewVlan() const;
    void OnPvidApply();
    PageCheck CheckPvids() const;

    void OnTableLoaded(const SnmpResult &result);
    void OnTriggerSet(const SnmpResult &result);
    void OnPortsLoaded(const SnmpResult &result);
    void OnRowWritten(const SnmpResult &result);
    void EndApplyStep(bool written);
    // Shows a refused write's text once no read of the tab is under way.
    void ShowFailureOr(const QString &text);

    QCheckBox *m_status = nullptr;
    QLabel *m_mode = nullptr;
    QTabWidget *m_tabs = nullptr;
    CVlanListTab *m_listTab = nullptr;
    CVlanPortTab *m_portTab = nullptr;
    CVlanEditTab *m_editTab = nullptr;
    CPvidTab *m_pvidTab = nullptr;

    CPageBinder *m_state = nullptr;      // switch and mode
    CPageBinder *m_autoAssign = nullptr;
    CPageBinder *m_pvids = nullptr;
    CListBinder *m_table = nullptr;      // every row into the hidden list
    CPageBinder *m_trigger = nullptr;    // the device builds its port list
    CListBinder *m_ports = nullptr;
    CPageBinder *m_rowWrite = nullptr;   // one row of the VLAN table
    // The hidden row the editor's VLAN goes to (the first free one), or -1.
    int m_editRow = -1;
    // A refused write's text, shown once the lists are read again.
    QString m_failure;
};

} // namespace Trx5720
