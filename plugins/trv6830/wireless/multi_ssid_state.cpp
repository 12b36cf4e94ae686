/*
 * Reads the Multi-SSID states and the SSID table for the Wireless page through two separate
 * binders and keeps the answers in hidden controls. CreateBinders must run before Load, which uses
 * both binders without testing them. Each binder's completion is passed on as a signal of its own,
 * so the two reads may end in either order. Rows then turns the filled list into plain texts.
 */
#include "plugins/trv6830/wireless/multi_ssid_state.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;

// Entry order matters: entry 0 belongs to radio 0 and entry 1 to radio 1, as the bindings and Load
// count on. The table is built on first use and kept.
const SnmpVarEntry *StateTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"3.3.1.1.2.1", "dot11MssidState", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidState},
        {"3.3.1.1.2.2", "dot11MssidState", SyntaxInteger, AccessReadWrite, &MultiSsid::Dot11MssidState},
    });
    return table;
}

// The Multi-SSID table, keyed by interface and SSID index, with the columns
// the Wireless page reads.
const SnmpVarEntry *MultiSsidTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"3.3.3.1.1", "ifIndex", SyntaxInteger, AccessNotAccessible},
        {"3.3.3.1.2", "dot11MssidIndex", SyntaxInteger, AccessNotAccessible},
        {"3.3.3.1.3", "dot11MssIndividualState", SyntaxInteger, AccessReadOnly, &MultiSsid::Dot11MssIndividualState},
        {"3.3.3.1.4", "dot11MssidSsid", SyntaxDisplayString, AccessReadOnly},
        {"3.3.3.1.6", "dot11MssidAuthentication", SyntaxInteger, AccessReadOnly, &Wireless::Dot11MssidAuthentication},
        {"3.3.3.1.7", "dot11MssidEncryption", SyntaxInteger, AccessReadOnly, &Wireless::Dot11MssidEncryption},
    });
    return table;
}

} // namespace

CMultiSsidState::CMultiSsidState(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("multiSsidState"));
    for (int radio = 0; radio < 2; ++radio) {
        // The selectors and the list are children of this widget, which deletes them with itself.
        m_selector[radio] = new CNotifyComboBox(this);
        m_selector[radio]->setObjectName(radio == 0 ? QStringLiteral("mssidStateA") : QStringLiteral("mssidStateG"));
    }
    m_list = new CNotifyListCtrl(this);
    m_list->setObjectName(QStringLiteral("mssidTable"));
    hide();
}

void CMultiSsidState::CreateBinders()
{
    m_state = new CPageBinder(this);
    m_state->SetTable(StateTable(), MVT_SV, 0, QStringLiteral("Multi-SSID State"));
    m_state->Bind(0, m_selector[0]);
    m_state->Bind(1, m_selector[1]);
    connect(m_state, &CPageBinderBase::Loaded, this, &CMultiSsidState::StateRead);
    m_table = new CPageBinder(this);
    m_table->SetTable(MultiSsidTable(), MVT_UMV, 2, QStringLiteral("Multi-SSID"));
    m_table->SetListCtrl(m_list, false);
    connect(m_table, &CPageBinderBase::Loaded, this, &CMultiSsidState::TableRead);
}

void CMultiSsidState::Load(bool secondRadio)
{
    m_state->VarList().GetAt(0)->access = AccessReadWrite;
    // Set on each call, since the last one may have left it otherwise: Load(false) makes the entry
    // invalid and a later Load(true) brings it back.
    m_state->VarList().GetAt(1)->access = secondRadio ? AccessReadWrite : AccessInvalid;
    // A busy binder is passed over, not queued. Each is tested alone, so the table read can start
    // while a state read is still out.
    if (!m_state->IsBusy())
        m_state->Load();
    if (!m_table->IsBusy())
        m_table->Load();
}

QList<QStringList> CMultiSsidState::Rows() const
{
    QList<QStringList> rows;
    for (int row = 0; row < m_list->RowCount(); ++row) {
        QStringList texts;
        // Columns run from 0 to 5, so each row has six texts that can be indexed by the Column
        // values.
        for (int column = 0; column < kColumns; ++column)
            texts << m_list->ItemText(row, column);
        rows << texts;
    }
    return rows;
}

} // namespace Trv6830
