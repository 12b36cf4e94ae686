/*
 * Describes two station lists, the associated clients and the WDS links, as data for
 * CStationListPage. Each constructor passes a Layout holding titles, refresh objects, table
 * entries, column headers and the positions of entries the page needs to know. Those positions
 * index the table initializer, so table rows, headers and position lists have to change together.
 * The SNMP tables are built once and last as long as the program.
 */
#include "plugins/trv6830/pages/station_pages.h"

#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/trv6830_identity.h"

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;
using Trv6830Mib::RootedTable;

// The first key comes from the row's instance, not from an object of its own.
constexpr char kIfIndexOid[] = " ";

// The two tables are built once, but the Layout is made anew on each call, so IsDualBand is asked
// whenever a page is constructed.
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
        // Set after RootedTable has run, so the key entry carries kIfIndexOid itself. The array is
        // static, so the pointer stays valid as long as the table.
        const_cast<SnmpVarEntry *>(rooted)->oid = kIfIndexOid;
        return rooted;
    }();
    // The six column numbers are table positions matched to the headers in order: 2 is the MAC
    // address under "MAC", 7 the SSID number under "SSID". After them, 2 names the MAC entry
    // again, 5 the signal, and -1 stands where the WDS layout names its connected entry.
    CStationListPage::Layout layout{
        QT_TRANSLATE_NOOP("CStationListPage", "Client Information"),
        QT_TRANSLATE_NOOP("CStationListPage", "Refresh Cilent information..."),
        refresh,
        table,
        {{"MAC", 120}, {"Band", 46}, {"Authentication", 120}, {"Signal", 50}, {"PSM", 50}, {"SSID", 120}},
        {2, 3, 4, 5, 6, 7},
        2,
        5,
        -1};
    // Only the radios the model has are asked to refresh: a one-radio
    // device has no second refresh object and refuses a set that names it.
    layout.twoRadios = IsDualBand();
    return layout;
}

CStationListPage::Layout WdsLayout()
{
    static const SnmpVarEntry *refresh = RootedTable({
        {"5.5.1.1.1.1", "dot11WdsRefresh", SyntaxInteger, AccessReadWrite, &Wds::Dot11WdsRefresh},
        {"5.5.1.1.1.2", "dot11WdsRefresh", SyntaxInteger, AccessReadWrite, &Wds::Dot11WdsRefresh},
    });
    // Rows are in display order, not OID order: dot11WdsSsidIndex, column 8, is placed third so
    // that position 2 falls under the "SSID" header.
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
    // Positions shift by one against the client layout because the SSID comes first: 3 is the MAC
    // address and 6 the signal. Position 8 is dot11WdsConnected, which has no header of its own.
    return {QT_TRANSLATE_NOOP("CStationListPage", "WDS Information"),
            QT_TRANSLATE_NOOP("CStationListPage", "Refresh WDS information..."),
            refresh,
            table,
            {{"SSID", 120}, {"MAC", 120}, {"Band", 46}, {"Authentication", 120}, {"Signal", 50}, {"Channel", 120}},
            {2, 3, 4, 5, 6, 7},
            3,
            6,
            8};
}

} // namespace

CClientInfoPage::CClientInfoPage(QWidget *parent) : CStationListPage(ClientLayout(), parent) {}

CWdsInfoPage::CWdsInfoPage(QWidget *parent) : CStationListPage(WdsLayout(), parent) {}

} // namespace Trv6830
