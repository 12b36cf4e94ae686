#include "plugins/trx5720/pages/settings/info_page.h"

#include "common/controls/page_binder.h"
#include "plugins/shell/model_identity.h"
#include "plugins/trx5720/controls/trx_helpers.h"
#include "plugins/trx5720/core/mib_tables.h"

#include <QFormLayout>
#include <QLabel>

namespace Trx5720 {

namespace {

// Hundredths of a second.
constexpr int kInfoTimeout = 1000;
constexpr int kWdsRefreshTimeout = 500;
constexpr int kFirstSsidOffset = 1;
constexpr int kLastSsidOffset = 6;
constexpr char kOverWdsTemplate[] = "OverWds";
constexpr char kRangeSeparator[] = "    ~    ";

using namespace TrxMib;

constexpr char kInfoSsidRangeShown[] = "ssidRangeShown";
constexpr PageField InfoRow(const PageField &row)
{
    return row.In(QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "System Information"), "infoGroup");
}
constexpr PageField kInfoFields[] = {
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "Model Name"), "modelName", FieldKind::Value}),
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "System Time"), "systemTime", FieldKind::Value, InfoSystemTime}),
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "Up Time"), "upTime", FieldKind::Value, InfoUpTime}),
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "Firmware Version"), "firmwareVersion", FieldKind::Value,
             InfoFirmware}),
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "IP address"), "ipAddress", FieldKind::Value, InfoIpAddress}),
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "Operation Mode"), "operationMode", FieldKind::Value, InfoApMode}),
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "System Name"), "systemName", FieldKind::Value, InfoSysName}),
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "Location"), "location", FieldKind::Value, InfoLocation}),
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "MAC Address"), "macAddress", FieldKind::Value, InfoLanMac}),
    // Shown while Multi-SSID is on.
    InfoRow({QT_TRANSLATE_NOOP("Trx5720::CInfoPage", "SSID 1~7"), "ssidRange", FieldKind::Value})
        .ShownWhen(kInfoSsidRangeShown, kFieldOn),
};

constexpr auto kInfoModelName = FieldHandle<QLabel>::Of(kInfoFields, "modelName");
constexpr auto kInfoMac = FieldHandle<QLabel>::Of(kInfoFields, "macAddress");
constexpr auto kInfoSsidRange = FieldHandle<QLabel>::Of(kInfoFields, "ssidRange");

} // namespace

CInfoPage::CInfoPage(QWidget *parent) : CTrxPage(QStringLiteral("Information"), parent)
{
    // Each refresh asks the device for its WDS refresh object first (read
    // only, its answer kept in a hidden holder and used by nothing), then
    // for the information.
    m_wdsRefresh = AddTimedBinder(kWdsRefresh, MVT_SV, 0, kWdsRefreshTimeout, QStringLiteral("WDS Refresh"));
    m_wdsRefresh->VarList().GetAt(0)->access = AccessReadOnly;
    m_info = AddTimedBinder(kInfoPage, MVT_SV, 0, kInfoTimeout, QStringLiteral("Information"));
    SetSwitch(kInfoSsidRangeShown, false);
    AddFields(kInfoFields, m_info);
    // The model name is never asked: the row keeps the plug-in's model text.
    Field(kInfoModelName)->setText(QLatin1String(ThisModelIdentity().modelName));
    m_overWds = new QLabel(QLatin1String(kOverWdsTemplate), this);
    m_overWds->setObjectName(QStringLiteral("overWdsMarker"));
    m_overWds->hide();
    auto *wdsRefresh = new QLabel(this);
    wdsRefresh->setObjectName(QStringLiteral("wdsRefresh"));
    wdsRefresh->hide();
    Guard([&] { m_wdsRefresh->Bind(0, wdsRefresh); });
    // "Get OK." once the device has answered; a failure leaves its own text.
    SetStatusTexts({tr("Get OK."), QString(), QString()});
    m_failures = new QLabel(this);
    m_failures->setObjectName(QStringLiteral("readFailures"));
    m_failures->setTextFormat(Qt::PlainText);
    m_failures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Form()->addRow(m_failures);
    Form()->setRowVisible(m_failures, false);
    for (CPageBinder *binder : {m_wdsRefresh, m_info}) {
        connect(binder, &CPageBinderBase::Loaded, this,
                [this, binder](const SnmpResult &result) { NoteAnswer(binder, result); });
    }
}

void CInfoPage::NoteAnswer(CPageBinder *binder, const SnmpResult &result)
{
    if (result.code != 0)
        m_failed.insert(binder, binder->StatusLine(result.message));
    else
        m_failed.remove(binder);
    QStringList lines;
    // In the order of the gets.
    for (CPageBinder *each : Binders()) {
        if (m_failed.contains(each))
            lines << m_failed.value(each);
    }
    m_failures->setText(lines.join(u'\n'));
    Form()->setRowVisible(m_failures, !lines.isEmpty());
}

void CInfoPage::SetOverWdsMarker()
{
    m_overWds->setText(QStringLiteral("1"));
}

int CInfoPage::OverWdsMarker() const
{
    return TrxHelpers::ParseNumber(m_overWds->text(), 0);
}

// After every reply, good or not: the row follows the state the entry holds.
void CInfoPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    ShowSsidRange();
}

void CInfoPage::ShowSsidRange()
{
    const QString state = m_info->VarList().GetAt(InfoMssidState)->value;
    const bool on = TrxHelpers::ParseNumber(state, 0) != 0;
    SetSwitch(kInfoSsidRangeShown, on);
    if (!on)
        return;
    const QString mac = Field(kInfoMac)->text().toUpper();
    // Past FFFFFFFFFFFF the device has no address to give: "Invalid MAC!"
    // and twelve zeros.
    const QString first = TrxHelpers::IncrementMac(mac, kFirstSsidOffset);
    const QString last = TrxHelpers::IncrementMac(first, kLastSsidOffset);
    Field(kInfoSsidRange)->setText(first + QLatin1String(kRangeSeparator) + last);
}

} // namespace Trx5720
