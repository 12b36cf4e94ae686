/*
 * Reads a summary of the access point through four binders and shows it in read-only labels. Each
 * field table ties a label to an entry of its binder's object table by position, so the two must
 * be kept in the same order. The MAC ranges and super modes are not bound: once a load ends, the
 * ranges are worked out from the Ethernet MAC label, and the super modes are taken from the
 * Performance page, which is asked to read them before the load. Models with one radio get the
 * same fields, with the second radio's hidden.
 */
#include "plugins/trv6830/pages/device_info_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/pages/page_rules.h"
#include "plugins/trv6830/wireless/performance_page.h"
#include "plugins/trv6830/wireless/wireless_page.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;
using Trv6830Mib::RootedTable;

// One table for each binder of the page. The initialiser in DeviceInfoMib fills the members by
// position, so their order must match it.
struct DeviceInfoTables
{
    const SnmpVarEntry *interface;
    const SnmpVarEntry *firmware;
    const SnmpVarEntry *radios;
    const SnmpVarEntry *utilisation;
};

// The entries of one radio, whose instance number r is appended to each object identifier. They
// start as AccessInvalid and the constructor makes readable those of the radios the model has.
// Their order is the one RADIO_FIELDS counts on: SSID, channel, rate, authentication, encryption.
#define RADIO_SUMMARY(r)                                                                                 \
    {"2.1.3.3.1.1.1.2." r, "dot11Ssid", SyntaxDisplayString, AccessInvalid},                             \
    {"2.1.3.3.1.1.1.4." r, "dot11Channel", SyntaxDisplayString, AccessInvalid},                          \
    {"2.1.3.3.1.1.1.12." r, "dot11DataRate", SyntaxDisplayString, AccessInvalid},                        \
    {"2.1.3.3.2.1.1.2." r, "dot11Authentication", SyntaxInteger, AccessInvalid, &Wireless::Dot11Authentication}, \
    {"2.1.3.3.2.1.1.3." r, "dot11Encryption", SyntaxInteger, AccessInvalid, &DeviceInfo::Dot11Encryption}

const DeviceInfoTables &DeviceInfoMib()
{
    static const DeviceInfoTables tables{
        RootedTable({
            {"5.1.2.1.1.1.1", "ifGetIpAddressFrom", SyntaxInteger, AccessReadOnly, &DeviceInfo::IfGetIpAddressFrom},
            {"5.1.2.1.1.2.1", "ifIpAddress", SyntaxIpAddress, AccessReadOnly},
            {"5.1.2.1.1.3.1", "ifSubnetMask", SyntaxIpAddress, AccessReadOnly},
            {"5.1.2.1.1.4.1", "ifDefaultGateway", SyntaxIpAddress, AccessReadOnly},
            {"5.1.2.1.1.5.1", "ifMacAddress", SyntaxMacAddress, AccessReadOnly},
        }),
        RootedTable({{"5.1.1", "deviceInformationFirmwareVersion", SyntaxDisplayString, AccessReadOnly}}),
        RootedTable({RADIO_SUMMARY("1"), RADIO_SUMMARY("2")}),
        RootedTable({
            {"5.1.3.1", "deviceInformationCpuUtilization", SyntaxInteger, AccessReadOnly},
            {"5.1.3.2", "deviceInformationMemUtilization", SyntaxInteger, AccessReadOnly},
        }),
    };
    return tables;
}
#undef RADIO_SUMMARY

// The number of entries in one RADIO_SUMMARY, to be changed together with it. It gives both the
// offset of the second radio's fields and the number of entries opened for reading: 1 * 5 = 5 on a
// single-band model, 2 * 5 = 10 on a dual-band one.
constexpr int kDeviceInfoRadioEntries = 5;
// The rows of the range fields that belong to the second radio.
constexpr int kDeviceInfoFirstWlan1Row = 3;

int DeviceInfoRadioCount()
{
    return IsDualBand() ? 2 : 1;
}

