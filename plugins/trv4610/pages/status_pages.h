#pragma once

#include "plugins/shell/station_list_page.h"

#include <array>
#include <optional>

class CNotifyComboBox;
class CNotifyListCtrl;
class CWirelessPage;
class QGroupBox;
class QLabel;
class QProgressBar;

// The stations associated with the access point, with how long each has
// been active.
class CClientInfoPage : public CStationListPage
{
    Q_OBJECT
public:
    explicit CClientInfoPage(QWidget *parent = nullptr);
};

// The WDS peers the radios are connected to.
class CWdsInfoPage : public CStationListPage
{
    Q_OBJECT
public:
    explicit CWdsInfoPage(QWidget *parent = nullptr);
};

// The Indication page: the access point's temperature, and for each radio
// working as a WDS bridge the signal of up to eight WDS neighbours. The
// second radio's group sits right under the first, or in its place when
// the first radio is no WDS bridge.
class CIndicationPage : public CPluginPage
{
    Q_OBJECT
public:
    static constexpr int kNeighbours = 8;

    explicit CIndicationPage(QWidget *parent = nullptr);

    void SetWirelessPage(CWirelessPage *page) { m_wireless = page; }

    // Radio 0 the first, 1 the second.
    QGroupBox *RssiGroup(int radio) const { return m_groups[radio]; }
    // Row k (0 to 7) of a radio's group: its MAC text, bar and value.
    QLabel *NeighbourMac(int radio, int k) const { return m_rows[radio][k].mac; }
    QProgressBar *NeighbourBar(int radio, int k) const { return m_rows[radio][k].bar; }
    QLabel *NeighbourValue(int radio, int k) const { return m_rows[radio][k].value; }
    bool NeighbourShown(int radio, int k) const { return m_rows[radio][k].shown; }

    // The Fahrenheit value the page shows for a Celsius text (integer
    // arithmetic, truncated, wide enough for every 32-bit reading);
    // `celsiusShown` is the Celsius text to show. Nothing for a reading
    // beyond what the device's 32-bit object can hold: the page shows it
    // as out of range rather than a number it is not.
    static std::optional<qint64> Fahrenheit(const QString &celsius, QString *celsiusShown);

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    struct Row
    {
        QLabel *label = nullptr;
        QLabel *mac = nullptr;
        QProgressBar *bar = nullptr;
        QLabel *value = nullptr;
        QLabel *percent = nullptr;
        bool shown = false;
    };

    QGroupBox *MakeGroup(int radio, const QString &title);
    void ShowRow(int radio, int k, bool shown);
    void OnTemperatureLoaded(const SnmpResult &result);
    void OnWdsRefreshSet(const SnmpResult &result);
    void OnWdsTableLoaded(const SnmpResult &result);
    void ShowWdsRssi();
    bool InWdsMode(int radio) const;

    CWirelessPage *m_wireless = nullptr;
    CPageBinder *m_temperature = nullptr;
    CPageBinder *m_wdsTable = nullptr;
    CPageBinder *m_wdsRefresh = nullptr;
    // The radios' refresh holders the WDS refresh writes.
    QList<CNotifyComboBox *> m_wdsRefreshSelectors;
    CNotifyListCtrl *m_hidden = nullptr;
    QLabel *m_celsius = nullptr;
    QLabel *m_fahrenheit = nullptr;
    QProgressBar *m_temperatureBar = nullptr;
    std::array<QGroupBox *, 2> m_groups{};
    std::array<std::array<Row, kNeighbours>, 2> m_rows{};
};
