/*
 * Shows a list that the device has to build first, as a chain of requests in which each answer
 * starts the next step. A refresh lets the page prepare its heading, sets the refresh object,
 * walks the table into a hidden list and copies the rows into the visible tree. The base page
 * holds the chain and both binders; the two concrete pages supply a layout, the heading text and
 * the mapping from walked to visible columns. A step that fails ends the chain and leaves the rows
 * shown before in place.
 */
#include "plugins/trx5720/pages/settings/list_pages.h"

#include "common/controls/list_columns.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trx5720/controls/image_button.h"
#include "plugins/trx5720/core/mib_tables.h"

#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>

namespace Trx5720 {

namespace {

// Item 1 of a refresh object: "get".
constexpr int kListGet = 1;
constexpr int kListWalkTimeout = 1000;
constexpr char kListPercent[] = " %";
constexpr char kListEncryptionOn[] = "1";
// The title names channel and frequency; it gets room for them once.
constexpr int kListTitleRoom = 100;

// Columns of the hidden list, so the order must follow the walked tables. The index comes first
// here but has no visible column, which is why the layouts below name one column fewer: six
// captions for the seven client columns.
enum ListedClient { LcIndex, LcMac, LcBand, LcAuthentication, LcRssi, LcPsm, LcSsid };
enum ListedLink { LlIndex, LlName, LlMac, LlAuthentication, LlRssi, LlStatus };

const CTrxListPage::Layout kClientLayout{
    "Client Information",
    QT_TRANSLATE_NOOP("Trx5720::CTrxListPage", "Refresh Cilent information..."),
    TrxMib::kClientRefresh,
    TrxMib::kClientPage,
    3000,
    {{"MAC", 120}, {"Band", 46}, {"Authentication", 120}, {"Signal", 50}, {"PSM", 50}, {"SSID", 120}},
};

const CTrxListPage::Layout kWdsLayout{
    "WDS Information",
    QT_TRANSLATE_NOOP("Trx5720::CTrxListPage", "Refresh WDS information..."),
    TrxMib::kWdsRefresh,
    TrxMib::kWdsTable,
    3000,
    {{"Name", 120}, {"MAC", 120}, {"Authentication", 120}, {"Signal", 50}, {"Status", 120}},
};

} // namespace

CTrxListPage::CTrxListPage(const Layout &layout, QWidget *parent)
    : CTrxPage(QLatin1String(layout.title), parent), m_layout(layout)
{
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    Form()->addRow(m_heading);
    m_visible = new QTreeWidget(this);
    m_visible->setObjectName(QStringLiteral("visibleList"));
    m_visible->setRootIsDecorated(false);
    m_visible->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList captions;
    for (const auto &column : layout.columns)
        captions << tr(column.first);
    m_visible->setHeaderLabels(captions);
    for (int i = 0; i < layout.columns.size(); ++i)
        m_visible->setColumnWidth(i, layout.columns.at(i).second);
    ListColumns::LetLastNarrow(m_visible->header());
    Form()->addRow(m_visible);
    GrowRow(m_visible);
    auto *refresh = new CImageButton(tr("Refresh"), this);
    refresh->setObjectName(QStringLiteral("refreshList"));
    Form()->addRow(refresh);
    connect(refresh, &QPushButton::clicked, this, [this] { Refresh(); });

    m_hidden = new CNotifyListCtrl(this);
    m_hidden->hide();
    m_refresh = OwnBinder(layout.refreshTable, MVT_SV, 0, layout.refreshTimeout);
    // Marked as get and set so that StartRefreshSet sends the object, whatever mark its table
    // gives it.
    m_refresh->VarList().GetAt(0)->access = AccessReadWrite;
    m_table = OwnBinder(layout.table, MVT_UMV, 1, kListWalkTimeout);
    Guard([this] {
        m_refreshSelector = new CNotifyComboBox(this);
        m_refreshSelector->setObjectName(QStringLiteral("refreshSelector"));
        m_refreshSelector->hide();
        m_refresh->Bind(0, m_refreshSelector);
        m_table->SetListCtrl(m_hidden, true);
    });
    connect(m_refresh, &CPageBinderBase::Applied, this, &CTrxListPage::OnRefreshSet);
    connect(m_table, &CPageBinderBase::Loaded, this, &CTrxListPage::OnTableLoaded);
}

// The page reads no table of the contract's: its refresh is this sequence.
void CTrxListPage::OnLoaded(const SnmpResult &)
{
    // A chain under way is left to finish: both binders serve one refresh at a time, and a new
    // walk would refill the hidden list that OnTableLoaded copies from.
    if (m_refresh->IsBusy() || m_table->IsBusy())
        return;
    SendText(tr(m_layout.refreshText));
    QPointer<CTrxListPage> self(this);
    BeforeRefresh([self] {
        if (self)
            self->StartRefreshSet();
    });
}

void CTrxListPage::StartRefreshSet()
{
    // Checked again because BeforeRefresh may answer late: two refreshes can both pass the test in
    // OnLoaded while the heading is still awaited, and the second to get here stops.
    if (m_refresh->IsBusy())
        return;
    Guard([this] {
        m_refreshSelector->setCurrentIndex(kListGet);
        AimAt(m_refresh);
        m_refresh->Apply(false, true);
    });
}

void CTrxListPage::OnRefreshSet(const SnmpResult &result)
{
    if (result.code != 0) {
        SendText(result.message);
        return;
    }
    Guard([this] {
        AimAt(m_table);
        m_table->Load();
    });
}

void CTrxListPage::OnTableLoaded(const SnmpResult &result)
{
    SendText(result.message);
    if (result.code != 0)
        return;
    // Each item joins the tree through its constructor's parent argument, so the tree owns it and
    // this clear() deletes the items of the refresh before.
    m_visible->clear();
    for (int row = 0; row < m_hidden->RowCount(); ++row) {
        const QStringList texts = RowTexts([this, row](int column) { return m_hidden->ItemText(row, column); });
        auto *item = new QTreeWidgetItem(m_visible, texts);
        for (int i = 0; i < texts.size(); ++i)
            item->setTextAlignment(i, Qt::AlignCenter);
    }
    Filled();
}

// Until SetBandSource is called, the default source answers at once with an empty band. It still
// has to call `done`, as the refresh goes on only from that call.
CClientInfoPage::CClientInfoPage(QWidget *parent)
    : CTrxListPage(kClientLayout, parent), m_bandSource([](auto done) { done(QString()); })
{
    Heading()->setText(QStringLiteral("Station association with 11B/G : "));
    m_count = new QLabel(QStringLiteral("0"), this);
    m_count->setObjectName(QStringLiteral("stationCount"));
    Form()->insertRow(1, m_count);
}

void CClientInfoPage::SetBandSource(std::function<void(std::function<void(const QString &)>)> source)
{
    m_bandSource = std::move(source);
}

void CClientInfoPage::BeforeRefresh(std::function<void()> go)
{
    // The source may answer after the page has closed, so the callback holds a guarded pointer,
    // not `this`. `go` must run on every answer, an empty band too, or the walk would not start.
    QPointer<CClientInfoPage> self(this);
    m_bandSource([self, go](const QString &band) {
        if (!self)
            return;
        self->Heading()->setText(QStringLiteral("Station association (%1) :").arg(band));
        go();
    });
}

QStringList CClientInfoPage::RowTexts(const std::function<QString(int)> &cell) const
{
    return {cell(LcMac),  cell(LcBand), cell(LcAuthentication), cell(LcRssi) + QLatin1String(kListPercent),
            cell(LcPsm), cell(LcSsid)};
}

void CClientInfoPage::Filled()
{
    // The MACs come from the hidden list, the count from the visible one; they agree because
    // OnTableLoaded adds one item per walked row.
    m_stations.clear();
    for (int row = 0; row < Walked()->RowCount(); ++row)
        m_stations << Walked()->ItemText(row, LcMac);
    m_count->setText(QString::number(VisibleList()->topLevelItemCount()));
}

CWdsInfoPage::CWdsInfoPage(QWidget *parent)
    : CTrxListPage(kWdsLayout, parent), m_summarySource([](auto done) { done(QString(), QString(), QString()); })
{
    Heading()->setText(QStringLiteral("Station association with 11B/G : "));
    // Room for the channel line, given once (not again at every refresh).
    Heading()->setMinimumWidth(Heading()->sizeHint().width() + kListTitleRoom);
}

void CWdsInfoPage::SetSummarySource(SummarySource source)
{
    m_summarySource = std::move(source);
}

void CWdsInfoPage::BeforeRefresh(std::function<void()> go)
{
    QPointer<CWdsInfoPage> self(this);
    m_summarySource([self, go](const QString &frequency, const QString &encryption, const QString &channel) {
        if (!self)
            return;
        // A summary that failed keeps the encryption flag of the last one.
        if (!encryption.isEmpty())
            self->m_encryption = encryption;
        // Both values go in with one arg() call, so a percent sign in the first is not taken for a
        // place marker. Channel "6" and frequency "2.437" give "WDS Information Channel: 6
        // (2.437):".
        self->Heading()->setText(QStringLiteral("WDS Information Channel: %1 (%2):").arg(channel, frequency));
        go();
    });
}

QStringList CWdsInfoPage::RowTexts(const std::function<QString(int)> &cell) const
{
    // The flag comes from the summary read before the walk. While no summary has brought one it is
    // empty, which differs from "1", so the links show "None".
    const QString authentication = m_encryption == QLatin1String(kListEncryptionOn) ? cell(LlAuthentication)
                                                                               : QStringLiteral("None");
    return {cell(LlName), cell(LlMac), authentication, cell(LlRssi) + QLatin1String(kListPercent), cell(LlStatus)};
}

} // namespace Trx5720