// Marks a text for translation but leaves it a plain literal, which is what lets the tables below
// be constants. The context has to be the class's full name, the one its own tr() uses.
#define TR(text) QT_TRANSLATE_NOOP("Trv6830::CDeviceInfoPage", text)
const PageField kFirmwareFields[] = {{TR("Firmware Version:"), "firmwareVersion", FieldKind::Value, 0}};
// Entry 4 of the interface table. The other four entries of that table, 0 to 3, are shown in the
// Ethernet group by kEthernetFields.
constexpr PageField kMacField[] = {{TR("Ethernet MAC Address:"), "ethernetMac", FieldKind::Value, 4}};
// No entry numbers here, since ShowMacRanges fills these labels. Rows 0 to 2 belong to WLAN0 and
// rows 3 to 5 to WLAN1, a split that kDeviceInfoFirstWlan1Row relies on; the row that opens each
// half is a heading without a name.
constexpr PageField kRangeFields[] = {
    {TR("WLAN0 MAC Address:"), "", FieldKind::Value},
    {TR("Primary:"), "wlan0Primary", FieldKind::Value},
    {TR("Secondary:"), "wlan0Secondary", FieldKind::Value},
    {TR("WLAN1 MAC Address: "), "", FieldKind::Value},
    {TR("Primary:"), "wlan1Primary", FieldKind::Value},
    {TR("Secondary:"), "wlan1Secondary", FieldKind::Value},
};
const PageField kEthernetFields[] = {
    {TR("Get IP From: "), "getIpFrom", FieldKind::Value, 0},
    {TR("IP address:"), "ipAddress", FieldKind::Value, 1},
    {TR("Subnet Mask:"), "subnetMask", FieldKind::Value, 2},
    {TR("Gateway:"), "gateway", FieldKind::Value, 3},
};
// The base is the position of the radio's first entry in the radios table: 0 gives entries 0 to 4,
// and 5 gives entries 5 to 9. Super mode has no entry, because its text comes from the Performance
// page.
#define RADIO_FIELDS(r, base)                                                                            \
    {TR("SSID:"), "ssid" #r, FieldKind::Value, base + 0},                                                \
    {TR("Channel:"), "channel" #r, FieldKind::Value, base + 1},                                          \
    {TR("Rate:"), "rate" #r, FieldKind::Value, base + 2},                                                \
    {TR("Authentication:"), "authentication" #r, FieldKind::Value, base + 3},                            \
    {TR("Encrypt:"), "encrypt" #r, FieldKind::Value, base + 4},                                          \
    {TR("Super Mode:"), "superMode" #r, FieldKind::Value}
constexpr PageField kRadioA[] = {RADIO_FIELDS(A, 0)};
constexpr PageField kRadioG[] = {RADIO_FIELDS(G, kDeviceInfoRadioEntries)};
#undef RADIO_FIELDS
#undef TR

// Handles to the labels that the code sets itself, found by table and name while compiling.
// Renaming a field in its table means renaming it here too.
constexpr auto kDeviceInfoEthernetMac = FieldHandle<QLabel>::Of(kMacField, "ethernetMac");
constexpr auto kDeviceInfoWlan0Primary = FieldHandle<QLabel>::Of(kRangeFields, "wlan0Primary");
constexpr auto kDeviceInfoWlan0Secondary = FieldHandle<QLabel>::Of(kRangeFields, "wlan0Secondary");
constexpr auto kDeviceInfoWlan1Primary = FieldHandle<QLabel>::Of(kRangeFields, "wlan1Primary");
constexpr auto kDeviceInfoWlan1Secondary = FieldHandle<QLabel>::Of(kRangeFields, "wlan1Secondary");
// Each radio's super mode, in radio order.
constexpr FieldHandle<QLabel> kDeviceInfoSuperModes[] = {FieldHandle<QLabel>::Of(kRadioA, "superModeA"),
                                                         FieldHandle<QLabel>::Of(kRadioG, "superModeG")};

constexpr char kSeparator[] = "    ~    ";

} // namespace

CDeviceInfoPage::CDeviceInfoPage(QWidget *parent) : CPluginPage(QStringLiteral("Device Information"), parent)
{
    // Adds a titled box as a row of the page and returns it with its form. The box is needed as
    // well as the form, as the parent of the labels and to hide a whole group.
    const auto group = [this](const QString &title) {
        auto *box = new QGroupBox(title, this);
        auto *form = new QFormLayout(box);
        Form()->addRow(box);
        return std::make_pair(box, form);
    };
    // The interface first and synchronously: the MAC ranges need its MAC.
    CPageBinder *iface = AddBinder(DeviceInfoMib().interface, MVT_SV, 0, QStringLiteral("Interface"));
    iface->SetMode(CPageBinderBase::Synchronous);
    CPageBinder *firmware = AddBinder(DeviceInfoMib().firmware, SVT_SV, 0, QStringLiteral("Firmware"));
    CPageBinder *radios = AddBinder(DeviceInfoMib().radios, MVT_SV, 0, QStringLiteral("Wireless"));
    // Kept so that PrepareRequests can set this binder's time-out. The member stays 0 on models
    // without the flag, and the request is then left as it is.
    m_summary = radios;
    if (ThisModelIdentity().deviceInfoSummaryHostTimeout)
        m_summaryTimeout = CPluginSettings::Module().Timeout();
    CPageBinder *use = AddBinder(DeviceInfoMib().utilisation, SVT_SV, 0, QStringLiteral("Utilization"));
    // Only the radios the model has are read (instance .1, then .2).
    for (int i = 0; i < DeviceInfoRadioCount() * kDeviceInfoRadioEntries; ++i)
        radios->VarList().GetAt(i)->access = AccessReadOnly;

    auto [info, infoForm] = group(tr("Device Information"));
    AddFields(kFirmwareFields, firmware, infoForm, info);
    AddFields(kMacField, iface, infoForm, info);
    // No binder, as nothing here is read directly. The returned set is kept for hiding the WLAN1
    // rows below.
    const PageFieldSet ranges = AddFields(kRangeFields, nullptr, infoForm, info);
    auto [ethernet, ethernetForm] = group(tr("Ethernet"));
    AddFields(kEthernetFields, iface, ethernetForm, ethernet);
    // A one-radio model's radio is its 802.11b/g radio (instance .1).
    const bool firstIs11a = DeviceInfoRadioCount() == 2 || ThisModelIdentity().firstRadioIs11a;
    // The A in the names means the first radio, not its band: on a one-radio model this box
    // carries the 802.11b/g title unless the identity says that its first radio is 802.11a.
    auto [radioA, radioAForm] = group(firstIs11a ? tr("Wireless (802.11a )") : tr("Wireless (802.11b/g )"));
    AddFields(kRadioA, radios, radioAForm, radioA);
    auto [radioG, radioGForm] = group(tr("Wireless (802.11b/g )"));
    AddFields(kRadioG, radios, radioGForm, radioG);
    // The fields are hidden rather than left out because ShowMacRanges and ShowSuperModes look up
    // the labels of both radios whatever the model has.
    if (DeviceInfoRadioCount() < 2) {
        // No second radio: no group, MAC rows or super mode of it; the
        // status group follows the one radio's.
        radioG->hide();
        Form()->setRowVisible(radioG, false);
        for (int row = kDeviceInfoFirstWlan1Row; row < ranges.Count(); ++row)
            infoForm->setRowVisible(ranges.At(row), false);
    }

    auto [status, statusForm] = group(tr("AP Status"));
    // Both arrays follow the order of the utilisation table, since the loop index is also the
    // entry number given to Bind: 0 for the CPU, 1 for the memory.
    const char *labels[] = {QT_TR_NOOP("CPU Utilization"), QT_TR_NOOP("Memory Utilization")};
    const char *names[] = {"cpuUtilization", "memoryUtilization"};
    for (int i = 0; i < 2; ++i) {
        auto *value = new QLabel(status);
        value->setObjectName(QLatin1String(names[i]));
        // The figure and its percent sign are separate labels, so the binder can replace the
        // number without touching the sign. The stretch keeps the two together at the left.
        auto *row = new QHBoxLayout;
        row->addWidget(value);
        row->addWidget(new QLabel(QStringLiteral("%"), status));
        row->addStretch(1);
        statusForm->addRow(tr(labels[i]), row);
        Guard([&] { use->Bind(i, value); });
    }
}

void CDeviceInfoPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    // Set again for each load, but never while the summary's binder is busy, so that a request
    // under way keeps the time-out it was started with.
    if (m_summaryTimeout > 0 && !m_summary->IsBusy())
        m_summary->request.timeout = m_summaryTimeout;
    // The radios' super mode, read by the Performance page.
    if (m_performance)
        m_performance->LoadSuperMode();
}

void CDeviceInfoPage::OnLoaded(const SnmpResult &result)
{
    // A failed load shows its message and goes on: the ranges and super modes are still brought up
    // to date from whatever the labels and the Performance page hold.
    if (result.code != 0)
        ShowStatus(result.message);
    ShowMacRanges();
    ShowSuperModes();
}

// Adds n to a MAC by the profile's rule and tells the user when the sum overflows. The rule's
// result is returned in that case too, so the caller's label still gets a text.
QString CDeviceInfoPage::AddToMac(const QString &mac, int n)
{
    bool overflow = false;
    const QString sum = Trv6830Rules::AddToMac(mac, n, &overflow);
    if (overflow)
        ModalSeam::Message(this, ModalSeam::Icon::Warning, tr("Invalid MAC!"), QMessageBox::Ok,
                           QLatin1String(ThisModelIdentity().modelName));
    return sum;
}

// Derives the wireless addresses from the text of the Ethernet MAC label, so it has to run after
// the interface binder has filled that label.
void CDeviceInfoPage::ShowMacRanges()
{
    QLabel *ethernet = Field(kDeviceInfoEthernetMac);
    // The build that makes the range by replacing characters shows the MAC
    // in octets: the characters it replaces are those of that form.
    const QString upper = ethernet->text().toUpper();
    // The normalised text is written back to the Ethernet label, so that the page shows one form
    // of the address everywhere.
    const QString mac = ThisModelIdentity().wlanMacByDigit ? Trv6830Rules::MacWithColons(upper) : upper;
    ethernet->setText(mac);
    Field(kDeviceInfoWlan0Primary)->setText(mac);
    if (ThisModelIdentity().wlanMacByDigit) {
        // The range is the MAC with two characters replaced: nothing is
        // counted, so no text is refused.
        const QString first = Trv6830Rules::MacWithDigit(mac, u'1');
        // Starts from the address just made, not from the MAC, so both ends of the range differ
        // from each other only by this second replacement.
        const QString last = Trv6830Rules::MacWithDigit(first, u'7');
        Field(kDeviceInfoWlan0Secondary)->setText(first + QLatin1String(kSeparator) + last);
        // The WLAN1 labels are not touched on this path.
        return;
    }
    // WLAN0 uses the MAC itself and WLAN1 the MAC plus 8; each secondary range runs from its
    // primary plus 1 to plus 7. With a MAC ending in 50 (hexadecimal), WLAN0 is 50 with 51 to 57,
    // and WLAN1 is 58 with 59 to 5F.
    const QString wlan1 = AddToMac(mac, 8);
    const QString from0 = AddToMac(mac, 1);
    const QString to0 = AddToMac(from0, 6);
    const QString from1 = AddToMac(wlan1, 1);
    const QString to1 = AddToMac(from1, 6);
    Field(kDeviceInfoWlan1Primary)->setText(wlan1);
    Field(kDeviceInfoWlan0Secondary)->setText(from0 + QLatin1String(kSeparator) + to0);
    Field(kDeviceInfoWlan1Secondary)->setText(from1 + QLatin1String(kSeparator) + to1);
}

void CDeviceInfoPage::ShowSuperModes()
{
    for (int radio = 0; radio < 2; ++radio) {
        QLabel *field = Field(kDeviceInfoSuperModes[radio]);
        // The order of the tests matters: the radio must exist on this model and a Performance
        // page must have been set before that page is asked whether it has a value.
        const bool known = radio < DeviceInfoRadioCount() && m_performance && m_performance->HasSuperMode(radio);
        // The whole row goes, caption included, when the value is not known, and comes back after
        // a later load that has it. The form is reached through the label's parent, the group box.
        if (auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout()))
            form->setRowVisible(field, known);
        if (known)
            field->setText(m_performance->SuperModeEnabled(radio) ? tr("Enabled") : tr("Disabled"));
    }
}

} // namespace Trv6830
