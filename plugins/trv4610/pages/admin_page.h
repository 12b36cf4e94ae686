#pragma once

#include "plugins/shell/plugin_page.h"

#include <functional>

class CPageBinder;
class QCheckBox;
class QRadioButton;

// The Admin page: the administrator addresses, login name and password,
// console protocol with its time-out, ping control, management over the
// wireless side and the management VLAN. Each refresh probes the VLAN
// objects: a device that answers them keeps administrator ranges (range
// mode, with the VID controls); an older one keeps two single addresses.
// The device's password stays in memory only: the three password fields
// start empty, and the password is written only when a new one is given.
class CAdminPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CAdminPage(QWidget *parent = nullptr);
    QStringList ConfigKeys() const override;

    // Whether the device's VLAN state is on (the Multi-SSID page's), asked
    // before the management VLAN is written; none: not asked.
    void SetVlanStateSource(std::function<bool()> source) { m_vlanState = std::move(source); }

    bool RangeMode() const { return m_vlanFlag; }
    bool PingReadable() const { return m_pingFlag; }
    bool WlanReadable() const { return m_wlanFlag; }

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void ProbeOptional();
    void ShowLayout();
    void OnLimitClicked();
    void OnRadioClicked();
    void OnApplyClicked();
    // The checks of Apply in their order; the first refusal.
    PageCheck CheckApply();
    // The writes of Apply, each only after the previous one succeeded.
    bool WriteAll();
    void ClearNullAddresses();
    static bool ReadProbe(CPageBinder *binder);
    static bool EntryOn(CPageBinder *binder, int entry);
    static void SetEntryOn(CPageBinder *binder, int entry, bool on);

    CPageBinder *m_users = nullptr;
    CPageBinder *m_console = nullptr;
    CPageBinder *m_limit = nullptr;
    CPageBinder *m_singles = nullptr;
    CPageBinder *m_ping = nullptr;
    CPageBinder *m_wlan = nullptr;
    CPageBinder *m_vlan = nullptr;
    QCheckBox *m_limitBox = nullptr;
    QCheckBox *m_wlanBox = nullptr;
    QCheckBox *m_vidBox = nullptr;
    QCheckBox *m_pingBox = nullptr;
    QRadioButton *m_none = nullptr;
    QRadioButton *m_telnet = nullptr;
    QRadioButton *m_ssh = nullptr;
    QString m_devicePassword;
    bool m_wlanFlag = false;
    bool m_vlanFlag = false;
    bool m_pingFlag = false;
    std::function<bool()> m_vlanState;
};
