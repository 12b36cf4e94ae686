#pragma once

#include "plugins/shell/plugin_page.h"

#include <QList>
#include <QPair>

class CNotifyListCtrl;
class QTreeWidget;

namespace Trv6830 {

// A list the device builds on request, both radios in one: the page sets
// each radio's refresh object to "get", walks the table once the set has
// been taken, and lists the rows that hold a station or link, counting them
// per radio (ifIndex 1 the 802.11a radio, 2 the 802.11g one; any other
// index is listed but counted nowhere). Its own "Refresh" button reads it
// again.
class CStationListPage : public CPluginPage
{
    Q_OBJECT
public:
    // How a table is shown: its visible columns (the walked entry each
    // shows, an RSSI entry with " %" after it) and which rows are left out.
    struct Layout
    {
        const char *title;
        const char *refreshText;              // the status text as the refresh starts
        const SnmpVarEntry *refreshTable;     // MVT_SV: the refresh object of both radios
        const SnmpVarEntry *table;            // MVT_UMV, two keys: ifIndex, row index
        QList<QPair<const char *, int>> columns;  // caption, width
        QList<int> shownEntries;              // the entry each visible column shows
        int macEntry;
        int rssiEntry;
        int connectedEntry;                   // -1: every row with a MAC counts
    };

    CStationListPage(const Layout &layout, QWidget *parent);

    QTreeWidget *VisibleList() const { return m_visible; }
    int Count(int radio) const;

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    void StartRefreshSet();
    void OnRefreshSet(const SnmpResult &result);
    void OnTableLoaded(const SnmpResult &result);
    void FillList();

    Layout m_layout;
    CPageBinder *m_refresh = nullptr;
    CPageBinder *m_table = nullptr;
    CNotifyListCtrl *m_hidden = nullptr;
    QTreeWidget *m_visible = nullptr;
};

// The stations associated with the access point.
class CClientInfoPage : public CStationListPage
{
    Q_OBJECT
public:
    explicit CClientInfoPage(QWidget *parent = nullptr);
};

// The access points the radios reach as WDS links; links not connected are
// left out.
class CWdsInfoPage : public CStationListPage
{
    Q_OBJECT
public:
    explicit CWdsInfoPage(QWidget *parent = nullptr);
};

} // namespace Trv6830
