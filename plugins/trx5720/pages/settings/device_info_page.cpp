/*
 * Shows the device's summary from several independent reads and serves the radio's summary to
 * other pages. Visible fields are bound to binders; entries needed only as raw material go to
 * hidden widgets. Once replies are in, OnLoaded marks failures, derives the MAC rows and rewrites
 * the gateway and security texts. Callers wanting the radio summary are queued and answered
 * together by one reply, apart from the page's own load.
 */
#include "plugins/trx5720/pages/settings/device_info_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trx5720/controls/trx_helpers.h"
#include "plugins/trx5720/core/mib_tables.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include <utility>

namespace Trx5720 {

namespace {

using namespace TrxMib;

// Hundredths of a second.
constexpr int kDeviceReadTimeout = 1000;
// 2000 hundredths are 20 seconds, twice the wait of the other device reads.
constexpr int kDeviceBandTimeout = 2000;
constexpr int kDeviceSummaryTimeout = 2000;
constexpr int kDeviceFirstSsid = 1;
// Counted from the first SSID's address, not from the Ethernet one: an Ethernet MAC ending in 10
// gives a range ending in 11 to 17 (hexadecimal), seven addresses.
constexpr int kDeviceLastSsid = 6;
constexpr char kDeviceRangeSeparator[] = "    ~    ";
constexpr char kDeviceWrong[] = "Wrong!";
constexpr char kDeviceNoGateway[] = "0.0.0.0";
constexpr char kDeviceSection[] = QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Device Information");
constexpr char kDeviceWireless[] = QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Wireless");
constexpr char kDeviceStatus[] = QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "AP Status");

// The firmware row is the firmware table's; the others the Ethernet table's.
constexpr PageField kDeviceEthernetFields[] = {
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Firmware Version:"), "firmware", FieldKind::Value}
        .In(kDeviceSection),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Ethernet MAC Address:"), "ethernetMac",
              FieldKind::Value, EthMac}
        .In(kDeviceSection),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Wireless MAC Address: "), "wirelessMac",
              FieldKind::Value}
        .In(kDeviceSection),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "SSID 1~7:"), "ssidRange", FieldKind::Value}.In(kDeviceSection),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "IP Address:"), "ipAddress", FieldKind::Value, EthIpAddress}
        .In(kDeviceSection),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Subnet Mask:"), "subnetMask", FieldKind::Value,
              EthSubnetMask}
        .In(kDeviceSection),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Gateway:"), "gateway", FieldKind::Value, EthGateway}
        .In(kDeviceSection),
};
constexpr PageField kSummaryFields[] = {
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Network Name (SSID): "), "ssid", FieldKind::Value, SumSsid}
        .In(kDeviceWireless),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Channel:"), "channel", FieldKind::Value, SumChannel}
        .In(kDeviceWireless),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Data Rate:"), "dataRate", FieldKind::Value, SumRate}
        .In(kDeviceWireless),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Security:"), "security", FieldKind::Value,
              SumAuthentication}
        .In(kDeviceWireless),
};
constexpr PageField kLoadFields[] = {
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "CPU Utilization"), "cpu", FieldKind::Value, 0}.In(kDeviceStatus),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDeviceInfoPage", "Memory Utilization"), "memory", FieldKind::Value, 1}
        .In(kDeviceStatus),
};

// Handles find their row by its name string, so renaming a row in the tables above means renaming
// it here too.
constexpr auto kDeviceFirmwareField = FieldHandle<QLabel>::Of(kDeviceEthernetFields, "firmware");
constexpr auto kDeviceEthernetMac = FieldHandle<QLabel>::Of(kDeviceEthernetFields, "ethernetMac");
constexpr auto kDeviceWirelessMac = FieldHandle<QLabel>::Of(kDeviceEthernetFields, "wirelessMac");
constexpr auto kDeviceSsidRange = FieldHandle<QLabel>::Of(kDeviceEthernetFields, "ssidRange");
constexpr auto kDeviceIpAddress = FieldHandle<QLabel>::Of(kDeviceEthernetFields, "ipAddress");
constexpr auto kDeviceGateway = FieldHandle<QLabel>::Of(kDeviceEthernetFields, "gateway");
constexpr auto kDeviceSsid = FieldHandle<QLabel>::Of(kSummaryFields, "ssid");
constexpr auto kDeviceChannel = FieldHandle<QLabel>::Of(kSummaryFields, "channel");
constexpr auto kDeviceDataRate = FieldHandle<QLabel>::Of(kSummaryFields, "dataRate");
constexpr auto kDeviceSecurity = FieldHandle<QLabel>::Of(kSummaryFields, "security");

// A hidden holder of an entry the page reads for its texts.
template <class Holder> Holder *DeviceHiddenHolder(QWidget *page, const char *name)
{
    // The page is the parent and deletes the holder with itself.
    auto *holder = new Holder(page);
    holder->setObjectName(QLatin1String(name));
    holder->hide();
    return holder;
}

