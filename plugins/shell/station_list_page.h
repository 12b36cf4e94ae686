#pragma once

#include "plugins/shell/plugin_page.h"

#include <QList>
#include <QPair>

class CNotifyComboBox;
class CNotifyListCtrl;
class QLabel;
class QTreeWidget;

// A list the device builds on request: the page sets each radio's refresh
// object to "get", walks the table once the set has been taken, and lists
// the rows that hold a station or link, counting them per radio (ifIndex 1
// the first radio, 2 the second; any other index is listed but counted
// nowhere). Its own "Refresh" button reads it again. The client and WDS
// information pages of every model are layouts of this page.
class CStationListPage : public CPluginPage
{
    Q_OBJECT
public:
    // How a table is shown: its visible columns (the walked entry each
    // shows, an RSSI entry with " %" after it, an active time in seconds)
    // and which rows are left out.
    struct Layout
    {
        const char *title;
        const char *refreshText;              // the status text as the refresh starts
        const SnmpVarEntry *refreshTable;     // MVT_SV: the refresh object of each radio
        const SnmpVarEntry *table;            // MVT_UMV, two keys: ifIndex, row index
        QList<QPair<const char *, int>> columns;  // caption, width
        QList<int> shownEntries;              // the entry each visible column shows
        int macEntry;
        int rssiEntry;
        int connectedEntry;                   // -1: every row with a MAC counts
        int activeTimeEntry = -1;             // shown as whole seconds; -1: none
        // Both radios are refreshed and counted; otherwise only the first,
        // whose count is then labelled as the 11b/g radio's.
        bool twoRadios = true;
    };

    CStationListPage(const Layout &layout, QWidget *parent);

    QTreeWidget *VisibleList() const { return m_visible; }
    int Count(int radio) const;

    // Seconds of an active time as the binder writes time ticks
    // ("[N day[s], ]H:MM:SS.hh"): at most three numbers split at ':', hours,
    // minutes and seconds, each read up to its first non-digit, plus whole
    // days.
    static qint64 ActiveSeconds(const QString &text);

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    void AimOwnBinder(CPageBinder *binder);
    void StartRefreshSet();
    void OnRefreshSet(const SnmpResult &result);
    void OnTableLoaded(const SnmpResult &result);
    void FillList();

    Layout m_layout;
    CPageBinder *m_refresh = nullptr;
    CPageBinder *m_table = nullptr;
    CNotifyListCtrl *m_hidden = nullptr;
    QTreeWidget *m_visible = nullptr;
    // Per radio the count of its stations (the second null with one radio)
    // and its refresh selector, held from when they are made.
    QLabel *m_counts[2] = {};
    QList<CNotifyComboBox *> m_selectors;
};
