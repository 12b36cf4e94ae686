#pragma once

#include "plugins/shell/plugin_page.h"
#include "plugins/trv6830/wireless/wireless_page.h"

class CNotifyComboBox;
class QComboBox;

namespace Trv6830 {

// The Performance page as far as the other pages read it, until its
// settings are built: each radio's super mode, with the choices the radio's
// turbo kind allows.
class CPerformancePage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CPerformancePage(QWidget *parent = nullptr);

    // Refills each radio's super-mode choices from its turbo kind: 0
    // "Disable", "Enable"; 1 "Disable" and the three enables; 2 "Disable",
    // "Enable without Turbo", "Enable with Dynamic Turbo"; any other kind
    // leaves the choices empty.
    void FillSuperModeChoices(int firstKind, int secondKind);
    // Reads both radios' super mode synchronously; false when the read
    // failed (its text is in the status pane).
    bool LoadSuperMode();
    // Whether the page has read the radio's super mode, and whether it is on.
    bool HasSuperMode(int radio) const { return m_read[radio]; }
    bool SuperModeEnabled(int radio) const;
    QComboBox *SuperModeChoices(int radio) const;
    // The device's super mode of a radio as an index (0 without turbo, 1
    // static turbo, 2 dynamic turbo, 3 off); -1 before it was read.
    int SuperModeIndex(int radio) const;

    // Each radio's current channel and the channel lists it offers.
    enum ChannelField { Channel, ChannelList, WdsChannelList, DynamicChannelList, StaticChannelList,
                        WdsDynamicChannelList, WdsStaticChannelList, kChannelFields };
    // Reads both radios' channel lists synchronously; false when the read
    // failed (its text is in the status pane).
    bool LoadChannelLists();
    QString ChannelText(int radio, ChannelField field) const;

protected:
    void OnLoaded(const SnmpResult &) override { LoadSuperMode(); }

private:
    CPageBinder *m_superMode = nullptr;
    CPageBinder *m_channels = nullptr;
    bool m_read[2] = {false, false};
};

} // namespace Trv6830
