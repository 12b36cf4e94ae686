/*
 * Supplies the object tables that the shared Rogue AP page works on, and ties that page to the
 * radio state. The constructor has RogueModel gather seven tables into one model and hands it to
 * the base class. LoadRadioState, the one override here, passes the request on to the Performance
 * page.
 */
#include "plugins/trv4610/pages/rogue_ap_page.h"

#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/pages/performance_page.h"

// Ends in a dot because each entry's suffix joins straight onto it as an adjacent string literal.
#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

// Device-wide objects: the binder adds their instance .0.
const SnmpVarEntry kFilters[] = {
    {TRV "3.4.1", "dot11RogueApBssType", SyntaxInteger, AccessReadWrite},
    {TRV "3.4.2", "dot11RogueApBandType", SyntaxInteger, AccessReadWrite},
    {TRV "3.4.3", "dot11RogueApSecurityType", SyntaxInteger, AccessReadWrite},
    {},
};
const SnmpVarEntry kDetect[] = {
    {TRV "3.4.4.1", "dot11RogueApSurveyRefresh", SyntaxInteger, AccessReadWrite,
     &TrvLists::Page::Dot11RogueApSurveyRefresh},
    {},
};
const SnmpVarEntry kAdd[] = {{TRV "3.4.4.2", "dot11RogueApAddtoApList", SyntaxInteger, AccessReadWrite}, {}};
const SnmpVarEntry kDeleteDetected[] = {{TRV "3.4.4.3", "dot11RrogueApDelete", SyntaxInteger, AccessReadWrite}, {}};
const SnmpVarEntry kDeleteRecord[] = {
    {TRV "3.4.5.1", "dot11RogueApDeleteFromRecord", SyntaxInteger, AccessReadWrite}, {}};

// The detected list and the AP list: the same seven columns, keyed by the index.
#define ROGUE_LIST(base)                                                                               \
    {TRV base ".1", "Index", SyntaxInteger, AccessNotAccessible},                                      \
    {TRV base ".2", "Type", SyntaxInteger, AccessReadOnly},                                            \
    {TRV base ".3", "CH", SyntaxInteger, AccessReadOnly},                                              \
    {TRV base ".5", "BSSID", SyntaxMacAddress, AccessReadOnly},                                        \
    {TRV base ".6", "Security", SyntaxInteger, AccessReadOnly, &TrvLists::Page::RogueSecurity},        \
    {TRV base ".8", "Mode", SyntaxInteger, AccessReadOnly, &TrvLists::Page::RogueMode},                \
    {TRV base ".9", "SSID", SyntaxDisplayString, AccessReadOnly},                                      \
    {}
// The macro appends the column to this base, so BSSID becomes "3.4.4.4.1.5" under TRV. Columns 4
// and 7 are left out, so an entry's place in the array is not its column: BSSID stands at index 3.
const SnmpVarEntry kDetectedList[] = {ROGUE_LIST("3.4.4.4.1")};
const SnmpVarEntry kApList[] = {ROGUE_LIST("3.4.5.2.1")};
#undef ROGUE_LIST

RogueApModel RogueModel()
{
    RogueApModel model;
    model.filters = kFilters;
    model.surveyRefresh = kDetect;
    model.add = kAdd;
    model.deleteDetected = kDeleteDetected;
    model.deleteListed = kDeleteRecord;
    model.detectedList = kDetectedList;
    model.apList = kApList;
    return model;
}

} // namespace

CRogueApPage::CRogueApPage(QWidget *parent) : CRogueApSettingsPage(RogueModel(), parent) {}

void CRogueApPage::LoadRadioState()
{
    // Null until SetPerformancePage is called; up to then no radio read is asked for.
    if (m_performance)
        m_performance->LoadRadioWave();
}

// The macros above belong to this file only.
#undef TRV
