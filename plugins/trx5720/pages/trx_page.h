#pragma once

#include "plugins/shell/plugin_page.h"
#include "plugins/trx5720/pages/apply_step.h"

#include <QHash>

namespace Trx5720 {

// The base of this model's pages, its conventions on the page contract:
// - each binder of the page's tables has the time-out its table is asked
//   with (hundredths; the module's agent and credentials, as every page);
// - the tables' access marks (TrxMib) say what a read asks for and a write
//   sends; a page that changes them per request does so in MarkEntries;
// - texts to the window's status pane (SendText);
// - a page whose row ends its writes with the device's apply opens the
//   window's apply step before its writes and ends it with their outcome;
//   a write that cannot start ends it too, so the window never stays
//   disabled; the page's success shows once the device's apply answered.
class CTrxPage : public CPluginPage
{
    Q_OBJECT
public:
    using CPluginPage::CPluginPage;

    // The apply step the page's writes end in (set once); without one they
    // end without the device's apply.
    void SetApplyStep(CApplyStep *step);
    CApplyStep *ApplyStep() const { return m_step.Step(); }

    // The page's Apply button: Apply() with the apply step around it.
    bool RunApply();

protected:
    enum class Request { Read, Write };

    // A binder of one of the page's tables, asked with `timeout` hundredths.
    CPageBinder *AddTimedBinder(const SnmpVarEntry *table, int listType, int keyCount, int timeout,
                                const QString &name = QString());
    // A binder of the page's own (outside Refresh and Apply), asked with
    // `timeout`; its busy state counts as the page's.
    CPageBinder *OwnBinder(const SnmpVarEntry *table, int listType, int keyCount, int timeout);
    // Aims a binder at the module's agent with its time-out.
    void AimAt(CPageBinder *binder);

    // Marks the entries of the request about to go (6 get and set, 2 get,
    // 32 left out); the tables' own marks stand unless a page changes them.
    virtual void MarkEntries(Request request) { Q_UNUSED(request); }
    // Whether a write is under way (RunApply).
    bool Writing() const { return m_writing; }
    // Ends the apply step a write of the page's own (outside Apply) opened
    // with ApplyStep()->Begin, by that write's outcome `written`: `then`
    // hears the device's answer to its apply, or the write's own failure
    // (nothing more is sent then); it never runs once the page is gone. The
    // page tells of its success only from `then`.
    void EndOwnWrite(const SnmpResult &written, StepDone then = {});

    void SendText(const QString &text) const;

    void PrepareRequests() override;
    bool WriteOwn() override;
    void EndWrites(bool written, StepDone answered) override;
    bool OwnRequestsBusy() const override;

private:
    QHash<CPageBinder *, int> m_timeouts;
    QList<CPageBinder *> m_own;
    CApplyStepJoin m_step;
    bool m_writing = false;
};

} // namespace Trx5720
