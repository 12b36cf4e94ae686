/*
 * Draws how many radios of the active devices use each channel, as three bar graphs. A changed
 * choice, a notice or the view being shown leads to Recompute, which reads the chosen devices'
 * radios from the database, lets CountChannels and ScaleOfChannels reduce them to m_channels and
 * m_scale, and ends in DrawGraphs. DrawGraphs works from those two members, so both must be set
 * before it runs. The choice in turn must be filled before Recompute, which takes type and group
 * from it.
 */
#include "app/reports/channel_report.h"

#include "app/reports/report_choices.h"
#include "app/reports/report_host.h"
#include "app/reports/report_palette.h"
#include "app/widgets/graph_ctrl.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The range given here holds until the first DrawGraphs, which sets it from the counts.
CGraphCtrl *MakeGraph(const QString &title, int maximum, int step, QWidget *parent)
{
    auto *graph = new CGraphCtrl(kBars3D, parent);
    graph->SetTitle(title);
    graph->SetYAxisTitle(QStringLiteral("Channel Counts"));
    graph->SetDepthRatio(0.1);
    graph->SetPlotOffset(0, 0);
    graph->SetYAxisRange(0, maximum, step);
    return graph;
}

// Empties the graph and gives it palette row `row` as its colour.
void ResetGraph(CGraphCtrl *graph, int row)
{
    // Without this the bars of the previous count would stay beside the new ones.
    graph->RemoveAll();
    const ReportPaletteRow colors = ReportPalette(row);
    graph->AddColor(0, QColor(colors.face), QColor(colors.top), QColor(colors.side));
}

// Each bar is a series of its own with a single point, so that it can carry its channel as label.
void AddBar(CGraphCtrl *graph, const QString &label, int count)
{
    auto series = std::make_unique<CGraphSeries>();
    series->SetLabel(label);
    series->AddPoint(0, count);
    graph->AddSeries(std::move(series));
}

} // namespace

QList<ChannelEntry> CountChannels(const QList<std::pair<QString, QString>> &radios)
{
    QList<ChannelEntry> channels;
    for (const auto &[channel, band] : radios) {
        if (channel.isEmpty())
            continue;
        // Channels are matched by their text, not their number.
        auto found = std::find_if(channels.begin(), channels.end(),
                                  [&](const ChannelEntry &entry) { return entry.channel == channel; });
        if (found != channels.end()) {
            ++found->count;
            continue;
        }
        // Inserting before the first entry that is not smaller keeps the list ascending without a
        // sort: 6, 11, 6, 1 ends as 1 (one radio), 6 (two), 11 (one). Text that is no number
        // converts to 0 and lands ahead of the positive channels.
        const int number = channel.toInt();
        auto before = std::find_if(channels.begin(), channels.end(),
                                   [&](const ChannelEntry &entry) { return entry.channel.toInt() >= number; });
        channels.insert(before, {channel, 1, band});
    }
    return channels;
}

ChannelScale ScaleOfChannels(const QList<ChannelEntry> &channels)
{
    ChannelScale scale;
    for (const ChannelEntry &entry : channels) {
        scale.largest = std::max(scale.largest, entry.count);
        scale.smallest = std::min(scale.smallest, entry.count);
    }
    return scale;
}

CReportChanForm::CReportChanForm(CReportHost &host, QWidget *parent)
    : CReportView(host, parent),
      m_choice(new CGroupChoice(host, this)),
      m_graphG(MakeGraph(QStringLiteral("802.11 g/b Channel Report"), 10, 2, this)),
      m_graphA(MakeGraph(QStringLiteral("802.11 a Channel Report"), 10, 2, this)),
      m_graphGroup(MakeGraph(QStringLiteral("Channel Report"), 50, 10, this)),
      m_refresh(new QPushButton(tr("Refresh"), this))
{
    setObjectName(QStringLiteral("CReportChanForm"));
    // The form's caption: the view's window title.
    setWindowTitle(tr("Channel Status"));
    m_pollOnDeviceState = true;
    // Three graphs of 30 per cent each, the choices at the bottom right.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("802.11 g/b Channel Usage"), this));
    layout->addWidget(m_graphG, 30);
    layout->addWidget(new QLabel(tr("802.11 a Channel Usage"), this));
    layout->addWidget(m_graphA, 30);
    layout->addWidget(new QLabel(tr("Show Channel Usage By Group"), this));
    layout->addWidget(m_graphGroup, 40);
    auto *choices = new QHBoxLayout;
    choices->addStretch(1);
    choices->addWidget(new QLabel(tr("GroupType"), this));
    choices->addWidget(m_choice->TypeBox());
    choices->addWidget(m_choice->GroupBox());
    choices->addWidget(m_refresh);
    layout->addLayout(choices);

    connect(m_choice, &CGroupChoice::Changed, this, &CReportChanForm::Recompute);
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_host.PostToFrame(WM_DEVICE_POLL_NOW); });
}

