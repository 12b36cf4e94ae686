#pragma once

#include "plugins/shell/rogue_ap_page.h"

class QLineEdit;

namespace Trv6830 {

// The TRV-6830's Rogue AP page (plugins/shell/rogue_ap_page.h) over the
// profile's survey objects. "Detect" writes the filters first; under
// "Ad Hoc" the WPA boxes keep their state and are written as they stand.
// Each refresh reads both radios' on/off state itself, so detection comes
// back as soon as a radio is on again.
class CRogueApPage : public CRogueApSettingsPage
{
    Q_OBJECT
public:
    explicit CRogueApPage(QWidget *parent = nullptr);

protected:
    void LoadRadioState() override;
    void PrepareRequests() override;
    bool OwnRequestsBusy() const override;

private:
    void OnRadioStateRead(const SnmpResult &result);

    CPageBinder *m_radioState = nullptr;
    // Each radio's on/off state as read (never shown).
    QLineEdit *m_radioHolders[2] = {};
};

} // namespace Trv6830
