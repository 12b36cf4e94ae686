#include "plugins/trv4610/pages/status_pages.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/trv4610/mib_tables.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/shell/model_identity.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <limits>

namespace {

// Item 1 of a refresh selector: "get".
constexpr int kGet = 1;
// The AP modes in which a radio is a WDS bridge: "WDS with AP" and "WDS".
constexpr int kWdsWithAp = 1;
constexpr int kWdsOnly = 2;
// What the page shows while the device gives no temperature.
constexpr int kDefaultCelsius = 50;
constexpr int kCelsiusMin = -40;
constexpr int kCelsiusMax = 120;
constexpr int kBarStart = 40;

// Columns of the WDS table as the hidden list holds it (its entries in order).
constexpr int kRadioColumn = 0;
constexpr int kIndexColumn = 1;
constexpr int kMacColumn = 3;
constexpr int kRssiColumn = 6;

// Digits already checked for the base; a value beyond 64 bits is the largest.
quint64 WideMagnitude(QStringView digits, int base)
{
    bool ok = false;
    const quint64 value = digits.isEmpty() ? 0 : digits.toULongLong(&ok, base);
    return ok || digits.isEmpty() ? value : std::numeric_limits<quint64>::max();
}

// C x 9 / 5 + 32, the division truncated toward zero, in 64 bits: every
// 32-bit reading has its exact value.
constexpr qint64 FahrenheitOfCelsius(qint64 celsius)
{
    return celsius * 9 / 5 + 32;
}

// The size of an unsigned Celsius text in the number forms the page takes
// (decimal, or 0x, 0o, 0b, 0d before the digits); nothing for no number.
// Wider than the 32 bits the number helper keeps, so that a reading beyond
// them is told from one that fits; a text beyond 64 bits reads as the
// largest.
std::optional<quint64> IndicationMagnitude(const QString &digits)
{
    constexpr int kNoNumber = -1;
    if (digits.isEmpty() || PageHelpers::ParseNumber(digits, kNoNumber) == kNoNumber)
        return std::nullopt;
    static const QList<QPair<QString, int>> kPrefixes = {
        {QStringLiteral("0X"), 16}, {QStringLiteral("0O"), 8}, {QStringLiteral("0B"), 2}, {QStringLiteral("0D"), 10}};
    const QString upper = digits.toUpper();
    for (const auto &[prefix, base] : kPrefixes) {
        if (upper.startsWith(prefix))
            return WideMagnitude(QStringView(upper).mid(prefix.size()), base);
    }
    return WideMagnitude(upper, 10);
}

// The client table's active time.
constexpr int kClientActiveEntry = 8;

CStationListPage::Layout ClientLayout()
{
    return {QT_TRANSLATE_NOOP("CStationListPage", "Client Information"),
            QT_TRANSLATE_NOOP("CStationListPage", "Refresh Cilent information..."),
            TrvMib::kClientRefresh,
            TrvMib::kClientPageTable,
            {{"MAC", 120}, {"Band", 46}, {"Authentication", 120}, {ThisModelIdentity().clientSignalCaption, 50},
             {"PSM", 50}, {"SSID", 120}, {"Active", 70}},
            {2, 3, 4, 5, 6, 7, 8},
            2,
            5,
            -1,
            ThisModelIdentity().clientActiveAsSeconds ? kClientActiveEntry : -1,
            ThisModelIdentity().IsDualBand()};
}

CStationListPage::Layout WdsLayout()
{
    return {QT_TRANSLATE_NOOP("CStationListPage", "WDS Information"),
            QT_TRANSLATE_NOOP("CStationListPage", "Refresh WDS information..."),
            TrvMib::kWdsRefresh,
            TrvMib::kWdsTable,
            {{"SSID", 120},
             {"MAC", 120},
             {"Band", 46},
             {"Authentication", 120},
             {ThisModelIdentity().wdsSignalCaption, 50},
             {"Channel", 120}},
            {2, 3, 4, 5, 6, 7},
            3,
            6,
            8,
            -1,
            ThisModelIdentity().IsDualBand()};
}

} // namespace

CClientInfoPage::CClientInfoPage(QWidget *parent) : CStationListPage(ClientLayout(), parent) {}

CWdsInfoPage::CWdsInfoPage(QWidget *parent) : CStationListPage(WdsLayout(), parent) {}

// ------------------------------------------------------------- Indication

