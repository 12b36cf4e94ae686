#pragma once

#include "plugins/shell/plugin_page.h"

#include <array>

class CMainView;
class CMultiSsidPage;
class CNotifyComboBox;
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
};
