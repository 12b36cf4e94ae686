#pragma once

#include "plugins/shell/plugin_page.h"

#include <array>

class CMainView;
class CMultiSsidPage;
class CNotifyComboBox;
class CPageBinder;
class QCheckBox;
class QComboBox;
class QStackedWidget;

// The Wireless page: the settings of each radio on a band page of its own
// (object names "802.11a" and "802.11g"), the band selector choosing which
// one shows. Its checks need the Multi-SSID page: a primary SSID must not be
// one of the radio's enabled Multi-SSIDs.
class CWirelessPage : public CPluginPage
{
    Q_OBJECT
public:
    // WEP keys are this long (hexadecimal digits of a 128-bit key).
    static constexpr int kWepKeyLength = 26;

    explicit CWirelessPage(QWidget *parent = nullptr);

    void SetView(CMainView *view) { m_view = view; }
    CMainView *View() const { return m_view; }
    void SetMultiSsidPage(CMultiSsidPage *page) { m_multiSsid = page; }
    // Entry 0 the first radio, 1 the second.
    CNotifyComboBox *BandSelector() const;
    // The band (radio) whose page holds `field`; -1 for none.
    int BandOf(const QWidget *field) const;

    // What other pages read and set of each radio (0 the first, 1 the
    // second): the AP-mode selector (0 "Access Point", 1 "WDS with AP",
    // 2 "WDS"), the automatic channel scan box and the key WEP type box.
    CNotifyComboBox *ApModeSelector(int radio) const;
    QCheckBox *AutoChannelScanBox(int radio) const;
    QComboBox *KeyWepTypeBox(int radio) const;
    // Reads the radios' AP mode, automatic scan and key WEP type
    // (synchronous); 0 with the error in the status line when it failed.
    int LoadApMode();
    // Writes the AP modes the selectors hold (synchronous); 1, or 0 with
    // the error in the status line.
    int ApplyApMode();
    // The first radio's accounting status, server and port (synchronous).
    int LoadAccounting();
    CPageBinder *GetAccountingBinder() const { return m_accounting; }
    // Whether a radio's Multi-SSID is switched on, as the Multi-SSID page
    // last showed it.
    int MssidFlag(int radio) const { return m_mssidFlags[radio]; }
    void SetMssidFlag(int radio, int on) { m_mssidFlags[radio] = on ? 1 : 0; }

    // Each radio's SSID, then each radio's security settings.
    PageCheck Check() override;
    QStringList ConfigKeys() const override;

private:
    template <class T> T *BandField(int radio, const char *name) const;
    PageCheck CheckSsid(int radio) const;
    PageCheck CheckSecurity(int radio) const;
    QStringList SecurityKeys(int radio) const;

    CMainView *m_view = nullptr;
    CMultiSsidPage *m_multiSsid = nullptr;
    std::array<QWidget *, 2> m_bandPages{};
    std::array<int, 2> m_mssidFlags{};
    CPageBinder *m_apMode = nullptr;
    CPageBinder *m_accounting = nullptr;
};
