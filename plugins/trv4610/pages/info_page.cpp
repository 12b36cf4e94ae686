#include "plugins/trv4610/pages/info_page.h"

#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "common/snmp/snmp_request.h"
#include "plugins/shell/model_identity.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/shell/page_helpers.h"

#include <QLabel>

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

const SnmpVarEntry kSystem[] = {
    {TRV "1.8", "systemModelName", SyntaxDisplayString, AccessReadWrite},
    {TRV "1.11", "systemTime", SyntaxDisplayString, AccessReadOnly},
    {TRV "1.3", "systemUpTime", SyntaxTimeTicks, AccessReadOnly},
    {TRV "1.9", "systemFirmwareVersion", SyntaxDisplayString, AccessReadWrite},
    {TRV "1.10", "systemIpAddress", SyntaxIpAddress, AccessReadWrite},
    {},
};

const SnmpVarEntry kCountry[] = {
    {TRV "6.1.1.1.6", "countryCode", SyntaxDisplayString, AccessReadOnly},
    {},
};

const SnmpVarEntry kSupport[] = {
    {TRV "6.1.1.1.41.1", "mssidandwdssupport", SyntaxInteger, AccessReadOnly},
    {},
};

const SnmpVarEntry kRogueApSupport[] = {
    {TRV "6.1.1.1.10", "rogueApSupported", SyntaxInteger, AccessReadOnly},
    {},
};

// The device's summary stands in one group.
constexpr PageField InfoRow(const PageField &row)
{
    return row.In(QT_TRANSLATE_NOOP("CInfoPage", "Administrator Settings"), "infoGroup");
}
const PageField kInfoFields[] = {
    InfoRow({QT_TRANSLATE_NOOP("CInfoPage", "Model Name"), "Model Name", FieldKind::Value, 0}),
    InfoRow({QT_TRANSLATE_NOOP("CInfoPage", "System Time"), "System Time", FieldKind::Value, 1}),
    InfoRow({QT_TRANSLATE_NOOP("CInfoPage", "Up Time"), "Up Time", FieldKind::Value, 2}),
    InfoRow({QT_TRANSLATE_NOOP("CInfoPage", "Firmware Version"), "Firmware Version", FieldKind::Value, 3}),
    InfoRow({QT_TRANSLATE_NOOP("CInfoPage", "IP address"), "IP address", FieldKind::Value, 4}),
};

// The value a failed support read leaves.
constexpr char kSupportUnknown[] = "1";

} // namespace

CInfoPage::CInfoPage(QWidget *parent) : CPluginPage(QStringLiteral("Information"), parent)
{
    AddFields(kInfoFields, AddBinder(kSystem, SVT_SV, 0, QStringLiteral("Information")));
    SetStatusTexts({tr("Get OK."), QString(), QString()});

    // Read on request of other pages, never by the page's Refresh.
    const auto hidden = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->hide();
        return label;
    };
    m_country = new CPageBinder(this);
    m_country->SetTable(kCountry, SVT_SV);
    m_countryHolder = hidden("countryCode");
    m_country->Bind(0, m_countryHolder);
    m_support = new CPageBinder(this);
    m_support->SetTable(kSupport, MVT_SV);
    m_supportHolder = hidden("mssidWdsSupport");
    m_support->Bind(0, m_supportHolder);
    connect(m_support, &CPageBinderBase::Loaded, this, [this](const SnmpResult &result) {
        if (result.code != 0)
            m_supportHolder->setText(QLatin1String(kSupportUnknown));
    });
    // Whether the device detects rogue access points: bound beside the
    // other holders and made and deleted with them, but no page asks for
    // it, so nothing reads it.
    m_rogueApSupport = new CPageBinder(this);
    m_rogueApSupport->SetTable(kRogueApSupport, SVT_SV);
    m_rogueApSupport->Bind(0, hidden("rogueApSupported"));
    // A model whose pages never ask for the country code has it read once,
    // now, for the pages that look at the field.
    if (ThisModelIdentity().infoCountryReadOnCreation)
        LoadOwnBinder(m_country);
}

CInfoPage::~CInfoPage() = default;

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

void TrvPages::UseFixedInfoTimeout(const QList<CPageBinder *> &binders)
{
    const int timeout = ThisModelIdentity().pageInfoRequestTimeout;
    if (timeout <= 0)
        return;
    for (CPageBinder *binder : binders) {
        if (!binder->IsBusy())
            binder->request.timeout = timeout;
    }
}

void CInfoPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    TrvPages::UseFixedInfoTimeout(Binders());
}

void CInfoPage::OnLoaded(const SnmpResult &result)
{
    if (result.code != 0)
        ShowStatus(result.message);
}

int CInfoPage::LoadCountryCode()
{
    return LoadOwnBinder(m_country);
}

int CInfoPage::LoadMssidWdsSupport()
{
    return LoadOwnBinder(m_support);
}

QString CInfoPage::CountryCode() const
{
    return m_countryHolder->text();
}

int CInfoPage::MssidWdsSupport() const
{
    return PageHelpers::ParseNumber(m_supportHolder->text(), 0);
}

// The macros above belong to this file only.
#undef TRV
