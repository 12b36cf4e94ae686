/*
 * Builds a settings page whose Qt controls are filled from SNMP variables through seven binders,
 * five aimed at a simulated device and two at a test agent. Static tables, or entries added at run
 * time, describe the variables; the constructor gives them to the binders and ties each control to
 * an entry by its index, so table order and Bind calls have to change together. The layout code
 * then puts the controls on the page, which becomes their parent. Callers aim the binders first,
 * then call Refresh to start the loads and watch IsBusy until they end.
 */
#include "binder_test_page.h"

#include "common/controls/mac_edit.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/nv_option_list.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// New pairs go before kOptionEnd, which closes every option list here.
const OptionPair kEnablePairs[] = {{0, "Disable"}, {1, "Enable"}, kOptionEnd};
const OptionPair kTimeZonePairs[] = {
    {1, "(GMT-12:00) International Date Line West"},
    {2, "(GMT-11:00) Midway Island, Samoa"},
    {3, "(GMT-10:00) Hawaii"},
    {4, "(GMT-09:00) Alaska"},
    {5, "(GMT-08:00) Pacific Time (US & Canada); Tijuana"},
    {6, "(GMT-07:00) Arizona"},
    kOptionEnd,
};
// The number is a choice, not a count of minutes: 3 shows as "5 Mins". Values start at 0 here, but
// at 1 in the time zone and access lists.
const OptionPair kTimeoutPairs[] = {{0, "Never"}, {1, "1 Min"},   {2, "3 Mins"},
                                    {3, "5 Mins"}, {4, "10 Mins"}, {5, "15 Mins"},
                                    kOptionEnd};
const OptionPair kAccessPairs[] = {{1, "Accept"}, {2, "Reject"}, {3, "Disable"}, kOptionEnd};

// The variable tables store the addresses of these lists, so they live for the whole program and
// are shared by every page.
NvOptionList g_enable(kEnablePairs);
NvOptionList g_timeZones(kTimeZonePairs);
NvOptionList g_timeouts(kTimeoutPairs);
NvOptionList g_access(kAccessPairs);

// An entry's position is the index passed to Bind, so sntpTimeZoneIndex is entry 1. These
// identifiers carry no trailing instance, unlike those of the administration table. The empty
// entry closes the table.
const SnmpVarEntry kSntpTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.4.8.1", "sntpServerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.4.8.2", "sntpTimeZoneIndex", SyntaxInteger, AccessReadWrite,
     &g_timeZones},
    {"1.3.6.1.4.1.38517.10.37.25.4.8.3", "sntpDayLightSaving", SyntaxInteger, AccessReadWrite,
     &g_enable},
    {"1.3.6.1.4.1.38517.10.37.25.4.8.4", "sntpTimeofDay", SyntaxDisplayString, AccessReadOnly},
    {},
};

// Objects of one instance each, written with their instance (MVT_SV).
const SnmpVarEntry kAdminTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.4.1.1.1.3.1", "usersName", SyntaxDisplayString,
     AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.4.4.1.0", "telnet", SyntaxInteger, AccessReadWrite, &g_enable},
    {"1.3.6.1.4.1.38517.10.37.25.4.4.3.0", "timeout", SyntaxInteger, AccessReadWrite,
     &g_timeouts},
    {"1.3.6.1.4.1.38517.10.37.25.4.12.2.0", "managerVLANID", SyntaxInteger, AccessReadWrite},
    {},
};

// ID can't be read, yet it keeps position 0; that makes From entry 1 and To entry 2, in step with
// the list's columns.
const SnmpVarEntry kRangeTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.4.10.3.1.1", "ID", SyntaxInteger, AccessNotAccessible},
    {"1.3.6.1.4.1.38517.10.37.25.4.10.3.1.2", "From", SyntaxIpAddress, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.4.10.3.1.3", "To", SyntaxIpAddress, AccessReadWrite},
    {},
};

