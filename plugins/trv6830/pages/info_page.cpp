/*
 * Shows five system values of the device and keeps four further reads, whose answers land in
 * hidden labels. The constructor sets up one binder for the visible rows and, through Hidden, one
 * for each extra read. The Load methods only start a request. Turbo kinds and AP modes are then
 * passed on by Loaded handlers to the pages given to SetPages, which must come first or the values
 * are dropped; the country code and the support marker wait in their labels for a getter.
 */
#include "plugins/trv6830/pages/info_page.h"

#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"
#include "plugins/trv6830/wireless/performance_page.h"
#include "plugins/trv6830/wireless/wireless_page.h"

#include <QLabel>

namespace Trv6830 {

namespace {

// Filled by position in InfoPageMib, so the order of the members must match the order of the
// tables there.
struct InfoPageTables
{
    const SnmpVarEntry *system;
    const SnmpVarEntry *turbo;
    const SnmpVarEntry *country;
    const SnmpVarEntry *apModes;
    const SnmpVarEntry *support;
};

const InfoPageTables &InfoPageMib()
{
    using Trv6830Mib::RootedTable;
    static const InfoPageTables tables{
        RootedTable({
            {"1.8", "systemModelName", SyntaxDisplayString, AccessReadOnly},
            {"1.11", "systemTime", SyntaxDisplayString, AccessReadOnly},
            {"1.3", "systemUpTime", SyntaxTimeTicks, AccessReadOnly},
            {"1.9", "systemFirmwareVersion", SyntaxDisplayString, AccessReadWrite},
            {"1.10", "systemIpAddress", SyntaxIpAddress, AccessReadWrite},
        }),
        // Read for both radios, whatever the table's own marks say.
        RootedTable({
            {"6.1.1.1.2.1", "turbomodes", SyntaxInteger, AccessInvalid},
            {"6.1.1.1.2.2", "turbomodes", SyntaxInteger, AccessInvalid},
        }),
        RootedTable({{"6.1.1.1.6", "countryCode", SyntaxDisplayString, AccessReadOnly}}),
        RootedTable({
            {"6.1.1.1.1.1", "apModesSupported", SyntaxInteger, AccessInvalid},
            {"6.1.1.1.1.2", "apModesSupported", SyntaxInteger, AccessInvalid},
        }),
        RootedTable({{"6.1.1.1.41.1", "mssidandwdssupport", SyntaxInteger, AccessReadOnly}}),
    };
    return tables;
}

constexpr PageField InfoRow(const PageField &row)
{
    return row.In(QT_TRANSLATE_NOOP("Trv6830::CInfoPage", "System Information"), "infoGroup");
}
// The last number of a row is the index of its entry in the system table: 3 is
// systemFirmwareVersion. Reordering one table without the other puts values under the wrong
// labels.
const PageField kFields[] = {
    InfoRow({QT_TRANSLATE_NOOP("Trv6830::CInfoPage", "Model Name"), "Model Name", FieldKind::Value, 0}),
    InfoRow({QT_TRANSLATE_NOOP("Trv6830::CInfoPage", "System Time"), "System Time", FieldKind::Value, 1}),
    InfoRow({QT_TRANSLATE_NOOP("Trv6830::CInfoPage", "Up Time"), "Up Time", FieldKind::Value, 2}),
    InfoRow({QT_TRANSLATE_NOOP("Trv6830::CInfoPage", "Firmware Version"), "Firmware Version", FieldKind::Value, 3}),
    InfoRow({QT_TRANSLATE_NOOP("Trv6830::CInfoPage", "IP address"), "IP address", FieldKind::Value, 4}),
};

} // namespace

CInfoPage::CInfoPage(QWidget *parent) : CPluginPage(QStringLiteral("Information"), parent)
{
    CPageBinder *system = AddBinder(InfoPageMib().system, SVT_SV, 0, QStringLiteral("Information"));
    AddFields(kFields, system);
    // "Get OK." once the device has answered; a failure shows its own text.
    SetStatusTexts({tr("Get OK."), QString(), QString()});

    m_turbo = Hidden(InfoPageMib().turbo, MVT_SV, {{"turboModesA", &m_held.turboA}, {"turboModesG", &m_held.turboG}});
    m_country = Hidden(InfoPageMib().country, SVT_SV, {{"countryCode", &m_held.country}});
    m_apModes = Hidden(InfoPageMib().apModes, MVT_SV, {{"apModesA", &m_held.apModesA}, {"apModesG", &m_held.apModesG}});
    m_support = Hidden(InfoPageMib().support, MVT_SV, {{"mssidWdsSupport", &m_held.support}});
    // Only the model's radios are asked; a second radio's turbo kind stays
    // empty.
    const int radios = qMin(ThisModelIdentity().radios, 2);
    // Both tables start with their entries switched off, the entry index being the radio. With one
    // radio only entry 0 becomes readable; the cap of 2 keeps GetAt within the two entries.
    for (CPageBinder *binder : {m_turbo, m_apModes}) {
        for (int i = 0; i < radios; ++i)
            binder->VarList().GetAt(i)->access = AccessReadOnly;
    }

    connect(m_turbo, &CPageBinderBase::Loaded, this, [this](const SnmpResult &) {
        if (!m_performance)
            return;
        // A label without a number gives -1, a kind FillSuperModeChoices has no case for, so that
        // radio's choices end up empty.
        const auto kind = [](const QLabel *holder) {
            bool ok = false;
            const int value = holder->text().toInt(&ok);
            return ok ? value : -1;
        };
        m_performance->FillSuperModeChoices(kind(m_held.turboA), kind(m_held.turboG));
    });
    // Only a good read is passed on; after a failure the Wireless page is not called and keeps
    // what it had.
    connect(m_apModes, &CPageBinderBase::Loaded, this, [this](const SnmpResult &result) {
        if (result.code == 0 && m_wireless)
            m_wireless->SetSupportedApModes(m_held.apModesA->text(), m_held.apModesG->text());
    });
    connect(m_support, &CPageBinderBase::Loaded, this, [this](const SnmpResult &result) {
        QLabel *marker = m_held.support;
        // The binder has already written to the label when this runs. If the device answers 3, the
        // label becomes "1" here, while a model that keeps the value leaves "3" and shows it again
        // after a later failure. Before the first good read m_supportRead is empty.
        if (!ThisModelIdentity().infoMarkerKeepsValue) {
            marker->setText(result.code == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            return;
        }
        // The device's own value; a failed read leaves the last one.
        if (result.code == 0)
            m_supportRead = marker->text();
        else
            marker->setText(m_supportRead);
    });
    // The same four binders are listed in OwnRequestsBusy; a new hidden binder has to be added in
    // both places.
    for (CPageBinder *binder : {m_turbo, m_country, m_apModes, m_support})
        connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
}

CInfoPage::~CInfoPage() = default;

CPageBinder *CInfoPage::Hidden(const SnmpVarEntry *table, int listType,
                               std::initializer_list<std::pair<const char *, QLabel **>> holders)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, listType);
    int entry = 0;
    // The position in the list is the table entry, so holders must be given in table order. The
    // page is the parent of the labels and the binder, and deletes them.
    for (const auto &[name, held] : holders) {
        *held = new QLabel(this);
        (*held)->setObjectName(QLatin1String(name));
        (*held)->hide();
        binder->Bind(entry++, *held);
    }
    return binder;
}

