#pragma once

#include "app/reports/report_view.h"

#include <QList>
#include <QString>

class CGraphCtrl;
class CReportHost;
class QComboBox;
class QPushButton;

// One channel in use: its text, how many radios use it, and the band of the
// first radio seen on it.
struct ChannelEntry
{
    QString channel;
    int count = 0;
    QString band;
};

// The channels of radios given as (channel, band), ascending by channel
// number; radios without a channel are not counted.
QList<ChannelEntry> CountChannels(const QList<std::pair<QString, QString>> &radios);

// The largest count (at least 2) and the smallest (at most 20).
struct ChannelScale
{
    int largest = 2;
    int smallest = 20;
};
ChannelScale ScaleOfChannels(const QList<ChannelEntry> &channels);

// The channel report ("CReportChanForm"): how many active access points use
// each channel, in three 3-D bar graphs: the 2.4 GHz channels 1 to 13, the
// 802.11a channels, and every channel of the chosen model or group.
class CReportChanForm : public CReportView
{
    Q_OBJECT
public:
    explicit CReportChanForm(CReportHost &host, QWidget *parent = nullptr);

    void OnInitialUpdate() override;

    // Counts the channels of the chosen model or group and redraws the graphs.
    void Recompute();

    CGraphCtrl *BandGGraph() const { return m_graphG; }
    CGraphCtrl *BandAGraph() const { return m_graphA; }
    CGraphCtrl *GroupGraph() const { return m_graphGroup; }
    QComboBox *GroupTypeBox() const { return m_choice->TypeBox(); }
    QComboBox *GroupBox() const { return m_choice->GroupBox(); }
    QPushButton *RefreshButton() const { return m_refresh; }
    const QList<ChannelEntry> &Channels() const { return m_channels; }

protected:
    void OnShownAgain() override;
    void OnNotice(quintptr type, qintptr record) override;

private:
    void DrawGraphs();

    CGroupChoice *m_choice;
    CGraphCtrl *m_graphG;
    CGraphCtrl *m_graphA;
    CGraphCtrl *m_graphGroup;
    QPushButton *m_refresh;
    QList<ChannelEntry> m_channels;
    ChannelScale m_scale;
};
