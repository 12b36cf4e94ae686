#pragma once

#include "common/controls/page_binder.h"
#include "common/nv_exception.h"
#include "plugins/shell/plugin_page.h"

#include <QPointer>

#include <functional>
#include <memory>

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


// One step of a chain run on the user-interface thread: it starts its
// requests and calls `next` once they have ended (at once when it started
// none).
using ChainStep = std::function<void(std::function<void()> next)>;

// Runs `steps` one after another, then `done`. Nothing runs after `owner`
// is gone.
inline void RunInTurn(QObject *owner, QList<ChainStep> steps, std::function<void()> done)
{
    if (steps.isEmpty()) {
        done();
        return;
    }
    const ChainStep step = steps.takeFirst();
    QPointer<QObject> alive(owner);
    step([alive, steps, done] {
        if (alive)
            RunInTurn(alive, steps, done);
    });
}

// Runs `start`, which may start reads of binders under `pages` (another
// page's operation), and calls `next` once every binder it set busy is
// idle again. Binders busy before `start` are not waited for. A page that
// goes meanwhile (its window closes) ends the chain there: nothing follows.
inline void AfterRequestsOf(QObject *owner, const QList<QObject *> &pages, const std::function<void()> &start,
                            const std::function<void()> &next)
{
    QList<CPageBinderBase *> before;
    const auto busyBinders = [&pages] {
        QList<CPageBinderBase *> busy;
        for (QObject *page : pages) {
            if (!page)
                continue;
            for (CPageBinderBase *binder : page->findChildren<CPageBinderBase *>()) {
                if (binder->IsBusy())
                    busy << binder;
            }
        }
        return busy;
    };
    before = busyBinders();
    start();
    QList<CPageBinderBase *> started;
    for (CPageBinderBase *binder : busyBinders()) {
        if (!before.contains(binder))
            started << binder;
    }
    if (started.isEmpty()) {
        next();
        return;
    }
    auto *once = new QObject(owner);
    auto left = std::make_shared<int>(static_cast<int>(started.size()));
    for (CPageBinderBase *binder : started) {
        QObject::connect(binder, &CPageBinderBase::BusyChanged, once, [once, left, next, binder](bool busy) {
            if (busy)
                return;
            QObject::disconnect(binder, &CPageBinderBase::BusyChanged, once, nullptr);
            if (--*left == 0) {
                once->deleteLater();
                next();
            }
        });
    }
}

} // namespace TrvPages