void CReportChanForm::OnInitialUpdate()
{
    // The first fill and count happen once; later showings go through OnShownAgain.
    if (m_initialised)
        return;
    m_initialised = true;
    m_choice->Fill();
    m_choice->SetEnabled(!IsGuest());
    Recompute();
    m_host.PostToFrame(WM_BASIC_CONFIG_POLL);
}

void CReportChanForm::OnShownAgain()
{
    // A guest keeps the choice and the graphs as they stand.
    if (IsGuest())
        return;
    m_choice->Fill();
    Recompute();
    m_host.PostToFrame(WM_BASIC_CONFIG_POLL);
}

void CReportChanForm::OnNotice(quintptr, qintptr)
{
    Recompute();
}

void CReportChanForm::Recompute()
{
    QList<std::pair<QString, QString>> radios;
    // A negative type is treated as type 0, the models, because DevicesOfChoice gives no valid
    // filter for it.
    const DeviceFilter filter = DevicesOfChoice(std::max(0, m_choice->Type()), m_choice->Group(), m_choice->OtherGroups());
    CADODatabase *db = m_host.Database();
    // Without a connection or a valid filter no query runs; the graphs are still redrawn, from an
    // empty list.
    if (db && filter.valid) {
        QString sql = QStringLiteral("SELECT sChannel, sBand FROM ApBasicConfigTable WHERE MacAddress IN "
                                     "(SELECT MacAddress FROM DeviceTable WHERE IsActive=1");
        // The condition brings the statement's only placeholders, so filter.params can be bound as
        // it is.
        if (!filter.where.isEmpty())
            sql += QLatin1String(" AND ") + filter.where;
        // The fixed order decides which radio of a channel comes first, and so which band
        // CountChannels keeps for it.
        sql += QLatin1String(") ORDER BY ID");
        try {
            CADORecordset rs(db);
            rs.Open(sql, filter.params);
            for (; !rs.IsEOF(); rs.MoveNext())
                radios.append({rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString()});
        } catch (const CADOException &e) {
            // The graphs show what was counted before the error.
            ModalSeam::Error(this, e.GetErrorText());
        }
    }
    m_channels = CountChannels(radios);
    m_scale = ScaleOfChannels(m_channels);
    DrawGraphs();
}

void CReportChanForm::DrawGraphs()
{
    // One above the largest count, so the tallest bar ends below the top edge. Counts of 2, 4 and
    // 6 give an axis from 0 to 7 in steps of 2, the smallest count. All three graphs share this
    // scale, which keeps their bars comparable.
    const int top = m_scale.largest + 1;
    ResetGraph(m_graphGroup, 7);
    for (const ChannelEntry &entry : m_channels)
        AddBar(m_graphGroup, entry.channel, entry.count);
    m_graphGroup->SetYAxisRange(0, top, m_scale.smallest);

    ResetGraph(m_graphG, 0);
    // All 13 channels get a bar, those without a radio one of height 0, so the places on this
    // graph do not move between counts.
    for (int channel = 1; channel <= 13; ++channel) {
        const QString text = QString::number(channel);
        int count = 0;
        for (const ChannelEntry &entry : m_channels) {
            if (entry.channel == text)
                count = entry.count;
        }
        // The label is padded to two characters, so 1 to 9 are as wide as 10 to 13.
        AddBar(m_graphG, QStringLiteral("%1").arg(channel, 2), count);
    }
    m_graphG->SetYAxisRange(0, top, m_scale.smallest);

    ResetGraph(m_graphA, 5);
    for (const ChannelEntry &entry : m_channels) {
        if (entry.band == QLatin1String("802.11a"))
            AddBar(m_graphA, entry.channel, entry.count);
    }
    m_graphA->SetYAxisRange(0, top, m_scale.smallest);
    for (CGraphCtrl *graph : {m_graphG, m_graphA, m_graphGroup})
        graph->update();
}
