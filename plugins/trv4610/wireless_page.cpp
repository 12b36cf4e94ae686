/*
 * Builds a form for the settings of two radios as two stacked pages behind a band selector, and
 * ties each field to an entry of its radio's MIB table. The constructor makes the pages in radio
 * order; MakeBandPage creates the widgets, keeps their pointers in m_fields for Band() to hand
 * out, and binds them through one binder per radio. The same index, 0 or 1, picks the band name,
 * the stacked page, the field set and the table, so their orders must stay in step.
 */
#include "plugins/trv4610/wireless_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trv4610/mib_tables.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

const char *const kBandNames[] = {"802.11a", "802.11g"};

} // namespace

CWirelessPage::CWirelessPage(QWidget *parent)
    : CPluginPage(QStringLiteral("Wireless"), parent), m_band(new CNotifyComboBox(this)),
      m_bands(new QStackedWidget(this))
{
    m_band->setObjectName(QStringLiteral("band"));
    for (const char *name : kBandNames)
        m_band->addItem(QLatin1String(name));
    AddRow(QStringLiteral("Band:"), m_band);
    Form()->addRow(m_bands);
    for (int radio = 0; radio < 2; ++radio)
        m_bands->addWidget(MakeBandPage(radio));
    // Both controls already stand at index 0 here, as each selects the first entry it is given, so
    // connecting last misses no change.
    connect(m_band, &QComboBox::currentIndexChanged, m_bands, &QStackedWidget::setCurrentIndex);
}

QWidget *CWirelessPage::MakeBandPage(int radio)
{
    auto *page = new QWidget(this);
    // Field names such as ssid repeat on both pages, so a lookup by object name has to start from
    // the band page.
    page->setObjectName(QLatin1String(kBandNames[radio]));
    auto *form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    WirelessBandFields &f = m_fields[radio];
    const auto edit = [page, form](const QString &label, const QString &name) {
        auto *field = new QLineEdit(page);
        field->setObjectName(name);
        form->addRow(label, field);
        return field;
    };
    const auto combo = [page, form](const QString &label, const QString &name) {
        auto *field = new CNotifyComboBox(page);
        field->setObjectName(name);
        form->addRow(label, field);
        return field;
    };
    f.ssid = edit(QStringLiteral("SSID:"), QStringLiteral("ssid"));
    f.channel = edit(QStringLiteral("Channel:"), QStringLiteral("channel"));
    f.apMode = combo(QStringLiteral("AP Mode:"), QStringLiteral("apMode"));
    f.authentication = combo(QStringLiteral("Authentication:"), QStringLiteral("authentication"));
    f.wep = combo(QStringLiteral("WEP:"), QStringLiteral("wep"));
    f.keyIndex = combo(QStringLiteral("Key Index:"), QStringLiteral("keyIndex"));
    f.passPhrase = edit(QStringLiteral("PassPhrase:"), QStringLiteral("passPhrase"));
    f.groupKeyInterval = edit(QStringLiteral("Group Key Update Interval:"), QStringLiteral("groupKeyInterval"));
    f.radiusServer = edit(QStringLiteral("RADIUS Server:"), QStringLiteral("radiusServer"));
    f.radiusPort = edit(QStringLiteral("RADIUS Port:"), QStringLiteral("radiusPort"));
    for (int k = 0; k < 4; ++k) {
        f.keys[k] = edit(QStringLiteral("Key %1:").arg(k + 1), QStringLiteral("key%1").arg(k + 1));
        // Limits only the length; shorter text and characters that are not hexadecimal digits
        // still get in.
        f.keys[k]->setMaxLength(kWepKeyLength);
    }

    using namespace TrvMib;
    // The Wl indexes below serve both tables, so the two must list their entries in the same
    // order.
    CPageBinder *binder = AddBinder(radio == 0 ? kWirelessA : kWirelessG, MVT_SV, 0,
                                    QStringLiteral("Wireless %1").arg(QLatin1String(kBandNames[radio])));
    binder->Bind(WlSsid, f.ssid);
    binder->Bind(WlChannel, f.channel);
    binder->Bind(WlApMode, f.apMode);
    binder->Bind(WlAuthentication, f.authentication);
    binder->Bind(WlEncryption, f.wep);
    binder->Bind(WlKeyIndex, f.keyIndex);
    binder->Bind(WlPassPhrase, f.passPhrase);
    binder->Bind(WlGroupKeyInterval, f.groupKeyInterval);
    binder->Bind(WlRadiusServer, f.radiusServer);
    binder->Bind(WlRadiusPort, f.radiusPort);
    // Relies on the four key entries being consecutive: k = 3 binds the Key 4 field to WlKey1 + 3.
    for (int k = 0; k < 4; ++k)
        binder->Bind(WlKey1 + k, f.keys[k]);
    return page;
}
