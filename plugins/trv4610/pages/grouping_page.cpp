/*
 * Gives the shared grouping page its model, a table of three read-write integer objects and the
 * text for a finished apply, and leaves the reading and writing to the base class.
 */
#include "plugins/trv4610/pages/grouping_page.h"

#include "plugins/shell/plugin_texts.h"
#include "plugins/trv4610/option_lists.h"

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

// The empty last entry ends the table, so new objects go above it.
const SnmpVarEntry kGrouping[] = {
    {TRV "3.2.1.1.2.1", "dot11LoadBalance", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11LoadBalance},
    {TRV "3.2.1.1.3.1", "dot11UserLimit", SyntaxInteger, AccessReadWrite},
    {TRV "3.2.1.1.4.1", "dot11LinkIntegrate", SyntaxInteger, AccessReadWrite, &TrvLists::Page::Dot11LinkIntegrate},
    {},
};

GroupingModel GroupingPageModel()
{
    GroupingModel model;
    model.table = kGrouping;
    model.appliedText = PluginTextId::Done;
    return model;
}

} // namespace

CGroupingPage::CGroupingPage(QWidget *parent) : CGroupingSettingsPage(GroupingPageModel(), parent) {}

// The macros above belong to this file only.
#undef TRV
