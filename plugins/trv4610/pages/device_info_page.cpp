/*
 * Builds a read-only page from three binders: interface, firmware and wireless summary. Field
 * tables refer to binder entries by index, so the order of the SNMP tables matters. The MAC ranges
 * are not read from the device: ShowMacRanges() computes them from the Ethernet MAC field each
 * time the interface binder goes idle. The model identity decides how many radios of the summary
 * are made readable and bound.
 */
#include "plugins/trv4610/pages/device_info_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/model_identity.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

// kInterfaceFields addresses these entries by position (the MAC is entry 4), so inserting or
// moving a line here means renumbering the fields there.
const SnmpVarEntry kInterface[] = {
    {TRV "5.1.2.1.1.1.1", "ifGetIpAddressFrom", SyntaxInteger, AccessReadOnly, &TrvLists::Page::IfGetIpAddressFrom},
    {TRV "5.1.2.1.1.2.1", "ifIpAddress", SyntaxIpAddress, AccessReadOnly},
    {TRV "5.1.2.1.1.3.1", "ifSubnetMask", SyntaxIpAddress, AccessReadOnly},
    {TRV "5.1.2.1.1.4.1", "ifDefaultGateway", SyntaxIpAddress, AccessReadOnly},
    {TRV "5.1.2.1.1.5.1", "ifMacAddress", SyntaxMacAddress, AccessReadOnly},
    {},
};

const SnmpVarEntry kFirmware[] = {
    {TRV "5.1.1", "deviceInformationFirmwareVersion", SyntaxDisplayString, AccessReadOnly},
    {},
};

// Per radio (instance 1 the 802.11a radio, 2 the 802.11b/g one); the page
// makes the entries of the radios it shows readable.
#define TRV_SUMMARY(r)                                                                                   \
    {TRV "2.1.3.3.1.1.1.2." #r, "dot11Ssid", SyntaxDisplayString, AccessInvalid},                        \
    {TRV "2.1.3.3.1.1.1.4." #r, "dot11Channel", SyntaxDisplayString, AccessInvalid},                         \
    {TRV "2.1.3.3.1.1.1.12." #r, "dot11DataRate", SyntaxDisplayString, AccessInvalid},                   \
    {TRV "2.1.3.3.2.1.1.2." #r, "dot11Authentication", SyntaxInteger, AccessInvalid,                     \
     &TrvLists::Page::Dot11Authentication},                                                              \
    {TRV "2.1.3.3.2.1.1.3." #r, "dot11Encryption", SyntaxInteger, AccessInvalid, &TrvLists::Page::Dot11Encryption}

// Radio 1 takes entries 0 to 4 and radio 2 entries 5 to 9. The second radio's channel, for
// example, is entry 5 + 1 = 6, which is what SUMMARY_FIELDS(2, kSummaryEntries) yields.
const SnmpVarEntry kSummary[] = {TRV_SUMMARY(1), TRV_SUMMARY(2), {}};
// Has to equal the number of lines in both TRV_SUMMARY and SUMMARY_FIELDS: it is the offset of the
// second radio, the loop bound per radio and the length of each summary field table.
constexpr int kSummaryEntries = 5;

const PageField kFirmwareFields[] = {
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Firmware Version:"), "firmwareVersion", FieldKind::Value, 0},
};
// The last number is the entry's index in kInterface, not the row on the form: the MAC is shown
// first but is read as entry 4.
constexpr PageField kInterfaceFields[] = {
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Ethernet MAC Address:"), "ethernetMac", FieldKind::Value, 4},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Get IP From: "), "getIpFrom", FieldKind::Value, 0},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "IP address:"), "ipAddress", FieldKind::Value, 1},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Subnet Mask:"), "subnetMask", FieldKind::Value, 2},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Gateway:"), "gateway", FieldKind::Value, 3},
};
// These rows name no entry because no binder fills them. The captions "Primary:" and "Secondary:"
// occur twice, so the field names have to be the unique part; the handles below look them up by
// name.
constexpr PageField kRangeFields[] = {
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "WLAN0 MAC Address:"), "wlan0", FieldKind::Value},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Primary:"), "wlan0Primary", FieldKind::Value},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Secondary:"), "wlan0Secondary", FieldKind::Value},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "WLAN1 MAC Address: "), "wlan1", FieldKind::Value},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Primary:"), "wlan1Primary", FieldKind::Value},
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Secondary:"), "wlan1Secondary", FieldKind::Value},
};
#define SUMMARY_FIELDS(r, base)                                                                          \
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "SSID:"), "ssid" #r, FieldKind::Value, base + 0},              \
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Channel:"), "channel" #r, FieldKind::Value, base + 1},        \
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Rate:"), "rate" #r, FieldKind::Value, base + 2},              \
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Authentication:"), "authentication" #r, FieldKind::Value, base + 3}, \
    {QT_TRANSLATE_NOOP("CDeviceInfoPage", "Encrypt:"), "encrypt" #r, FieldKind::Value, base + 4}
const PageField kSummaryA[] = {SUMMARY_FIELDS(1, 0)};
const PageField kSummaryG[] = {SUMMARY_FIELDS(2, kSummaryEntries)};