// Only the length counts: 13 characters for ASCII or 26 otherwise give "128 Bits". Any other
// length, an empty key included, gives "64 Bits"; so does a 13-character key that is not ASCII.
QString KeySize(const QString &key, bool ascii)
{
    const qsizetype longKey = ascii ? 13 : 26;
    return key.size() == longKey ? QStringLiteral("128 Bits") : QStringLiteral("64 Bits");
}

} // namespace

CDeviceInfoPage::CDeviceInfoPage(QWidget *parent) : CTrxPage(QStringLiteral("Device Information"), parent)
{
    m_ethernet = AddTimedBinder(kDeviceEthernet, MVT_SV, 0, kDeviceReadTimeout, QStringLiteral("Ethernet"));
    CPageBinder *firmware = AddTimedBinder(kDeviceFirmware, SVT_SV, 0, kDeviceReadTimeout);
    m_summary = AddTimedBinder(kRadioSummary, MVT_SV, 0, kDeviceReadTimeout);
    CPageBinder *load = AddTimedBinder(kDeviceLoad, SVT_SV, 0, 0);
    m_band = AddTimedBinder(kDeviceBand, MVT_SV, 0, kDeviceBandTimeout);
    AddFields(kDeviceEthernetFields, m_ethernet);
    m_wirelessSection = AddFields(kSummaryFields, m_summary).Section(kDeviceWireless);
    AddFields(kLoadFields, load);
    // The page only displays these entries. The loop relies on their indexes running without gaps
    // from SumSsid to SumCipher.
    for (int entry = SumSsid; entry <= SumCipher; ++entry)
        m_summary->VarList().GetAt(entry)->access = AccessReadOnly;
    Guard([this, firmware] {
        // The row was laid out with the Ethernet table but its value comes from another binder, so
        // it is bound by hand.
        firmware->Bind(0, Field(kDeviceFirmwareField));
        m_ethernet->Bind(EthGetIpFrom, DeviceHiddenHolder<QLabel>(this, "getIpFrom"));
        m_holders.encryption = DeviceHiddenHolder<QLabel>(this, "encryption");
        m_holders.key = DeviceHiddenHolder<QLabel>(this, "key");
        m_holders.keyType = DeviceHiddenHolder<CNotifyComboBox>(this, "keyType");
        m_holders.cipher = DeviceHiddenHolder<CNotifyComboBox>(this, "cipher");
        m_holders.band = DeviceHiddenHolder<QLabel>(this, "band");
        m_summary->Bind(SumEncryption, m_holders.encryption);
        m_summary->Bind(SumKey, m_holders.key);
        m_summary->Bind(SumKeyType, m_holders.keyType);
        m_summary->Bind(SumCipher, m_holders.cipher);
        m_band->Bind(0, m_holders.band);
    });
    // No widget is bound to this binder; the handler below takes the reply straight from its
    // variable list.
    m_wireless = OwnBinder(kWirelessSummary, MVT_SV, 0, kDeviceSummaryTimeout);
    // OnLoaded gets a single result for the page, so each of these two reads notes its own
    // outcome; a later success clears the flag.
    connect(m_ethernet, &CPageBinderBase::Loaded, this,
            [this](const SnmpResult &result) { m_ethernetFailed = result.code != 0; });
    connect(m_band, &CPageBinderBase::Loaded, this,
            [this](const SnmpResult &result) { m_bandFailed = result.code != 0; });
    // A summary that answers late (or is read for another page) still gets
    // its security text.
    connect(m_summary, &CPageBinderBase::Loaded, this, [this] { FixTexts(); });
    connect(m_wireless, &CPageBinderBase::Loaded, this, [this](const SnmpResult &result) {
        const CSnmpVarList &list = m_wireless->VarList();
        const bool ok = result.code == 0;
        // The unit is added only to an answer ("2.437" becomes "2.437 GHz"), so a failure stays an
        // empty text that callers can tell apart.
        const QString frequency = ok ? list.GetAt(WsFrequency)->value + QStringLiteral(" GHz") : QString();
        const QString encryption = ok ? list.GetAt(WsEncrypt)->value : QString();
        const QString channel = ok ? list.GetAt(WsChannel)->value : QString();
        // The queue is emptied before the calls: a callback that asks again then joins a new queue
        // instead of changing the list being walked.
        const QList<SummaryDone> waiting = std::exchange(m_summaryWaiting, {});
        for (const SummaryDone &done : waiting)
            done(frequency, encryption, channel);
    });
}

QString CDeviceInfoPage::BandText() const
{
    return m_holders.band ? m_holders.band->text() : QString();
}

