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

} // namespace TrvPages