// The lookup happens at compile time, which requires the field tables it searches to be constexpr
// and not merely const. A renamed field has to be renamed here as well.
constexpr auto kDeviceInfoEthernetMac = FieldHandle<QLabel>::Of(kInterfaceFields, "ethernetMac");
constexpr auto kDeviceInfoWlan0Primary = FieldHandle<QLabel>::Of(kRangeFields, "wlan0Primary");
constexpr auto kDeviceInfoWlan0Secondary = FieldHandle<QLabel>::Of(kRangeFields, "wlan0Secondary");
constexpr auto kDeviceInfoWlan1Primary = FieldHandle<QLabel>::Of(kRangeFields, "wlan1Primary");
constexpr auto kDeviceInfoWlan1Secondary = FieldHandle<QLabel>::Of(kRangeFields, "wlan1Secondary");

// Offsets of the radios' address ranges from the Ethernet MAC: the second
// radio's secondary addresses follow it, the first radio's start 8 above.
constexpr int kWlan0First = 8;
constexpr int kWlan1First = 1;
// This is the distance from the first to the last address, so a range holds seven addresses. With
// a MAC ending in 00, WLAN1 runs from 01 to 07 and WLAN0 from 08 to 0E; a larger value would make
// the two overlap.
constexpr int kRangeLength = 6;
constexpr char kSeparator[] = "    ~    ";
constexpr char kNoMac[] = "000000000000";

} // namespace

CDeviceInfoPage::CDeviceInfoPage(QWidget *parent) : CPluginPage(QStringLiteral("Device Information"), parent)
{
    auto *group = new QGroupBox(tr("Device Information"), this);
    auto *form = new QFormLayout(group);
    Form()->addRow(group);
    // The interface is read first and alone: its failure stops the other
    // reads before they go out.
    CPageBinder *iface = AddBinder(kInterface, MVT_SV, 0, QStringLiteral("Interface"));
    iface->SetMode(CPageBinderBase::Synchronous);
    // The ranges follow the Ethernet MAC as soon as its read has ended, read
    // or not: a failed read stops the page's other reads, and the ranges
    // are still built from what the field holds.
    connect(iface, &CPageBinderBase::BusyChanged, this, [this, iface] {
        // The signal also comes when the read starts; only the change to idle means that the field
        // has its final text.
        if (!iface->IsBusy())
            ShowMacRanges();
    });
    // Rows appear in the order of the AddFields calls, while the binders are registered in the
    // order of AddBinder. That is how firmware stands above the interface although its binder
    // comes second.
    AddFields(kFirmwareFields, AddBinder(kFirmware, SVT_SV, 0, QStringLiteral("Firmware")), form, group);
    AddFields(kInterfaceFields, iface, form, group);
    AddFields(kRangeFields, nullptr, form, group);

    CPageBinder *summary = AddBinder(kSummary, MVT_SV, 0, QStringLiteral("Wireless"));
    const int radios = ThisModelIdentity().radios;
    // One radio opens entries 0 to 4 and leaves 5 to 9 at AccessInvalid; two radios open all ten.
    // The table ends there, so the radio count must not exceed 2.
    for (int i = 0; i < radios * kSummaryEntries; ++i)
        summary->VarList().GetAt(i)->access = AccessReadOnly;
    // The field table arrives as a bare pointer without its length, so it must hold exactly
    // kSummaryEntries fields.
    const auto radioGroup = [&](const QString &title, const PageField *fields, bool bind) {
        auto *box = new QGroupBox(title, this);
        auto *boxForm = new QFormLayout(box);
        Form()->addRow(box);
        AddFields(fields, kSummaryEntries, bind ? summary : nullptr, boxForm, box);
    };
    radioGroup(tr("Wireless (802.11a )"), kSummaryA, true);
    // The second box is built for a single-radio model too, but without a binder, so the summary
    // read does not fill its fields.
    radioGroup(tr("Wireless (802.11%1 )").arg(QLatin1String(ThisModelIdentity().secondRadioBandName)), kSummaryG,
               radios == 2);
}

void CDeviceInfoPage::OnLoaded(const SnmpResult &result)
{
    // Success needs no work here: the binders fill their own fields, and the ranges follow the
    // interface binder's busy signal.
    if (result.code != 0)
        ShowStatus(result.message);
}

void CDeviceInfoPage::ShowMacRanges()
{
    const QString mac = Field(kDeviceInfoEthernetMac)->text();
    bool invalid = false;
    const auto range = [&](int first) {
        const QString from = PageHelpers::IncrementMac(mac, first);
        const QString to = PageHelpers::IncrementMac(mac, first + kRangeLength);
        // If either end cannot be computed, the whole range is replaced by the zero address, so a
        // half-built range is never shown.
        if (from.isEmpty() || to.isEmpty()) {
            invalid = true;
            return QString::fromLatin1(kNoMac);
        }
        return from + QLatin1String(kSeparator) + to;
    };
    Field(kDeviceInfoWlan0Primary)->setText(mac);
    Field(kDeviceInfoWlan1Primary)->setText(mac);
    Field(kDeviceInfoWlan0Secondary)->setText(range(kWlan0First));
    Field(kDeviceInfoWlan1Secondary)->setText(range(kWlan1First));
    // Asked after both ranges are set, so one message covers two failures. An empty MAC field
    // shows the zero addresses without a message.
    if (invalid && !mac.isEmpty())
        ModalSeam::Message(this, ModalSeam::Icon::Warning, tr("Invalid MAC!"));
}

// The macros above belong to this file only.
#undef TRV
#undef TRV_SUMMARY
#undef SUMMARY_FIELDS