CIndicationPage::CIndicationPage(QWidget *parent) : CPluginPage(QStringLiteral("Indication"), parent)
{
    auto *indication = new QGroupBox(tr("Indication"), this);
    auto *grid = new QGridLayout(indication);
    grid->addWidget(new QLabel(tr("Temperature Indication:"), indication), 0, 0);
    m_temperatureBar = new QProgressBar(indication);
    m_temperatureBar->setObjectName(QStringLiteral("temperatureBar"));
    m_temperatureBar->setRange(kCelsiusMin, kCelsiusMax);
    m_temperatureBar->setValue(kBarStart);
    m_temperatureBar->setTextVisible(false);
    grid->addWidget(m_temperatureBar, 0, 1, 1, 2);
    m_celsius = new QLabel(QString::number(kDefaultCelsius), indication);
    m_celsius->setObjectName(QStringLiteral("celsius"));
    m_fahrenheit = new QLabel(QString::number(FahrenheitOfCelsius(kDefaultCelsius)), indication);
    m_fahrenheit->setObjectName(QStringLiteral("fahrenheit"));
    auto *values = new QHBoxLayout;
    values->addWidget(m_celsius);
    values->addWidget(new QLabel(QStringLiteral("\u00B0C"), indication));
    values->addSpacing(12);
    values->addWidget(m_fahrenheit);
    values->addWidget(new QLabel(QStringLiteral("\u00B0F"), indication));
    values->addStretch();
    grid->addLayout(values, 0, 3);
    grid->addWidget(new QLabel(QString::number(kCelsiusMin), indication), 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QString::number(kCelsiusMax), indication), 1, 2, Qt::AlignRight);
    Form()->addRow(indication);

    Form()->addRow(MakeGroup(0, tr("WLAN 802.11A RSSI Indication ")));
    const QString secondBand = QString::fromLatin1(ThisModelIdentity().secondRadioBandName).toUpper();
    Form()->addRow(MakeGroup(1, tr("WLAN 802.11%1 RSSI Indication ").arg(secondBand)));

    m_hidden = new CNotifyListCtrl(this);
    m_hidden->hide();
    const bool twoRadios = ThisModelIdentity().IsDualBand();
    m_temperature = new CPageBinder(this);
    m_temperature->SetTable(TrvMib::kTemperature, SVT_SV);
    m_wdsTable = new CPageBinder(this);
    m_wdsTable->SetTable(TrvMib::kWdsTable, MVT_UMV, 2);
    m_wdsRefresh = new CPageBinder(this);
    m_wdsRefresh->SetTable(TrvMib::kWdsRefresh, MVT_SV);
    Guard([this, twoRadios] {
        m_temperature->Bind(0, m_celsius);
        m_wdsTable->SetListCtrl(m_hidden, true);
        for (int radio = 0; radio < (twoRadios ? 2 : 1); ++radio) {
            auto *selector = new CNotifyComboBox(this);
            selector->setObjectName(radio == 0 ? QStringLiteral("wdsRefreshA") : QStringLiteral("wdsRefreshG"));
            selector->hide();
            m_wdsRefresh->Bind(radio, selector);
            m_wdsRefreshSelectors << selector;
        }
    });
    connect(m_temperature, &CPageBinderBase::Loaded, this, &CIndicationPage::OnTemperatureLoaded);
    connect(m_wdsRefresh, &CPageBinderBase::Applied, this, &CIndicationPage::OnWdsRefreshSet);
    connect(m_wdsTable, &CPageBinderBase::Loaded, this, &CIndicationPage::OnWdsTableLoaded);
    for (CPageBinder *binder : {m_temperature, m_wdsTable, m_wdsRefresh})
        connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
}

QGroupBox *CIndicationPage::MakeGroup(int radio, const QString &title)
{
    auto *group = new QGroupBox(title, this);
    group->setObjectName(radio == 0 ? QStringLiteral("rssiA") : QStringLiteral("rssiG"));
    auto *grid = new QGridLayout(group);
    for (int k = 0; k < kNeighbours; ++k) {
        Row &row = m_rows[radio][k];
        row.label = new QLabel(QStringLiteral("MAC%1: ").arg(k + 1), group);
        row.mac = new QLabel(group);
        row.mac->setMinimumWidth(120);
        row.bar = new QProgressBar(group);
        row.bar->setRange(0, 100);
        row.bar->setTextVisible(false);
        row.value = new QLabel(group);
        row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.percent = new QLabel(QStringLiteral("%"), group);
        grid->addWidget(row.label, k, 0);
        grid->addWidget(row.mac, k, 1);
        grid->addWidget(row.bar, k, 2);
        grid->addWidget(row.value, k, 3);
        grid->addWidget(row.percent, k, 4);
        grid->setColumnStretch(2, 1);
        ShowRow(radio, k, false);
    }
    group->hide();
    m_groups[radio] = group;
    return group;
}

void CIndicationPage::ShowRow(int radio, int k, bool shown)
{
    Row &row = m_rows[radio][k];
    row.shown = shown;
    for (QWidget *w : {static_cast<QWidget *>(row.label), static_cast<QWidget *>(row.mac),
                       static_cast<QWidget *>(row.bar), static_cast<QWidget *>(row.value),
                       static_cast<QWidget *>(row.percent)})
        w->setVisible(shown);
}

