#pragma once

#include "plugins/trx5720/pages/trx_page.h"

#include <QList>

#include <functional>

class CNotifyComboBox;
class QGroupBox;
class QLabel;

namespace Trx5720 {

// The device's summary: firmware, Ethernet and wireless MACs with the SSID
// 1~7 range, the Ethernet address settings ("N/A" for no gateway), the
// radio's SSID, channel, rate and security text, and the CPU and memory
// load. A failed read of the Ethernet settings or the band shows "Wrong!".
// It serves the radio summary to the client and WDS information pages.
class CDeviceInfoPage : public CTrxPage
{
    Q_OBJECT
public:
    explicit CDeviceInfoPage(QWidget *parent = nullptr);

    // The frequency ("2.437 GHz"), encryption and channel texts, or empty
    // ones when the device did not answer.
    using SummaryDone = std::function<void(const QString &frequency, const QString &encryption,
                                           const QString &channel)>;
    // Reads the radio's summary; `done` runs once the reply is in.
    void GetWirelessSummary(SummaryDone done);
    // Reads the radio summary and the band again; `done` gets the band text
    // ("2.4GHz"), the one shown before when the read failed.
    void LoadWirelessSummary(std::function<void(const QString &band)> done);
    QString BandText() const;

    // The security text for an authentication label, whether encryption is
    // on, the cipher label, the key text and whether the key is ASCII.
    static QString SecurityText(const QString &authentication, bool encrypted, const QString &cipher,
                                const QString &key, bool asciiKey);

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void ShowMacs();
    void FixTexts();
    void ShowWrong();

    CPageBinder *m_ethernet = nullptr;
    CPageBinder *m_summary = nullptr;
    CPageBinder *m_band = nullptr;
    CPageBinder *m_wireless = nullptr;
    QGroupBox *m_wirelessSection = nullptr;
    bool m_ethernetFailed = false;
    bool m_bandFailed = false;
    QList<SummaryDone> m_summaryWaiting;
    // Hidden holders of the entries the texts are made from.
    struct
    {
        QLabel *encryption = nullptr;
        QLabel *key = nullptr;
        CNotifyComboBox *keyType = nullptr;
        CNotifyComboBox *cipher = nullptr;
        QLabel *band = nullptr;
    } m_holders;
};

} // namespace Trx5720
