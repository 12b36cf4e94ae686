#pragma once

#include "plugins/shell/plugin_page.h"

class CNotifyComboBox;
class QComboBox;

namespace Trv6830 {

// The Wireless page as far as the other pages read it, until its settings
// are built: the AP-mode selector of each radio and the AP modes each radio
// supports (which the Information page hands over).
class CWirelessPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CWirelessPage(QWidget *parent = nullptr);

    // Reads both radios' AP mode and automatic channel scan synchronously
    // into the selectors; false when the read failed (its text is in the
    // status pane).
    bool LoadApMode();
    // The AP-mode selector of a radio (0 the 802.11a radio, 1 the 802.11g one).
    CNotifyComboBox *ApModeSelector(int radio) const;
    void SetSupportedApModes(const QString &first, const QString &second);
    QString SupportedApModes(int radio) const { return m_supported[radio]; }

protected:
    // Shown: the radios' modes are read afresh.
    void OnLoaded(const SnmpResult &) override { LoadApMode(); }

private:
    CPageBinder *m_apMode = nullptr;
    QString m_supported[2];
};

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

protected:
    void OnLoaded(const SnmpResult &) override { LoadSuperMode(); }

private:
    CPageBinder *m_superMode = nullptr;
    bool m_read[2] = {false, false};
};

} // namespace Trv6830