bool CIndicationPage::OwnRequestsBusy() const
{
    for (const CPageBinder *binder : {m_temperature, m_wdsTable, m_wdsRefresh})
        if (binder && binder->IsBusy())
            return true;
    return false;
}

// The page has no tables of the protocol's own: after the connection test
// it brings the AP modes up to date, reads the temperature and asks the
// device to rebuild its WDS table.
void CIndicationPage::OnLoaded(const SnmpResult &)
{
    if (OwnRequestsBusy())
        return;
    if (m_wireless)
        m_wireless->LoadApMode();
    Guard([this] {
        AimAtModuleAgent(m_temperature);
        m_temperature->Load();
        for (CNotifyComboBox *selector : std::as_const(m_wdsRefreshSelectors))
            selector->setCurrentIndex(kGet);
        AimAtModuleAgent(m_wdsRefresh);
        m_wdsRefresh->Apply(true, true);
    });
}

std::optional<qint64> CIndicationPage::Fahrenheit(const QString &celsius, QString *celsiusShown)
{
    // A reading below zero keeps its sign; anything that is no number
    // (the device's "(NULL)" among them) shows the default.
    const QString text = celsius.trimmed();
    const bool negative = text.startsWith(QLatin1Char('-'));
    const std::optional<quint64> magnitude = IndicationMagnitude(negative ? text.mid(1) : text);
    if (!magnitude) {
        if (celsiusShown)
            *celsiusShown = QString::number(kDefaultCelsius);
        return FahrenheitOfCelsius(kDefaultCelsius);
    }
    // The temperature object is 32 bits wide: a reading beyond is shown as
    // the device gave it, with no Fahrenheit made up for it.
    constexpr quint64 kMostBelowZero = quint64(std::numeric_limits<qint32>::max()) + 1;
    constexpr quint64 kMostAboveZero = quint64(std::numeric_limits<qint32>::max());
    if (*magnitude > (negative ? kMostBelowZero : kMostAboveZero)) {
        if (celsiusShown)
            *celsiusShown = text;
        return std::nullopt;
    }
    const qint64 value = negative ? -qint64(*magnitude) : qint64(*magnitude);
    if (celsiusShown)
        *celsiusShown = QString::number(value);
    return FahrenheitOfCelsius(value);
}

void CIndicationPage::OnTemperatureLoaded(const SnmpResult &result)
{
    // A failed read leaves no value: the label's text is the last one read.
    QString shown;
    const std::optional<qint64> fahrenheit = Fahrenheit(result.code == 0 ? m_celsius->text() : QString(), &shown);
    m_celsius->setText(shown);
    m_fahrenheit->setText(fahrenheit ? QString::number(*fahrenheit) : tr("out of range"));
}

// The table is read whatever became of the refresh request.
void CIndicationPage::OnWdsRefreshSet(const SnmpResult &result)
{
    Guard([this] {
        AimAtModuleAgent(m_wdsTable);
        m_wdsTable->Load();
    });
    ShowStatus(result.message);
}

void CIndicationPage::OnWdsTableLoaded(const SnmpResult &result)
{
    ShowWdsRssi();
    ShowStatus(result.message);
}

bool CIndicationPage::InWdsMode(int radio) const
{
    if (!m_wireless)
        return false;
    const CNotifyComboBox *selector = m_wireless->ApModeSelector(radio);
    if (!selector)
        return false;
    const int mode = selector->currentIndex();
    return mode == kWdsWithAp || mode == kWdsOnly;
}

void CIndicationPage::ShowWdsRssi()
{
    for (int radio = 0; radio < 2; ++radio) {
        m_groups[radio]->hide();
        for (int k = 0; k < kNeighbours; ++k)
            ShowRow(radio, k, false);
    }
    for (int radio = 0; radio < 2; ++radio) {
        if (!InWdsMode(radio))
            continue;
        const QString radioText = QString::number(radio + 1);
        for (int row = 0; row < m_hidden->RowCount(); ++row) {
            if (m_hidden->ItemText(row, kRadioColumn) != radioText)
                continue;
            // Only the texts "1" to "8" name a row.
            const QString index = m_hidden->ItemText(row, kIndexColumn);
            if (index.size() != 1 || index.at(0) < QLatin1Char('1') || index.at(0) > QLatin1Char('8'))
                continue;
            const int k = index.at(0).digitValue() - 1;
            const QString rssi = m_hidden->ItemText(row, kRssiColumn);
            Row &shown = m_rows[radio][k];
            shown.mac->setText(m_hidden->ItemText(row, kMacColumn));
            shown.value->setText(rssi);
            shown.bar->setValue(qBound(0, PageHelpers::ParseNumber(rssi, 0), 100));
            ShowRow(radio, k, true);
        }
        // The layout stacks the groups: the second sits under the first, or
        // in its place when the first is hidden.
        m_groups[radio]->show();
    }
}
