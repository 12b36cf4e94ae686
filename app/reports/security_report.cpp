/*
 * Draws a 3-D bar and fills a list row per radio of the active devices, both from one query over
 * the stored basic configurations. Showing the view posts a configuration poll to the frame; when
 * a basic configuration notice arrives, Recompute empties graph and list and builds them again
 * from the database. The view thus draws what the database holds, not what a device has just
 * answered. The headings must be set before Recompute runs, because it places its texts by them.
 */
#include "app/reports/security_report.h"

#include "app/core/client_poll.h"
#include "app/reports/report_host.h"
#include "app/reports/report_palette.h"
#include "app/reports/report_texts.h"
#include "app/widgets/graph_ctrl.h"
#include "app/widgets/list_ctrl_ex.h"
#include "app/widgets/list_export.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb kSecurityListBackground = qRgb(199, 213, 213);
constexpr int kSsidShown = 10;

} // namespace

QString SecurityBarLabel(const QString &ssid, const QString &band)
{
    // An SSID of exactly ten characters stays whole. The dots are added to the ten kept, so
    // "GuestNetwork" on band "11G" becomes "GuestNetwo...-11G".
    const QString shown = ssid.size() <= kSsidShown ? ssid : ssid.left(kSsidShown) + QLatin1String("...");
    return shown + QLatin1Char('-') + band;
}

CReportSecurityForm::CReportSecurityForm(CReportHost &host, QWidget *parent)
    : CReportView(host, parent),
      m_graph(new CGraphCtrl(kBars3D, this)),
      m_list(new CListCtrlEx(this)),
      m_refresh(new QPushButton(tr("Refresh"), this))
{
    setObjectName(QStringLiteral("CReportSecurityForm"));
    m_pollOnDeviceState = true;
    m_graph->SetTitleFontSize(16);
    m_graph->SetTitle(QStringLiteral("Security Report"));
    m_graph->SetYAxisTitle(QStringLiteral("Security Level(Low-hight)"));
    m_graph->SetPlotOffset(0, 0);
    // Set once here and not again by Recompute, which just replaces the series.
    m_graph->SetYAxisRange(0, 12, 1);
    m_list->setStyleSheet(QStringLiteral("QTreeView { background: rgb(%1, %2, %3); }")
                              .arg(qRed(kSecurityListBackground))
                              .arg(qGreen(kSecurityListBackground))
                              .arg(qBlue(kSecurityListBackground)));

    // The graph takes 80 per cent, the list the rest, Refresh at the bottom right.
    auto *details = new QGroupBox(tr("Security Details"), this);
    auto *detailLayout = new QVBoxLayout(details);
    detailLayout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_refresh);
    auto *layout = new QVBoxLayout(this);
    // 80 and 20 are stretch factors, so graph and list share the height 4 to 1; the button row has
    // factor 0 and keeps its own height.
    layout->addWidget(m_graph, 80);
    layout->addWidget(details, 20);
    layout->addLayout(buttons);
    // Refresh draws nothing itself: it posts a request to the frame, and the drawing changes when
    // a notice leads to Recompute.
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_host.PostToFrame(WM_DEVICE_POLL_NOW); });
}

// The first call sets up the list and shows the stored radios at once; a repeated call just asks
// for a new poll.
void CReportSecurityForm::OnInitialUpdate()
{
    if (!m_initialised) {
        m_initialised = true;
        // The order here is shared with the widths below and with the fields in Recompute, which
        // match by index.
        m_headings = {ReportText(ReportTextId::Ssid),       ReportText(ReportTextId::ModelName),
                      ReportText(ReportTextId::MacAddress), ReportText(ReportTextId::IpAddress),
                      ReportText(ReportTextId::Authentication), ReportText(ReportTextId::Band)};
        m_list->setHeaderLabels(m_headings);
        const int widths[] = {100, 120, 120, 100, 150, 150};
        for (int i = 0; i < 6; ++i)
            m_list->setColumnWidth(i, widths[i]);
        Recompute();
    }
    m_host.PostToFrame(WM_BASIC_CONFIG_POLL);
}

// Shows the stored state straight away, so the view is not stale while the poll runs.
void CReportSecurityForm::OnShownAgain()
{
    Recompute();
    m_host.PostToFrame(WM_BASIC_CONFIG_POLL);
}

void CReportSecurityForm::OnNotice(quintptr type, qintptr)
{
    if (type == kNoticeBasicConfig)
        Recompute();
}

void CReportSecurityForm::Recompute()
{
    // Cleared before the database is asked, so without a database both stay empty instead of
    // showing old radios.
    m_graph->RemoveAll();
    m_list->clear();
    auto series = std::make_unique<CGraphSeries>();
    series->SetLabel(QStringLiteral("Wireless Network (SSID)"));
    if (CADODatabase *db = m_host.Database()) {
        try {
            CADORecordset rs(db);
            // Fields are read below by their place in this SELECT. A device with two radios gives
            // two rows, and ordering by ID keeps bars and rows in the same sequence.
            rs.Open(QStringLiteral("SELECT A.MacAddress, A.sBand, A.nAuthentication, A.sAuthentication, A.sSSID, "
                                   "D.ModelName, D.IPAddress FROM ApBasicConfigTable A, DeviceTable D "
                                   "WHERE D.IsActive=1 AND D.MacAddress=A.MacAddress ORDER BY A.ID"));
            for (int n = 0; !rs.IsEOF(); rs.MoveNext(), ++n) {
                const QString mac = rs.GetFieldValue(0).toString();
                const QString band = rs.GetFieldValue(1).toString();
                const QString ssid = rs.GetFieldValue(4).toString();
                // The limit holds for the graph alone: of 25 radios, n = 0 to 20 get bars and the
                // list gets 25 rows.
                if (n < kMaxBars) {
                    series->AddPoint(n, rs.GetFieldValue(2).toInt());
                    // Twenty palette rows: the 21st bar takes the first again.
                    const ReportPaletteRow colors = ReportPalette(n);
                    m_graph->AddColor(n, QColor(colors.face), QColor(colors.top), QColor(colors.side));
                    m_graph->AddXAxisLabel(n, SecurityBarLabel(ssid, band));
                }
                const int row = m_list->AddEmptyRow();
                // In the order of m_headings, not of the SELECT.
                const QStringList fields{ssid, rs.GetFieldValue(5).toString(), mac, rs.GetFieldValue(6).toString(),
                                         rs.GetFieldValue(3).toString(), band};
                for (int i = 0; i < fields.size(); ++i)
                    m_list->SetTextUnderHeading(row, m_headings[i], fields[i]);
            }
        } catch (const CADOException &e) {
            // The graph shows the radios read before the error.
            ModalSeam::Error(this, e.GetErrorText());
        }
    }
    // Outside the try block, so the series reaches the graph after an error too, with the points
    // read so far.
    m_graph->AddSeries(std::move(series));
    m_graph->update();
}

bool CReportSecurityForm::Export()
{
    return ExportListToExcel(m_list, QStringLiteral("Information"), 1, this);
}
