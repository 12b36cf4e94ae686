#pragma once

#include "plugins/shell/plugin_page.h"

#include <array>

class CNotifyComboBox;
class QLineEdit;
class QStackedWidget;

// The fields of one radio on the Wireless page, those the multi-device apply
// checks.
struct WirelessBandFields
{
    QLineEdit *ssid = nullptr;
    QLineEdit *channel = nullptr;
    CNotifyComboBox *apMode = nullptr;          // entries 1 and 2: the WDS modes
    CNotifyComboBox *authentication = nullptr;
    CNotifyComboBox *wep = nullptr;             // entry 1: enabled
    CNotifyComboBox *keyIndex = nullptr;        // entries 0 to 3: keys 1 to 4
    QLineEdit *passPhrase = nullptr;
    QLineEdit *groupKeyInterval = nullptr;
    QLineEdit *radiusServer = nullptr;
    QLineEdit *radiusPort = nullptr;
    std::array<QLineEdit *, 4> keys{};
};

class CMainView;

// The Wireless page: the settings of each radio on a band page of its own,
// the band selector choosing which one shows.
class CWirelessPage : public CPluginPage
{
    Q_OBJECT
public:
    // WEP keys are this long (hexadecimal digits of a 128-bit key).
    static constexpr int kWepKeyLength = 26;

    explicit CWirelessPage(QWidget *parent = nullptr);

    void SetView(CMainView *view) { m_view = view; }
    CMainView *View() const { return m_view; }
    // Entry 0 the first radio, 1 the second.
    CNotifyComboBox *BandSelector() const { return m_band; }
    const WirelessBandFields &Band(int radio) const { return m_fields[radio]; }

private:
    QWidget *MakeBandPage(int radio);

    CMainView *m_view = nullptr;
    CNotifyComboBox *m_band;
    QStackedWidget *m_bands;
    std::array<WirelessBandFields, 2> m_fields;
};
