/*
 * Supplies the shared SNTP settings page with this model's SNTP objects, its folder name and an
 * address check; the rest of the page's work comes from CSntpSettingsPage.
 */
#include "plugins/trv6830/pages/sntp_page.h"

#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"
#include "plugins/trv6830/pages/page_rules.h"

namespace Trv6830 {

namespace {

const SnmpVarEntry *SntpTable()
{
    // Rooted once, on the first call; the time of day is read-only and the other three entries can
    // be set.
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"4.8.1", "sntpServerIpAddress", SyntaxIpAddress, AccessReadWrite},
        {"4.8.2", "sntpTimeZoneIndex", SyntaxInteger, AccessReadWrite, &Trv6830Lists::Sntp::SntpTimeZoneIndex},
        {"4.8.3", "sntpDayLightSaving", SyntaxInteger, AccessReadWrite, &Trv6830Lists::Sntp::SntpDayLightSaving},
        {"4.8.4", "sntpTimeofDay", SyntaxDisplayString, AccessReadOnly},
    });
    return table;
}

} // namespace

CSntpPage::CSntpPage(QWidget *parent)
    : CSntpSettingsPage(SntpTable(), ThisModelIdentity().FolderName(), parent)
{
}

bool CSntpPage::IsValidServer(const QString &address) const
{
    return Trv6830Rules::IsValidIpAddress(address);
}

} // namespace Trv6830