const SnmpVarEntry kMacStateTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.2.1.2.3.2.1.1.1.2.1", "dot3MacAccessControl", SyntaxInteger,
     AccessReadWrite, &g_access},
    {},
};

// Entry 0 is again an ID that can't be accessed, so the address control is bound to entry 1.
const SnmpVarEntry kMacRowTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.2.1.2.3.2.1.2.1.2", "ID", SyntaxInteger,
     AccessNotAccessible},
    {"1.3.6.1.4.1.38517.10.37.25.2.1.2.3.2.1.2.1.3", "MAC Address", SyntaxMacAddress,
     AccessReadWrite},
    {},
};

// The box takes over the layout and becomes the parent of the widgets in it. The box itself has no
// parent until the page's own layout receives it.
QGroupBox *Group(const QString &title, QLayout *layout)
{
    auto *box = new QGroupBox(title);
    box->setLayout(layout);
    return box;
}

} // namespace

// The controls start without a parent and get one when the layouts are installed. The binders are
// members, so they are destroyed before the QWidget base deletes the controls they point to.
CBinderTestPage::CBinderTestPage(int octetsSlot, int versionSlot, QWidget *parent)
    : QWidget(parent),
      sntpServer(new CNotifyIPAddressCtrl),
      timeZone(new CNotifyComboBox),
      daylightSaving(new QCheckBox(QStringLiteral("Enable"))),
      localTime(new QLabel),
      userName(new CNotifyEdit),
      telnet(new QCheckBox(QStringLiteral("Enable"))),
      consoleTimeout(new CNotifyComboBox),
      vlanId(new CNotifyEdit),
      rangeList(new CNotifyListCtrl),
      rangeFrom(new CNotifyIPAddressCtrl),
      rangeTo(new CNotifyIPAddressCtrl),
      macControl(new CNotifyComboBox),
      macList(new CNotifyListCtrl),
      macAddress(new CMacEdit),
      octetsHex(new CNotifyEdit),
      octetsAddress(new CNotifyEdit),
      octetsNumber(new CNotifyEdit),
      versionMajor(new CNotifyEdit),
      versionMinor(new CNotifyEdit),
      versionBuild(new CNotifyEdit),
      statusBar(new QStatusBar)
{
    setWindowTitle(QStringLiteral("Binder test page"));
    // The order of these names fixes the positions in octetsBits, which BindBits relies on below:
    // octetsBits[2] is bit 6.
    for (const char *name : {"bit 0", "bit 1", "bit 6", "bit 7"})
        octetsBits << new QCheckBox(QString::fromLatin1(name));

    // The tables and their controls: all a page has to say.
    sntp.SetTable(kSntpTable, SVT_SV, 0, QStringLiteral("SNTP"));
    sntp.Bind(0, sntpServer);
    sntp.Bind(1, timeZone);
    sntp.Bind(2, daylightSaving);
    // The time of day is a read-only variable, so a label is enough for it.
    sntp.Bind(3, localTime);
    sntp.SetStatusBar(statusBar);

    admin.SetTable(kAdminTable, MVT_SV);
    // This is the one binder switched to synchronous mode, so that the page exercises both ways of
    // loading.
    admin.SetMode(CPageBinderBase::Synchronous);
    userName->setMaxLength(64);
    admin.Bind(0, userName);
    admin.Bind(1, telnet);
    admin.Bind(2, consoleTimeout);
    admin.Bind(3, vlanId);

    rangeList->InsertColumn(0, QStringLiteral("ID"), 40);
    rangeList->InsertColumn(1, QStringLiteral("IP From"), 160);
    rangeList->InsertColumn(2, QStringLiteral("IP To"), 160);
    ranges.SetTable(kRangeTable, MVT_UMV, 1);
    ranges.SetSkipText(QStringLiteral("0.0.0.0"));
    ranges.SetKeyEntry(2);
    ranges.SetListCtrl(rangeList, true);
    ranges.Bind(1, rangeFrom);
    ranges.Bind(2, rangeTo);

    // The access state and the address rows need a binder each, because their tables are set with
    // different modes.
    macState.SetTable(kMacStateTable, MVT_SV);
    macState.Bind(0, macControl);
    macRows.SetTable(kMacRowTable, MVT_FMV, 1);
    macRows.SetListCtrl(macList, true);
    macRows.Bind(1, macAddress);

    // The identifier depends on the slot, so the entry is added here rather than kept in a static
    // table; slot 12 gives an identifier ending in 3.2.12. It becomes entry 0 of this binder.
    octets.VarList().Add(QStringLiteral("1.3.6.1.4.1.8072.9999.9999.3.2.%1").arg(octetsSlot),
                         QStringLiteral("octets"), SyntaxOctetString, AccessReadWrite);
    octets.Bind(0, octetsHex);
    // These bindings show pieces of the same entry 0. The second argument is the first byte and
    // the syntax sets the length: four bytes from 4 for the address, two bytes from 8 for the
    // number.
    octets.AddBinding(0, 4, SyntaxIpAddress, nullptr, octetsAddress);
    octets.AddBinding(0, 8, SyntaxUInt16, nullptr, octetsNumber);
    // The bit numbers pair with the boxes in order, so the two lists must keep the same length and
    // sequence.
    octets.BindBits(0, QStringLiteral("0,1,6,7"),
                    {octetsBits[0], octetsBits[1], octetsBits[2], octetsBits[3]});

    version.VarList().Add(QStringLiteral("1.3.6.1.4.1.8072.9999.9999.3.7.%1").arg(versionSlot),
                          QStringLiteral("version"), SyntaxDisplayString, AccessReadWrite);
    // Each %u feeds one edit, in order: "v3.30 build 2" puts 3, 30 and 2 into the three edits.
    version.BindFormat(0, QStringLiteral("v%u.%u build %u"), versionMajor, versionMinor, versionBuild);

    // Layout.
    auto *sntpForm = new QFormLayout;
    sntpForm->addRow(QStringLiteral("SNTP/NTP Server IP"), sntpServer);
    sntpForm->addRow(QStringLiteral("SNTP/NTP Time Zone"), timeZone);
    sntpForm->addRow(QStringLiteral("Daylight Saving Time"), daylightSaving);
    sntpForm->addRow(QStringLiteral("Local Time"), localTime);

    auto *adminForm = new QFormLayout;
    adminForm->addRow(QStringLiteral("User Name"), userName);
    adminForm->addRow(QStringLiteral("Telnet"), telnet);
    adminForm->addRow(QStringLiteral("Timeout"), consoleTimeout);
    adminForm->addRow(QStringLiteral("VID"), vlanId);

    auto *rangeBox = new QVBoxLayout;
    rangeBox->addWidget(rangeList);
    auto *rangeFields = new QHBoxLayout;
    rangeFields->addWidget(new QLabel(QStringLiteral("IP Range From")));
    rangeFields->addWidget(rangeFrom);
    rangeFields->addWidget(new QLabel(QStringLiteral("To")));
    rangeFields->addWidget(rangeTo);
    rangeBox->addLayout(rangeFields);

    auto *macBox = new QVBoxLayout;
    auto *macStateRow = new QFormLayout;
    macStateRow->addRow(QStringLiteral("Access Control"), macControl);
    macBox->addLayout(macStateRow);
    macBox->addWidget(macList);
    auto *macField = new QFormLayout;
    macField->addRow(QStringLiteral("MAC Address"), macAddress);
    macBox->addLayout(macField);

    auto *octetsForm = new QFormLayout;
    octetsForm->addRow(QStringLiteral("Value (hex)"), octetsHex);
    octetsForm->addRow(QStringLiteral("Bytes 4-7 (IP)"), octetsAddress);
    octetsForm->addRow(QStringLiteral("Bytes 8-9 (uint16)"), octetsNumber);
    auto *bits = new QHBoxLayout;
    for (QCheckBox *bit : octetsBits)
        bits->addWidget(bit);
    octetsForm->addRow(QStringLiteral("Byte 0"), bits);
    auto *versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel(QStringLiteral("v")));
    versionRow->addWidget(versionMajor);
    versionRow->addWidget(new QLabel(QStringLiteral(".")));
    versionRow->addWidget(versionMinor);
    versionRow->addWidget(new QLabel(QStringLiteral("build")));
    versionRow->addWidget(versionBuild);
    octetsForm->addRow(QStringLiteral("Version"), versionRow);

    auto *grid = new QGridLayout;
    grid->addWidget(Group(QStringLiteral("SNTP/NTP Setting"), sntpForm), 0, 0);
    grid->addWidget(Group(QStringLiteral("Login and Console Settings"), adminForm), 0, 1);
    grid->addWidget(Group(QStringLiteral("Limit Administrator IP"), rangeBox), 1, 0);
    grid->addWidget(Group(QStringLiteral("Ethernet MAC Access Control"), macBox), 1, 1);
    // The last box spans both columns of the third grid row.
    grid->addWidget(Group(QStringLiteral("Octets in parts and bits"), octetsForm), 2, 0, 1, 2);
    // Creating the layout with this page installs it, so the group boxes added through the grid
    // become children of the page, as does the status bar.
    auto *page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addWidget(statusBar);
}

