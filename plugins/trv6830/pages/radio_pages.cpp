#include "plugins/trv6830/pages/radio_pages.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/option_lists.h"

#include <QComboBox>
#include <QFormLayout>

namespace Trv6830 {

namespace {

using namespace Trv6830Lists;

const SnmpVarEntry *ApModeTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.3.3.1.1.1.29.1", "dot11ApMode", SyntaxInteger, AccessReadOnly, &Wireless::Dot11ApMode},
        {"2.1.3.3.1.1.1.25.1", "dot11AutoChannelScan", SyntaxInteger, AccessReadOnly,
         &Wireless::Dot11AutoChannelScan},
        {"2.1.3.3.1.1.1.29.2", "dot11ApMode", SyntaxInteger, AccessReadOnly, &Wireless::Dot11ApMode},
        {"2.1.3.3.1.1.1.25.2", "dot11AutoChannelScan", SyntaxInteger, AccessReadOnly,
         &Wireless::Dot11AutoChannelScan},
    });
    return table;
}

const SnmpVarEntry *SuperModeTable()
{
    static const SnmpVarEntry *table = Trv6830Mib::RootedTable({
        {"2.1.3.3.1.1.1.23.1", "dot11SuperMode", SyntaxInteger, AccessReadOnly, &Performance::Dot11SuperMode},
        {"2.1.3.3.1.1.1.23.2", "dot11SuperMode", SyntaxInteger, AccessReadOnly, &Performance::Dot11SuperMode},
    });
    return table;
}

const char *const kApModeNames[] = {"apModeA", "apModeG"};
const char *const kSuperModeNames[] = {"superModeA", "superModeG"};
const char *const kChoiceNames[] = {"superModeChoicesA", "superModeChoicesG"};
// The device's value for a radio whose super mode is off.
constexpr char kSuperModeOff[] = "Disable";

} // namespace

CWirelessPage::CWirelessPage(QWidget *parent) : CPluginPage(QStringLiteral("Wireless"), parent)
{
    m_apMode = new CPageBinder(this);
    m_apMode->SetTable(ApModeTable(), MVT_SV);
    m_apMode->SetMode(CPageBinderBase::Synchronous);
    const char *bands[] = {QT_TR_NOOP("802.11a AP Mode"), QT_TR_NOOP("802.11g AP Mode")};
    for (int radio = 0; radio < 2; ++radio) {
        auto *mode = new CNotifyComboBox(this);
        mode->setObjectName(QLatin1String(kApModeNames[radio]));
        Form()->addRow(tr(bands[radio]), mode);
        auto *scan = new CNotifyComboBox(this);
        scan->hide();
        Guard([&] {
            m_apMode->Bind(radio * 2, mode);
            m_apMode->Bind(radio * 2 + 1, scan);
        });
    }
}

bool CWirelessPage::LoadApMode()
{
    AimAtModuleAgent(m_apMode);
    return Guard([this] { m_apMode->Load(); });
}

CNotifyComboBox *CWirelessPage::ApModeSelector(int radio) const
{
    return FieldAs<CNotifyComboBox>(kApModeNames[radio]);
}

void CWirelessPage::SetSupportedApModes(const QString &first, const QString &second)
{
    m_supported[0] = first;
    m_supported[1] = second;
}

CPerformancePage::CPerformancePage(QWidget *parent) : CPluginPage(QStringLiteral("Performance"), parent)
{
    m_superMode = new CPageBinder(this);
    m_superMode->SetTable(SuperModeTable(), MVT_SV);
    m_superMode->SetMode(CPageBinderBase::Synchronous);
    const char *bands[] = {QT_TR_NOOP("802.11a Super Mode"), QT_TR_NOOP("802.11g Super Mode")};
    for (int radio = 0; radio < 2; ++radio) {
        auto *choices = new QComboBox(this);
        choices->setObjectName(QLatin1String(kChoiceNames[radio]));
        Form()->addRow(tr(bands[radio]), choices);
        // The device's value, in its own labels.
        auto *value = new CNotifyComboBox(this);
        value->setObjectName(QLatin1String(kSuperModeNames[radio]));
        value->hide();
        Guard([&] { m_superMode->Bind(radio, value); });
    }
}

void CPerformancePage::FillSuperModeChoices(int firstKind, int secondKind)
{
    const int kinds[] = {firstKind, secondKind};
    for (int radio = 0; radio < 2; ++radio) {
        QComboBox *choices = SuperModeChoices(radio);
        choices->clear();
        switch (kinds[radio]) {
        case 0:
            choices->addItems({tr("Disable"), tr("Enable")});
            break;
        case 1:
            choices->addItems({tr("Disable"), tr("Enable without Turbo"), tr("Enable with Static Turbo"),
                               tr("Enable with Dynamic Turbo")});
            break;
        case 2:
            choices->addItems({tr("Disable"), tr("Enable without Turbo"), tr("Enable with Dynamic Turbo")});
            break;
        default:
            break;
        }
    }
}

bool CPerformancePage::LoadSuperMode()
{
    AimAtModuleAgent(m_superMode);
    const bool ok = Guard([this] { m_superMode->Load(); });
    for (bool &read : m_read)
        read = ok;
    return ok;
}

bool CPerformancePage::SuperModeEnabled(int radio) const
{
    const auto *value = FieldAs<CNotifyComboBox>(kSuperModeNames[radio]);
    return value->currentIndex() >= 0 && value->currentText() != QLatin1String(kSuperModeOff);
}

QComboBox *CPerformancePage::SuperModeChoices(int radio) const
{
    return FieldAs<QComboBox>(kChoiceNames[radio]);
}

} // namespace Trv6830