void CDeviceInfoPage::OnLoaded(const SnmpResult &result)
{
    // Either failure marks the whole set of fields in ShowWrong, the radio's rows as well as the
    // firmware and IP address.
    if (m_ethernetFailed || m_bandFailed) {
        ShowWrong();
        SendText(result.message);
    } else {
        m_wirelessSection->setTitle(tr("Wireless (%1)").arg(BandText()));
        SendText(tr("OK!"));
    }
    // These run after a failure too and work from whatever the fields and entries still hold.
    ShowMacs();
    FixTexts();
}

void CDeviceInfoPage::ShowWrong()
{
    for (const auto &field : {kDeviceFirmwareField, kDeviceIpAddress})
        Field(field)->setText(QLatin1String(kDeviceWrong));
    for (const auto &field : {kDeviceSsid, kDeviceChannel, kDeviceDataRate})
        Field(field)->setText(QLatin1String(kDeviceWrong));
    m_wirelessSection->setTitle(QStringLiteral("Wireless(Wrong!)"));
}

// The wireless MAC row has no entry of its own and repeats the Ethernet MAC. The range is counted
// from the Ethernet field, which only changes case here, so running this again gives the same
// texts.
void CDeviceInfoPage::ShowMacs()
{
    auto *ethernet = Field(kDeviceEthernetMac);
    const QString mac = ethernet->text().toUpper();
    ethernet->setText(mac);
    Field(kDeviceWirelessMac)->setText(mac);
    // A device never read has no address to count from.
    if (mac.isEmpty())
        return;
    // Past FFFFFFFFFFFF the device has no address to give: "Invalid MAC!"
    // and twelve zeros.
    const QString first = TrxHelpers::IncrementMac(mac, kDeviceFirstSsid);
    Field(kDeviceSsidRange)
        ->setText(first + QLatin1String(kDeviceRangeSeparator) + TrxHelpers::IncrementMac(first, kDeviceLastSsid));
}

QString CDeviceInfoPage::SecurityText(const QString &authentication, bool encrypted, const QString &cipher,
                                      const QString &key, bool asciiKey)
{
    // WPA is tested first, so its text names the cipher whatever the encryption flag says:
    // "WPA-PSK" with "AES" gives "WPA-PSK / AES". Otherwise encryption off gives "None", and
    // "Shared Key" with a 13-character ASCII key gives "Shared Key / 128 Bits".
    if (authentication.contains(QLatin1String("WPA")))
        return QStringLiteral("%1 / %2").arg(authentication, cipher);
    if (!encrypted)
        return QStringLiteral("None");
    return QStringLiteral("%1 / %2").arg(authentication, KeySize(key, asciiKey));
}

void CDeviceInfoPage::FixTexts()
{
    auto *gateway = Field(kDeviceGateway);
    // Once replaced, the text no longer matches, so repeated calls leave "N/A" until a read puts
    // an address back.
    if (gateway->text() == QLatin1String(kDeviceNoGateway))
        gateway->setText(QStringLiteral("N/A"));
    // The binder shows the authentication's label; the text is made from it.
    const CSnmpVarList &list = m_summary->VarList();
    // The label is worked out from the entry's value, not read from the security field: that field
    // is overwritten below, and a second call would otherwise build on the finished text.
    const SnmpVarEntry *entry = list.GetAt(SumAuthentication);
    const QString authentication = entry->options ? entry->options->ValueToLabel(entry->value) : QString();
    // Without a label, as when the entry has no options, the security field keeps its text.
    if (authentication.isEmpty())
        return;
    const bool encrypted = m_holders.encryption->text().contains(QLatin1String("Enabled"));
    // Any other text, an empty one included, counts as not ASCII and makes KeySize expect 26
    // characters.
    const bool ascii = m_holders.keyType->currentText() == QLatin1String("ASCII");
    Field(kDeviceSecurity)
        ->setText(SecurityText(authentication, encrypted, m_holders.cipher->currentText(), m_holders.key->text(), ascii));
}

// The caller is queued before the busy test, so a request made during a running read shares its
// reply instead of starting a second one.
void CDeviceInfoPage::GetWirelessSummary(SummaryDone done)
{
    m_summaryWaiting << std::move(done);
    if (m_wireless->IsBusy())
        return;
    AimAt(m_wireless);
    // A load that could not start brings no reply to empty the queue, so the callers are answered
    // here with empty texts.
    if (!Guard([this] { m_wireless->Load(); })) {
        const QList<SummaryDone> waiting = std::exchange(m_summaryWaiting, {});
        for (const SummaryDone &call : waiting)
            call(QString(), QString(), QString());
    }
}

void CDeviceInfoPage::LoadWirelessSummary(std::function<void(const QString &band)> done)
{
    for (CPageBinder *binder : {m_summary, m_band})
        AimAt(binder);
    // Both steps go on after a failure, so a failed summary does not keep the band from being
    // read, and the caller gets the band text held at the end.
    RunInOrder({PageStep::Read(m_summary).ContinueOnFailure(), PageStep::Read(m_band).ContinueOnFailure()},
               [this, done](const SnmpResult &) { done(BandText()); });
}

} // namespace Trx5720
