#pragma once

#include "plugins/shell/radio/performance_page.h"
#include "plugins/trx5720/pages/apply_step.h"

class QComboBox;

namespace Trx5720 {

// The "Performance" page of the TRX-5720: the radio kit's page over this
// model's radio record (TrxRadio::Record()), whose Performance objects say
// what the model has besides the kit's rows (the band with a wireless-mode
// row per band, short guard interval, ACK time-out, connection limit with
// its user limit and network utilization, link integrity) and where they
// lie. What stays this model's own: its number checks and texts, the AP
// mode the IGMP rule follows (the wireless page's), the table's time-out,
// and the window's apply step its writes end in.
class CPerformancePage : public CRadioPerformancePage
{
    Q_OBJECT
public:
    explicit CPerformancePage(QWidget *parent = nullptr);

    // The writes open the window's apply step and end it with their outcome.
    void SetApplyStep(CApplyStep *step);
    // The wireless-mode selector of the band the page shows.
    QComboBox *WirelessMode() const { return BandMode(0); }

    PageCheck Check() override;

protected:
    int ApModeIndex(int radio) const override;
    void PrepareRequests() override;
    bool WriteOwn() override;
    void EndWrites(bool written, StepDone answered) override;
    bool OwnRequestsBusy() const override;

private:
    CApplyStepJoin m_step;
};

} // namespace Trx5720
