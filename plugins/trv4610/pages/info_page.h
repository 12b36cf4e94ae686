#pragma once

#include "plugins/shell/plugin_page.h"

#include <memory>

class CPageBinder;
class QLabel;

namespace TrvPages {
// The model's fixed time-out of the information reads (the Information and
// SNTP pages), where it has one, over the module's for these binders.
void UseFixedInfoTimeout(const QList<CPageBinder *> &binders);
}

// The Information page: model name, time, up-time, firmware and address of
// the device. It also owns the reads other pages rely on: the connection
// test every page runs first (sysDescr), the country code and whether the
// device supports Multi-SSID and WDS. A model may have the country code read
// once when the page is made instead (ModelIdentity::infoCountryReadOnCreation).
class CInfoPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CInfoPage(QWidget *parent = nullptr);
    ~CInfoPage() override;

    // A synchronous read of the device's description: true when it answers,
    // else the error goes to the status pane.
    bool TestConnection();
    // The same read, fit for CPluginPage::SetModelConnectionTest; the error
    // text into `error`.
    static bool ProbeDevice(QString *error);

    // Start the reads of the country code and of the Multi-SSID/WDS
    // support; 0 when the read could not start (the text is in the status
    // pane). The values land in CountryCode() and MssidWdsSupport().
    int LoadCountryCode();
    int LoadMssidWdsSupport();
    QString CountryCode() const;
    // The device's support value; 1 after a failed read.
    int MssidWdsSupport() const;
    // The binder of rogueApSupported, bound to a hidden holder; never read.
    CPageBinder *RogueApSupportBinder() const { return m_rogueApSupport; }

protected:
    void OnLoaded(const SnmpResult &result) override;
    // The model's fixed time-out, where it has one, over the module's.
    void PrepareRequests() override;

private:
    CPageBinder *m_country = nullptr;
    CPageBinder *m_support = nullptr;
    CPageBinder *m_rogueApSupport = nullptr;
    // The hidden holders the two reads fill.
    QLabel *m_countryHolder = nullptr;
    QLabel *m_supportHolder = nullptr;
};
