/*
 * Builds the survey tables that the Rogue AP page works over, and adds the page's own read of the
 * radios' on/off state. The model from RogueModel goes to the base class at construction; this
 * class keeps one more binder, whose two rows land in hidden line edits. A radio state load ends
 * in OnRadioStateRead, which hands both states to the base's ApplyRadioState. That extra binder
 * has to be aimed and counted as busy along with the base's own requests, which is why both hooks
 * are overridden.
 */
#include "plugins/trv6830/wireless/rogue_ap_page.h"

#include "common/controls/page_binder.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/option_lists.h"

#include <QLineEdit>

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;
using Trv6830Mib::RootedTable;

// The detected list and the AP list: the same seven columns, keyed by the index.
const SnmpVarEntry *RogueList(const char *entry)
{
    // Static because the table entries point into these strings. When the vector grows, the
    // QByteArray objects move but their characters stay where they are, so pointers taken by an
    // earlier call keep their target.
    static std::vector<QByteArray> oids;
    const char *const columns[] = {".1", ".2", ".3", ".5", ".6", ".8", ".9"};
    // Each call appends its seven strings behind the earlier ones. The detected list takes 0 to 6,
    // so for the AP list column 3 is oids[10], "3.4.5.2.1.5".
    const size_t first = oids.size();
    for (const char *column : columns)
        oids.push_back(QByteArray(entry) + column);
    const auto oid = [&](int column) { return oids[first + size_t(column)].constData(); };
    return RootedTable({
        {oid(0), "Index", SyntaxInteger, AccessNotAccessible},
        {oid(1), "Type", SyntaxDisplayString, AccessReadOnly},
        {oid(2), "CH", SyntaxInteger, AccessReadOnly},
        {oid(3), "BSSID", SyntaxMacAddress, AccessReadOnly},
        {oid(4), "Security", SyntaxInteger, AccessReadOnly, &Rogue::Security},
        {oid(5), "Mode", SyntaxInteger, AccessReadOnly, &Rogue::Mode},
        {oid(6), "SSID", SyntaxDisplayString, AccessReadOnly},
    });
}

RogueApModel RogueModel()
{
    // Built once, at the first page's construction; the model identity is consulted only then, so
    // it has to be settled before that.
    static const RogueApModel model = [] {
        RogueApModel m;
        // Device-wide objects: the binder adds their instance .0.
        m.filters = RootedTable({
            {"3.4.1", "dot11RogueApBssType", SyntaxInteger, AccessReadWrite},
            {"3.4.2", "dot11RogueApBandType", SyntaxInteger, AccessReadWrite},
            {"3.4.3", "dot11RogueApSecurityType", SyntaxInteger, AccessReadWrite},
        });
        m.surveyRefresh = RootedTable({
            {"3.4.4.1", "dot11RogueApSurveyRefresh", SyntaxInteger, AccessReadWrite, &Rogue::Dot11RogueApSurveyRefresh},
        });
        m.add = RootedTable({{"3.4.4.2", "dot11RogueApAddtoApList", SyntaxInteger, AccessReadWrite}});
        m.deleteDetected = RootedTable({{"3.4.4.3", "dot11RrogueApDelete", SyntaxInteger, AccessReadWrite}});
        m.deleteListed = RootedTable({{"3.4.5.1", "dot11RogueApDeleteFromRecord", SyntaxInteger, AccessReadWrite}});
        m.detectedList = RogueList("3.4.4.4.1");
        m.apList = RogueList("3.4.5.2.1");
        m.adHocClearsWpa = false;
        m.detectWritesFilters = true;
        if (ThisModelIdentity().rogueApProtection) {
            m.protection = RootedTable({{"3.4.6", "dot11RogueApProtection", SyntaxInteger, AccessReadWrite,
                                         &Rogue::Dot11RogueApProtection}});
            m.hide11aBand = true;
        }
        return m;
    }();
    return model;
}

// dot11RadioWave of each radio (0 off, 1 on).
const SnmpVarEntry *RadioStateTable()
{
    // The row order is the radio number: the constructor binds row 0 and row 1 to the holders of
    // the same index.
    static const SnmpVarEntry *table = RootedTable({
        {"2.1.3.3.1.1.1.24.1", "dot11RadioWave", SyntaxInteger, AccessReadOnly},
        {"2.1.3.3.1.1.1.24.2", "dot11RadioWave", SyntaxInteger, AccessReadOnly},
    });
    return table;
}

const char *const kRadioHolders[] = {"radioStateA", "radioStateG"};

} // namespace

CRogueApPage::CRogueApPage(QWidget *parent) : CRogueApSettingsPage(RogueModel(), parent)
{
    m_radioState = new CPageBinder(this);
    Guard([&] {
        m_radioState->SetTable(RadioStateTable(), MVT_SV, 0, QStringLiteral("Radio State"));
        for (int radio = 0; radio < 2; ++radio) {
            auto *holder = new QLineEdit(this);
            holder->setObjectName(QLatin1String(kRadioHolders[radio]));
            holder->hide();
            m_radioHolders[radio] = holder;
            m_radioState->Bind(radio, holder);
        }
    });
    connect(m_radioState, &CPageBinderBase::Loaded, this, &CRogueApPage::OnRadioStateRead);
}

void CRogueApPage::PrepareRequests()
{
    CRogueApSettingsPage::PrepareRequests();
    // The base call does not cover this class's own binder, so it is aimed here as well.
    AimAtModuleAgent(m_radioState);
}

bool CRogueApPage::OwnRequestsBusy() const
{
    return CRogueApSettingsPage::OwnRequestsBusy() || m_radioState->IsBusy();
}

void CRogueApPage::LoadRadioState()
{
    // The second radio's state is read only where the model has one.
    Guard([&] {
        // Set before each load, in both directions, because the table is static and outlives the
        // page.
        m_radioState->VarList().GetAt(1)->access = IsDualBand() ? AccessReadOnly : AccessInvalid;
        m_radioState->Load();
    });
    NoteBusyChange();
}

void CRogueApPage::OnRadioStateRead(const SnmpResult &result)
{
    // Comes before the result is examined, so that a failed read reports the end of the busy state
    // too.
    NoteBusyChange();
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    const auto state = [this](int radio) { return m_radioHolders[radio]->text().toInt(); };
    // A one-radio model's radio is its 802.11g radio, unless the family's
    // record says it is the 802.11a one.
    const bool oneGRadio = !IsDualBand() && !ThisModelIdentity().firstRadioIs11a;
    // A lone 802.11g radio's state counts for both: off gives (0, 0). A lone 802.11a radio that is
    // off gives (0, 1), the missing second radio passing as on.
    ApplyRadioState(state(0), IsDualBand() ? state(1) : oneGRadio ? state(0) : 1);
}

} // namespace Trv6830
