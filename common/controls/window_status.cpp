#include "common/controls/window_status.h"

#include "common/controls/page_binder_base.h"
#include "common/controls/settings_page.h"

#include <QEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

// The bar's property holding the line last written through Show.
constexpr char kLastLine[] = "awLastStatusLine";
// The object name of the bar's kept failure while it is kept.
const QString kKeptName = QStringLiteral("awKeptStatusLine");

// A failure kept on a bar: a child of the bar, ended once its window has
// settled or its page is hidden.
class KeptLine : public QObject
{
public:
    KeptLine(QStatusBar *bar, QWidget *page, const QString &text)
        : QObject(bar), m_bar(bar), m_page(page), m_text(text)
    {
        setObjectName(kKeptName);
        if (page)
            page->installEventFilter(this);
    }

    // `showAgain`: the kept line stands at the end; else the bar is left as
    // it is.
    void End(bool showAgain)
    {
        if (m_ended)
            return;
        m_ended = true;
        setObjectName(QString());
        if (m_page)
            m_page->removeEventFilter(this);
        if (showAgain && m_bar && m_bar->currentMessage() != m_text)
            WindowStatus::Show(m_bar, m_text);
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page && event->type() == QEvent::Hide)
            End(false);
        return false;
    }

private:
    QPointer<QStatusBar> m_bar;
    QPointer<QWidget> m_page;
    QString m_text;
    bool m_ended = false;
};

KeptLine *KeptOn(const QStatusBar *bar)
{
    return bar ? bar->findChild<KeptLine *>(kKeptName, Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

namespace WindowStatus {

void Show(QStatusBar *bar, const QString &text)
{
    if (!bar)
        return;
    // Remembered while a failure is kept too: a later failure to keep comes
    // this way first.
    bar->setProperty(kLastLine, text);
    if (!KeptOn(bar))
        bar->showMessage(text);
}

void KeepUntilSettled(QStatusBar *bar, QWidget *page)
{
    if (!bar)
        return;
    const QVariant last = bar->property(kLastLine);
    const QString text = last.isValid() ? last.toString() : bar->currentMessage();
    // A later failure takes the place of one still kept, and shows at once:
    // it was written while the earlier one was kept.
    if (KeptLine *earlier = KeptOn(bar)) {
        earlier->End(false);
        if (bar->currentMessage() != text)
            bar->showMessage(text);
    }
    auto *kept = new KeptLine(bar, page, text);
    WhenSettled(kept, page ? page->window() : bar->window(), [kept] { kept->End(true); });
}

bool IsKept(const QStatusBar *bar)
{
    return KeptOn(bar) != nullptr;
}

bool Busy(const QWidget *window)
{
    if (!window)
        return false;
    const QList<CPageBinderBase *> binders = window->findChildren<CPageBinderBase *>();
    const QList<CSettingsPage *> pages = window->findChildren<CSettingsPage *>();
    return std::any_of(binders.cbegin(), binders.cend(), [](const CPageBinderBase *b) { return b->IsBusy(); })
           || std::any_of(pages.cbegin(), pages.cend(), [](const CSettingsPage *p) { return p->IsBusy(); });
}

void WhenSettled(QObject *watcher, QWidget *window, std::function<void()> settled)
{
    const QPointer<QWidget> watched = window;
    const auto fired = std::make_shared<bool>(false);
    const auto look = [watcher, watched, fired, settled] {
        QTimer::singleShot(0, watcher, [watched, fired, settled] {
            if (*fired || (watched && Busy(watched)))
                return;
            *fired = true;
            settled();
        });
    };
    if (window) {
        for (CPageBinderBase *binder : window->findChildren<CPageBinderBase *>())
            QObject::connect(binder, &CPageBinderBase::BusyChanged, watcher, look);
        for (CSettingsPage *page : window->findChildren<CSettingsPage *>())
            QObject::connect(page, &CSettingsPage::BusyChanged, watcher, look);
    }
    look();
}

} // namespace WindowStatus