// Only fills in the request settings; nothing is read until a load. The octets and version binders
// are left alone, as they talk to the test agent.
void CBinderTestPage::AimAtDevice(const QString &address, quint16 port,
                                  const QString &readCommunity, const QString &writeCommunity)
{
    // The casts give the braced list one element type: ranges is a CListBinder and the others are
    // CPageBinder, and the loop can't deduce a common base by itself.
    for (CPageBinderBase *binder : {static_cast<CPageBinderBase *>(&sntp),
                                    static_cast<CPageBinderBase *>(&admin),
                                    static_cast<CPageBinderBase *>(&ranges),
                                    static_cast<CPageBinderBase *>(&macState),
                                    static_cast<CPageBinderBase *>(&macRows)}) {
        binder->request.agentAddress = address;
        binder->request.port = port;
        binder->request.version = 1;
        binder->request.readCommunity = readCommunity;
        binder->request.writeCommunity = writeCommunity;
        binder->request.timeout = 50;
        binder->request.retries = 1;
    }
}

void CBinderTestPage::AimAtPlaypen(const QString &address, quint16 port)
{
    AimAtPlaypen(octets, address, port);
    AimAtPlaypen(version, address, port);
}

// Being static, it can also aim a binder that belongs to no page. It leaves retries as they were,
// whereas AimAtDevice sets them to 1.
void CBinderTestPage::AimAtPlaypen(CPageBinderBase &binder, const QString &address, quint16 port)
{
    binder.request.agentAddress = address;
    binder.request.port = port;
    binder.request.version = 1;
    binder.request.readCommunity = QStringLiteral("wrenly");
    binder.request.writeCommunity = QStringLiteral("mostane");
    binder.request.timeout = 100;
}

void CBinderTestPage::Refresh()
{
    // Comes before the loop so that the row number is back at 1 when ranges loads, on repeated
    // refreshes too.
    ranges.SetRowNumber(1);
    // Asynchronous loads may still be running when this loop ends, so callers wait on IsBusy.
    for (CPageBinderBase *binder : Binders())
        binder->Load();
}

// The pointers refer to members and are valid only as long as the page. Their order is the order
// of loading. A new binder has to be added here, in IsBusy and in one of the aiming methods.
QList<CPageBinderBase *> CBinderTestPage::Binders()
{
    return {&sntp, &admin, &ranges, &macState, &macRows, &octets, &version};
}

// Names the binders one by one because Binders() isn't const and can't be called from here.
bool CBinderTestPage::IsBusy() const
{
    return sntp.IsBusy() || admin.IsBusy() || ranges.IsBusy() || macState.IsBusy()
           || macRows.IsBusy() || octets.IsBusy() || version.IsBusy();
}
