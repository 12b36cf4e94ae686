#include "plugins/trv6830/pages/station_pages.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;
using Trv6830Mib::RootedTable;

// Item 1 of a refresh selector: "get".
constexpr int kGet = 1;
constexpr char kNoMac[] = "000000000000";
constexpr char kNotConnected[] = "0";

// The first key comes from the row's instance, not from an object of its own.
constexpr char kIfIndexOid[] = " ";

CStationListPage::Layout ClientLayout()
{
    static const SnmpVarEntry *refresh = RootedTable({
        {"2.1.3.3.4.1.1.2.1", "dot11ClientInformationRefresh", SyntaxInteger, AccessReadWrite,
         &ClientPage::Dot11ClientInformationRefresh},
        {"2.1.3.3.4.1.1.2.2", "dot11ClientInformationRefresh", SyntaxInteger, AccessReadWrite,
         &ClientPage::Dot11ClientInformationRefresh},
    });
    static const SnmpVarEntry *table = [] {
        const SnmpVarEntry *rooted = RootedTable({
            {"", "ifIndex", SyntaxInteger, AccessNotAccessible},
            {"2.1.3.3.4.2.1.2", "dot11ClinetIndex", SyntaxInteger, AccessNotAccessible},
            {"2.1.3.3.4.2.1.3", "dot11ClientMacAddress", SyntaxMacAddress, AccessReadOnly},
            {"2.1.3.3.4.2.1.4", "dot11ClientBand", SyntaxInteger, AccessReadOnly, &ClientPage::Dot11ClientBand},
            {"2.1.3.3.4.2.1.5", "dot11ClientAuthentication", SyntaxInteger, AccessReadOnly,
             &ClientPage::Dot11ClientAuthentication},
            {"2.1.3.3.4.2.1.6", "dot11ClientRssi", SyntaxInteger, AccessReadOnly},
            {"2.1.3.3.4.2.1.7", "dot11ClientPsm", SyntaxInteger, AccessReadOnly, &ClientPage::Dot11ClientPsm},
            // The SSID's number, as the devices and the host's client poll read it.
            {"2.1.3.3.4.2.1.8", "dot11SSIDIndex", SyntaxInteger, AccessReadOnly},
        });
        const_cast<SnmpVarEntry *>(rooted)->oid = kIfIndexOid;
        return rooted;
    }();
    return {QT_TRANSLATE_NOOP("Trv6830::CStationListPage", "Client Information"),
            QT_TRANSLATE_NOOP("Trv6830::CStationListPage", "Refresh Cilent information..."),
            refresh,
            table,
            {{"MAC", 120}, {"Band", 46}, {"Authentication", 120}, {"Signal", 50}, {"PSM", 50}, {"SSID", 120}},
            {2, 3, 4, 5, 6, 7},
            2,
            5,
            -1};
}

CStationListPage::Layout WdsLayout()
{
    static const SnmpVarEntry *refresh = RootedTable({
        {"5.5.1.1.1.1", "dot11WdsRefresh", SyntaxInteger, AccessReadWrite, &Wds::Dot11WdsRefresh},
        {"5.5.1.1.1.2", "dot11WdsRefresh", SyntaxInteger, AccessReadWrite, &Wds::Dot11WdsRefresh},
    });
    static const SnmpVarEntry *table = [] {
        const SnmpVarEntry *rooted = RootedTable({
            {"", "ifIndex", SyntaxInteger, AccessNotAccessible},
            {"5.5.2.1.2", "dot11WdsIndex", SyntaxInteger, AccessNotAccessible},
            {"5.5.2.1.8", "dot11WdsSsidIndex", SyntaxDisplayString, AccessReadOnly},
            {"5.5.2.1.3", "dot11WdsMacAddress", SyntaxMacAddress, AccessReadOnly},
            {"5.5.2.1.4", "dot11WdsBand", SyntaxInteger, AccessReadOnly, &Wds::Dot11WdsBand},
            {"5.5.2.1.5", "dot11WdsAuthentication", SyntaxInteger, AccessReadOnly, &Wds::Dot11WdsAuthentication},
            {"5.5.2.1.6", "dot11WdsRssi", SyntaxInteger, AccessReadOnly},
            {"5.5.2.1.7", "dot11WdsChannel", SyntaxInteger, AccessReadOnly},
            {"5.5.2.1.9", "dot11WdsConnected", SyntaxInteger, AccessReadOnly},
        });
        const_cast<SnmpVarEntry *>(rooted)->oid = kIfIndexOid;
        return rooted;
    }();
    return {QT_TRANSLATE_NOOP("Trv6830::CStationListPage", "WDS Information"),
            QT_TRANSLATE_NOOP("Trv6830::CStationListPage", "Refresh WDS information..."),
            refresh,
            table,
            {{"SSID", 120}, {"MAC", 120}, {"Band", 46}, {"Authentication", 120}, {"Signal", 50}, {"Channel", 120}},
            {2, 3, 4, 5, 6, 7},
            3,
            6,
            8};
}

} // namespace

