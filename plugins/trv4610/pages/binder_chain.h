#pragma once

#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/plugin_page.h"

#include <functional>

namespace TrvPages {

// Writes each binder of `chain` (controls into entries, a table read again)
// after the device acknowledged the one before it. `done` runs after the
// last acknowledgement; a refused write ends the chain and goes to
// `refused`; a write that cannot start ends it with its text in the page's
// status line.
inline void ApplyInTurn(CPluginPage *page, QList<CPageBinder *> chain, std::function<void()> done,
                        std::function<void(const SnmpResult &)> refused)
{
    if (chain.isEmpty()) {
        done();
        return;
    }
    CPageBinder *binder = chain.takeFirst();
    auto *once = new QObject(page);
    QObject::connect(binder, &CPageBinderBase::Applied, once,
                     [page, once, chain, done, refused](const SnmpResult &result) {
                         once->deleteLater();
                         if (result.code != 0)
                             refused(result);
                         else
                             ApplyInTurn(page, chain, done, refused);
                     });
    try {
        binder->Apply(true, true);
    } catch (const CNVException &error) {
        delete once;
        page->ShowStatus(error.GetErrorText());
    }
}

// Reads each binder of `chain` after the one before it has answered, on the
// user-interface thread: `each` hears every binder's outcome, `done` runs
// after the last. A read that cannot start counts as a failed one.
inline void LoadInTurn(CPluginPage *page, QList<CPageBinder *> chain,
                       std::function<void(CPageBinder *, const SnmpResult &)> each, std::function<void()> done)
{
    if (chain.isEmpty()) {
        done();
        return;
    }
    CPageBinder *binder = chain.takeFirst();
    auto *once = new QObject(page);
    QObject::connect(binder, &CPageBinderBase::Loaded, once,
                     [page, once, binder, chain, each, done](const SnmpResult &result) {
                         once->deleteLater();
                         each(binder, result);
                         LoadInTurn(page, chain, each, done);
                     });
    try {
        binder->Load();
    } catch (const CNVException &error) {
        delete once;
        SnmpResult failed;
        failed.code = -1;
        failed.message = error.GetErrorText();
        each(binder, failed);
        LoadInTurn(page, chain, each, done);
    }
}

} // namespace TrvPages
