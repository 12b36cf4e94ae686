#pragma once

#include <QWidget>

class CNotifyComboBox;

namespace Trv6830 {

// Value holders the Wireless page binds like visible fields but never
// shows: the authentication and encryption of Multi-SSID slots 2 to 8 of
// each radio, which its checks read. Never shown.
class CWirelessValuesDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFirstSlot = 2;
    static constexpr int kSlots = 7;

    explicit CWirelessValuesDlg(QWidget *parent = nullptr);

    // Slot 2 to 8 of radio 0 (the 802.11a radio) or 1.
    CNotifyComboBox *Authentication(int radio, int slot) const;
    CNotifyComboBox *Encryption(int radio, int slot) const;

private:
    CNotifyComboBox *m_authentication[2][kSlots] = {};
    CNotifyComboBox *m_encryption[2][kSlots] = {};
};

} // namespace Trv6830
