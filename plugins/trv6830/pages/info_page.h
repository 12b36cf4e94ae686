#pragma once

#include "plugins/shell/plugin_page.h"

#include <initializer_list>
#include <utility>

class CPageBinder;
class QLabel;

namespace Trv6830 {

class CPerformancePage;
class CWirelessPage;

// The Information page: model name, system time, up time, firmware and
// address of the device. It owns the connection test every page runs first
// (sysDescr) and the device's capability values other pages load through
// it: the turbo kinds of both radios (handed to the Performance page), the
// country code, the AP modes each radio supports (handed to the Wireless
// page) and the Multi-SSID/WDS support.
class CInfoPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CInfoPage(QWidget *parent = nullptr);
    ~CInfoPage() override;

    // A synchronous get of sysDescr: true when it answers, else the error
    // goes to the status pane.
    bool TestConnection();
    // The same get for CPluginPage::SetModelConnectionTest.
    static bool ProbeDevice(QString *error);

    // The pages the capability reads hand their values to.
    void SetPages(CPerformancePage *performance, CWirelessPage *wireless);

    // Start a capability read; 0 when it could not start (the text is in
    // the status pane), else 1 (the value arrives later).
    int LoadTurboModes();
    int LoadCountryCode();
    int LoadApModesSupported();
    int LoadMssidWdsSupport();
    QString CountryCode() const;
    // "1" after a successful read, "0" after a failed one; a model whose
    // marker keeps the value: the device's value as last read.
    QString MssidWdsSupport() const;

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    // A binder over `table` whose entries go, in order, to hidden labels
    // of those names, each held where its pointer says.
    CPageBinder *Hidden(const SnmpVarEntry *table, int listType,
                        std::initializer_list<std::pair<const char *, QLabel **>> holders);

    CPageBinder *m_turbo = nullptr;
    CPageBinder *m_country = nullptr;
    CPageBinder *m_apModes = nullptr;
    CPageBinder *m_support = nullptr;
    CPerformancePage *m_performance = nullptr;
    CWirelessPage *m_wireless = nullptr;
    // The hidden holders of the capability values.
    struct Holders
    {
        QLabel *turboA = nullptr;
        QLabel *turboG = nullptr;
        QLabel *country = nullptr;
        QLabel *apModesA = nullptr;
        QLabel *apModesG = nullptr;
        QLabel *support = nullptr;
    } m_held;
    // The Multi-SSID/WDS value of the last good read.
    QString m_supportRead;
};

} // namespace Trv6830
