#pragma once

#include "plugins/shell/rogue_ap_page.h"

class CPerformancePage;

// The TRV-4610 family's Rogue AP page (plugins/shell/rogue_ap_page.h) over
// its survey objects. The radio state is the Performance page's: each
// refresh asks it for a radio read, whose answer comes back through
// ApplyRadioState.
class CRogueApPage : public CRogueApSettingsPage
{
    Q_OBJECT
public:
    explicit CRogueApPage(QWidget *parent = nullptr);

    void SetPerformancePage(CPerformancePage *page) { m_performance = page; }

    using CRogueApSettingsPage::ApplyRadioState;
    // The Performance page's radio answer (skip: a read that was not this
    // page's, which changes nothing here).
    void ApplyRadioState(int firstRadio, int secondRadio, bool skip)
    {
        if (!skip)
            ApplyRadioState(firstRadio, secondRadio);
    }

protected:
    void LoadRadioState() override;

private:
    CPerformancePage *m_performance = nullptr;
};
