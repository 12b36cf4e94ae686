/*
 * Sets up the shared SNTP page with this family's objects and with the folder, zone rule and
 * time-out of the running model's record.
 */
#include "plugins/trv4610/pages/sntp_page.h"

#include "plugins/trv4610/pages/info_page.h"

#include "plugins/trv4610/option_lists.h"
#include "plugins/shell/model_identity.h"

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

const SnmpVarEntry kSntp[] = {
    {TRV "4.8.1", "sntpServerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRV "4.8.2", "sntpTimeZoneIndex", SyntaxInteger, AccessReadWrite, &TrvLists::Page::SntpTimeZoneIndex},
    {TRV "4.8.3", "sntpDayLightSaving", SyntaxInteger, AccessReadWrite, &TrvLists::Page::SntpDayLightSaving},
    {TRV "4.8.4", "sntpTimeofDay", SyntaxDisplayString, AccessReadOnly},
    {},
};

} // namespace

CSntpPage::CSntpPage(QWidget *parent)
    : CSntpSettingsPage(kSntp, ThisModelIdentity().FolderName(), parent)
{
    SetZoneRuleAfterRefresh(ThisModelIdentity().sntpZoneRuleAfterRefresh);
}

void CSntpPage::PrepareRequests()
{
    // The base class goes first, so that the fixed time-out is applied last and is not
    // overwritten.
    CSntpSettingsPage::PrepareRequests();
    TrvPages::UseFixedInfoTimeout(Binders());
}

QString CSntpPage::DaylightFilePath()
{
    // The qualified name is needed: this function hides the base class's one that takes a folder.
    return CSntpSettingsPage::DaylightFilePath(ThisModelIdentity().FolderName());
}

// The macros above belong to this file only.
#undef TRV
