#pragma once

#include "app/reports/report_view.h"

#include <QString>

class CGraphCtrl;
class CListCtrlEx;
class CReportHost;
class QPushButton;

// The label of a radio's bar: its SSID, cut to ten characters and "..."
// when longer, a dash and its band.
QString SecurityBarLabel(const QString &ssid, const QString &band);

// The security report ("CReportSecurityForm"): a 3-D bar per radio of the
// active access points (at most 21), as high as its stored authentication
// level, and a list of every radio with its SSID, model, addresses,
// authentication and band.
class CReportSecurityForm : public CReportView
{
    Q_OBJECT
public:
    explicit CReportSecurityForm(CReportHost &host, QWidget *parent = nullptr);

    void OnInitialUpdate() override;

    // Reads the radios again and redraws the graph and the list.
    void Recompute();
    // The list as a workbook ("Information", from column 1).
    bool Export();

    CGraphCtrl *Graph() const { return m_graph; }
    CListCtrlEx *List() const { return m_list; }
    QPushButton *RefreshButton() const { return m_refresh; }

    // The bars drawn at most.
    static constexpr int kMaxBars = 21;

protected:
    void OnShownAgain() override;
    void OnNotice(quintptr type, qintptr record) override;

private:
    CGraphCtrl *m_graph;
    CListCtrlEx *m_list;
    QPushButton *m_refresh;
    QStringList m_headings;
};
