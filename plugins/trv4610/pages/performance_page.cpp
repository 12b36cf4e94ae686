#include "plugins/trv4610/pages/performance_page.h"

#include "common/controls/notify_combo_box.h"

namespace {

const PageField kFields[] = {
    {QT_TRANSLATE_NOOP("CPerformancePage", "Band:"), "band", FieldKind::Combo},
};

} // namespace

CPerformancePage::CPerformancePage(QWidget *parent) : CPluginPage(QStringLiteral("Performance"), parent)
{
    AddFields(kFields);
    BandSelector()->addItems({QStringLiteral("802.11a"), QStringLiteral("802.11g")});
}

CNotifyComboBox *CPerformancePage::BandSelector() const
{
    return FieldAs<CNotifyComboBox>("band");
}

QStringList CPerformancePage::ConfigKeys() const
{
    QStringList keys;
    for (const char *key : {"rate", "beacon_interval", "dtim", "frag_threshold", "rts_threshold", "tx_power",
                            "supera", "radio_wave", "acl_mode", "unipkt_sta2sta", "broadpkt_ap2sta"}) {
        for (const char *radio : {"a", "g"})
            keys << QStringLiteral("config/%1/%2").arg(QLatin1String(radio), QLatin1String(key));
    }
    keys << QStringLiteral("config/connection11a_11b") << QStringLiteral("config/load_balance")
         << QStringLiteral("config/user_limit");
    return keys;
}
