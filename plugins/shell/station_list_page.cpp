#include "plugins/shell/station_list_page.h"

#include "common/controls/list_columns.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

// Item 1 of a refresh selector: "get".
constexpr int kGet = 1;
constexpr char kNoMac[] = "000000000000";
constexpr char kNotConnected[] = "0";
constexpr int kFirstRadio = 1;
constexpr int kSecondRadio = 2;

} // namespace

CStationListPage::CStationListPage(const Layout &layout, QWidget *parent)
    : CPluginPage(QLatin1String(layout.title), parent), m_layout(layout)
{
    // With one radio its count is the 11b/g radio's and the second row is
    // left out.
    const char *labels[] = {layout.twoRadios ? QT_TR_NOOP("Station association with 11A :")
                                             : QT_TR_NOOP("Station association with 11B/G : "),
                            QT_TR_NOOP("Station association with 11B/G : ")};
    const char *names[] = {"countA", "countG"};
    for (int radio = 0; radio < (layout.twoRadios ? 2 : 1); ++radio) {
        m_counts[radio] = new QLabel(QStringLiteral("0"), this);
        m_counts[radio]->setObjectName(QLatin1String(names[radio]));
        Form()->addRow(tr(labels[radio]), m_counts[radio]);
    }
    m_visible = new QTreeWidget(this);
    m_visible->setObjectName(QStringLiteral("stationList"));
    m_visible->setRootIsDecorated(false);
    m_visible->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList captions;
    for (const auto &column : layout.columns)
        captions << tr(column.first);
    m_visible->setHeaderLabels(captions);
    // The values sit in the middle of their cells, so the captions do too:
    // each caption stays over its values, also over the last column, which
    // widens to the list's edge.
    for (int i = 0; i < layout.columns.size(); ++i) {
        m_visible->setColumnWidth(i, layout.columns.at(i).second);
        m_visible->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    }
    ListColumns::LetLastNarrow(m_visible->header());
    Form()->addRow(m_visible);
    auto *refresh = CPluginPage::MakeButton(tr("Refresh"), this);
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
        // A radio the model lacks is never asked: its refresh object stays
        // out of the set.
        for (int radio = m_layout.twoRadios ? 2 : 1; radio < m_refresh->VarList().GetCount(); ++radio)
            m_refresh->VarList().GetAt(radio)->access = AccessInvalid;
        for (int radio = 0; radio < (m_layout.twoRadios ? 2 : 1); ++radio) {
            auto *selector = new CNotifyComboBox(this);
            selector->setObjectName(radio == 0 ? QStringLiteral("refreshA") : QStringLiteral("refreshG"));
            selector->hide();
            m_refresh->Bind(radio, selector);
            m_selectors.append(selector);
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
    const QLabel *count = m_counts[radio == 0 ? 0 : 1];
    return count ? count->text().toInt() : 0;
}

qint64 CStationListPage::ActiveSeconds(const QString &text)
{
    // Whole days come before the clock.
    static const QRegularExpression days(QStringLiteral("^\\s*(\\d+)\\s+days?,?\\s*"));
    QString clock = text;
    qint64 total = 0;
    const QRegularExpressionMatch match = days.match(clock);
    if (match.hasMatch()) {
        total = match.captured(1).toLongLong() * 86400;
        clock = clock.mid(match.capturedLength());
    }
    const QStringList pieces = clock.split(QLatin1Char(':'));
    static const qint64 weights[] = {3600, 60, 1};
    for (int i = 0; i < pieces.size() && i < 3; ++i) {
        // Read the way atoi reads: leading digits only, none giving 0.
        static const QRegularExpression digits(QStringLiteral("^\\s*([+-]?\\d+)"));
        const QRegularExpressionMatch number = digits.match(pieces.at(i));
        if (number.hasMatch())
            total += number.captured(1).toLongLong() * weights[i];
    }
    return total;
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

// The page's own binders report where its table binders do: a device that
// fails the refresh order writes its error into the status line, never a
// box of its own.
void CStationListPage::AimOwnBinder(CPageBinder *binder)
{
    AimAtModuleAgent(binder);
    binder->SetStatusBar(StatusBar());
}

void CStationListPage::StartRefreshSet()
{
    ShowStatus(tr(m_layout.refreshText));
    Guard([this] {
        for (CNotifyComboBox *selector : std::as_const(m_selectors))
            selector->setCurrentIndex(kGet);
        AimOwnBinder(m_refresh);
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
        AimOwnBinder(m_table);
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
        if (radio == kFirstRadio || radio == kSecondRadio)
            ++counts[radio - 1];
        QStringList texts;
        for (int entry : m_layout.shownEntries) {
            if (entry == m_layout.rssiEntry)
                texts << cell(row, entry) + QStringLiteral(" %");
            else if (entry == m_layout.activeTimeEntry)
                texts << QString::number(ActiveSeconds(cell(row, entry)));
            else
                texts << cell(row, entry);
        }
        auto *item = new QTreeWidgetItem(m_visible, texts);
        for (int i = 0; i < texts.size(); ++i)
            item->setTextAlignment(i, Qt::AlignCenter);
    }
    m_counts[0]->setText(QString::number(counts[0]));
    if (m_layout.twoRadios)
        m_counts[1]->setText(QString::number(counts[1]));
}