CStationListPage::CStationListPage(const Layout &layout, QWidget *parent)
    : CPluginPage(QLatin1String(layout.title), parent), m_layout(layout)
{
    const char *labels[] = {QT_TR_NOOP("Station association with 11A :"),
                            QT_TR_NOOP("Station association with 11B/G : ")};
    const char *names[] = {"countA", "countG"};
    for (int radio = 0; radio < 2; ++radio) {
        auto *count = new QLabel(QStringLiteral("0"), this);
        count->setObjectName(QLatin1String(names[radio]));
        Form()->addRow(tr(labels[radio]), count);
    }
    m_visible = new QTreeWidget(this);
    m_visible->setObjectName(QStringLiteral("stationList"));
    m_visible->setRootIsDecorated(false);
    m_visible->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList captions;
    for (const auto &column : layout.columns)
        captions << tr(column.first);
    m_visible->setHeaderLabels(captions);
    for (int i = 0; i < layout.columns.size(); ++i)
        m_visible->setColumnWidth(i, layout.columns.at(i).second);
    Form()->addRow(m_visible);
    auto *refresh = new QPushButton(tr("Refresh"), this);
    refresh->setObjectName(QStringLiteral("refreshList"));
    Form()->addRow(refresh);
    connect(refresh, &QPushButton::clicked, this, [this] { Refresh(); });

    // The device's table as walked, and the two refresh selectors.
    m_hidden = new CNotifyListCtrl(this);
    m_hidden->hide();
    m_refresh = new CPageBinder(this);
    m_refresh->SetTable(layout.refreshTable, MVT_SV);
    m_table = new CPageBinder(this);
    m_table->SetTable(layout.table, MVT_UMV, 2);
    Guard([this] {
        for (int radio = 0; radio < 2; ++radio) {
            auto *selector = new CNotifyComboBox(this);
            selector->setObjectName(radio == 0 ? QStringLiteral("refreshA") : QStringLiteral("refreshG"));
            selector->hide();
            m_refresh->Bind(radio, selector);
        }
        m_table->SetListCtrl(m_hidden, false);
    });
    connect(m_refresh, &CPageBinderBase::Applied, this, &CStationListPage::OnRefreshSet);
    connect(m_table, &CPageBinderBase::Loaded, this, &CStationListPage::OnTableLoaded);
    for (CPageBinder *binder : {m_refresh, m_table})
        connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
}

int CStationListPage::Count(int radio) const
{
    return FieldAs<QLabel>(radio == 0 ? "countA" : "countG")->text().toInt();
}

bool CStationListPage::OwnRequestsBusy() const
{
    return (m_refresh && m_refresh->IsBusy()) || (m_table && m_table->IsBusy());
}

// The page has no tables of the protocol's own: its refresh (after the
// connection test) is the set that makes the device build the table.
void CStationListPage::OnLoaded(const SnmpResult &)
{
    if (!OwnRequestsBusy())
        StartRefreshSet();
}

void CStationListPage::StartRefreshSet()
{
    ShowStatus(tr(m_layout.refreshText));
    Guard([this] {
        for (const char *name : {"refreshA", "refreshG"})
            FieldAs<CNotifyComboBox>(name)->setCurrentIndex(kGet);
        AimAtModuleAgent(m_refresh);
        m_refresh->Apply(true, true);
    });
}

void CStationListPage::OnRefreshSet(const SnmpResult &result)
{
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    Guard([this] {
        AimAtModuleAgent(m_table);
        m_table->Load();
    });
}

void CStationListPage::OnTableLoaded(const SnmpResult &result)
{
    ShowStatus(result.message);
    if (result.code == 0)
        FillList();
}

void CStationListPage::FillList()
{
    m_visible->clear();
    int counts[2] = {0, 0};
    // Every entry of the table is shown, so its columns are the entries in order.
    const auto cell = [this](int row, int entry) { return m_hidden->ItemText(row, entry); };
    for (int row = 0; row < m_hidden->RowCount(); ++row) {
        if (cell(row, m_layout.macEntry) == QLatin1String(kNoMac))
            continue;
        if (m_layout.connectedEntry >= 0 && cell(row, m_layout.connectedEntry) == QLatin1String(kNotConnected))
            continue;
        const int radio = cell(row, 0).toInt();
        if (radio == Trv6830Mib::kRadioA || radio == Trv6830Mib::kRadioG)
            ++counts[radio - 1];
        QStringList texts;
        for (int entry : m_layout.shownEntries)
            texts << (entry == m_layout.rssiEntry ? cell(row, entry) + QStringLiteral(" %") : cell(row, entry));
        auto *item = new QTreeWidgetItem(m_visible, texts);
        for (int i = 0; i < texts.size(); ++i)
            item->setTextAlignment(i, Qt::AlignCenter);
    }
    FieldAs<QLabel>("countA")->setText(QString::number(counts[0]));
    FieldAs<QLabel>("countG")->setText(QString::number(counts[1]));
}

CClientInfoPage::CClientInfoPage(QWidget *parent) : CStationListPage(ClientLayout(), parent) {}

CWdsInfoPage::CWdsInfoPage(QWidget *parent) : CStationListPage(WdsLayout(), parent) {}

} // namespace Trv6830
