#pragma once

#include "plugins/shell/plugin_page.h"

#include <functional>

class CNotifyComboBox;
class QCheckBox;
class QLabel;

// What one model's WLAN partition settings read and write.
struct WlanPartitionModel
{
    // Six entries: per radio (first radio 0 to 2, second 3 to 5) the
    // internal station connection, Ethernet to WLAN access, and the
    // connection between the two radios' stations.
    const SnmpVarEntry *table = nullptr;
    // The band list's items, one per radio the device has.
    QStringList bands;
    // The warning when Ethernet to WLAN access is switched off; with
    // `warningAsks` it is a question, and Cancel ticks the box again. None:
    // the boxes clear without a word.
    const char *warningText = nullptr;
    bool warningAsks = false;
};

// The WLAN partition settings, a sub-page of the Filter page: per radio the
// connection between its stations, the Ethernet side's multicast and
// broadcast to them, and (while both radios are access points) the
// connection between the two radios' stations. The band list shows one
// radio's boxes at a time; Apply writes the three of the band shown.
class CWlanPartitionPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CWlanPartitionPage(const WlanPartitionModel &model, QWidget *parent = nullptr);

    // Reads the radios' AP modes and says whether both are access points;
    // none: the connection between the radios is never offered.
    void SetBothApSource(std::function<bool()> source) { m_bothAp = std::move(source); }
    bool BothAp() const { return m_bothApNow; }

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void ShowBandControls();
    void OnEthernetToWlanClicked(QCheckBox *box);
    void OnApplyClicked();
    int Band() const;

    WlanPartitionModel m_model;
    CPageBinder *m_binder = nullptr;
    CNotifyComboBox *m_band = nullptr;
    // Per radio: internal connection, Ethernet to WLAN, between the radios.
    QCheckBox *m_boxes[2][3] = {};
    QLabel *m_betweenLabel = nullptr;
    std::function<bool()> m_bothAp;
    bool m_bothApNow = false;
};