// The pages are not owned here. Until this is called both pointers are null, which the Loaded
// handlers check.
void CInfoPage::SetPages(CPerformancePage *performance, CWirelessPage *wireless)
{
    m_performance = performance;
    m_wireless = wireless;
}

bool CInfoPage::ProbeDevice(QString *error)
{
    return ProbeDescription(error);
}

bool CInfoPage::TestConnection()
{
    QString error;
    if (ProbeDevice(&error))
        return true;
    ShowStatus(error);
    return false;
}

void CInfoPage::OnLoaded(const SnmpResult &result)
{
    // A failed read ends here, so the AP modes are not asked of a device that has just failed to
    // answer.
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    // The AP modes of the radios follow every good read of the page.
    if (ThisModelIdentity().infoReadsApModes)
        LoadApModesSupported();
}

bool CInfoPage::OwnRequestsBusy() const
{
    // The null check covers a call that comes before the constructor has created the hidden
    // binders.
    for (const CPageBinder *binder : {m_turbo, m_country, m_apModes, m_support}) {
        if (binder && binder->IsBusy())
            return true;
    }
    return false;
}

int CInfoPage::LoadTurboModes()
{
    return LoadOwnBinder(m_turbo);
}

int CInfoPage::LoadCountryCode()
{
    // This binder has no Loaded handler of its own: callers fetch the text with CountryCode() once
    // the read is done.
    return LoadOwnBinder(m_country);
}

int CInfoPage::LoadApModesSupported()
{
    return LoadOwnBinder(m_apModes);
}

int CInfoPage::LoadMssidWdsSupport()
{
    return LoadOwnBinder(m_support);
}

QString CInfoPage::CountryCode() const
{
    // Empty until a read has filled the label.
    return m_held.country->text();
}

QString CInfoPage::MssidWdsSupport() const
{
    return m_held.support->text();
}

} // namespace Trv6830
