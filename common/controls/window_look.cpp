#include "common/controls/window_look.h"

#include "common/snmp/blocking_wait.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QFontMetrics>
#include <QHash>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QScrollBar>
#include <QStyleOptionProgressBar>
#include <QStyleOptionViewItem>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace BusyCursor {
namespace {

bool OnInterfaceThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

// Watches the exchanges: the first turn past the delay sets the cursor, the
// end of the wait takes it away again. Nested waits (a page reading while
// another read waits) keep their own start.
class CursorWatcher : public BlockingWait::Watcher
{
public:
    void Begin() override
    {
        if (!OnInterfaceThread())
            return;
        m_starts.append(Start{});
        m_starts.last().clock.start();
    }
    void Turn() override
    {
        if (!OnInterfaceThread() || m_starts.isEmpty())
            return;
        Start &start = m_starts.last();
        if (!start.cursorSet && start.clock.elapsed() >= kDelayMs) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            start.cursorSet = true;
        }
    }
    void End() override
    {
        if (!OnInterfaceThread() || m_starts.isEmpty())
            return;
        if (m_starts.takeLast().cursorSet)
            QApplication::restoreOverrideCursor();
    }

private:
    struct Start
    {
        QElapsedTimer clock;
        bool cursorSet = false;
    };
    QList<Start> m_starts;
};

} // namespace

void Install()
{
    static CursorWatcher watcher;
    BlockingWait::SetWatcher(&watcher);
}

Guard::Guard() : m_set(OnInterfaceThread())
{
    if (m_set)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

Guard::~Guard()
{
    if (m_set)
        QApplication::restoreOverrideCursor();
}

} // namespace BusyCursor

namespace WheelGuard {
namespace {

constexpr char kWheelGuardName[] = "awWheelGuard";

void TakeFocusByClickOnly(QWidget *widget)
{
    if (TakesWheelForValue(widget) && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

QAbstractScrollArea *ScrollAreaAround(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up))
            return area;
        if (up->isWindow())
            break;
    }
    return nullptr;
}

class WheelGuardFilter : public QObject
{
public:
    explicit WheelGuardFilter(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(kWheelGuardName)); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (watched->isWidgetType())
                TakeFocusByClickOnly(static_cast<QWidget *>(watched));
            return false;
        }
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (!TakesWheelForValue(widget) || widget->hasFocus())
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (QAbstractScrollArea *area = ScrollAreaAround(widget)) {
            QWidget *viewport = area->viewport();
            QWheelEvent passed(widget->mapTo(viewport, wheel->position()), wheel->globalPosition(),
                               wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                               wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
            QCoreApplication::sendEvent(viewport, &passed);
            wheel->accept();
            return true;
        }
        // No scroll area: the turn goes on to the parents, unused.
        wheel->ignore();
        return true;
    }
};

} // namespace

bool TakesWheelForValue(const QWidget *widget)
{
    if (!widget || qobject_cast<const QScrollBar *>(widget))
        return false;
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QAbstractSlider *>(widget);
}

void Install()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || application->findChild<QObject *>(QLatin1String(kWheelGuardName), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new WheelGuardFilter(application));
    for (QWidget *widget : QApplication::allWidgets())
        TakeFocusByClickOnly(widget);
}

} // namespace WheelGuard

namespace TitleFit {
namespace {

// The title bar's buttons (close, maximise, minimise) and its margins.
constexpr int kTitleButtonsWidth = 120;

bool FitsByTitle(const QWidget *widget)
{
    return widget->isWindow() && qobject_cast<const QDialog *>(widget) && !qobject_cast<const QMessageBox *>(widget);
}

class TitleFitFilter : public QObject
{
public:
    explicit TitleFitFilter(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A layout that asks again may need more than when the title was
        // fitted (its contents polished, a row shown).
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::WindowTitleChange || type == QEvent::LayoutRequest)
            && watched->isWidgetType() && FitsByTitle(static_cast<QWidget *>(watched)))
            Fit(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

int TitleBarWidth(const QWidget *window)
{
    // The platform shows "title — application" (the application alone when
    // the title is its name); title bars use a bold face.
    QString shown = window->windowTitle();
    const QString application = QGuiApplication::applicationDisplayName();
    if (shown.isEmpty())
        shown = application;
    else if (!application.isEmpty() && shown != application)
        shown += QStringLiteral(" \u2014 ") + application;
    QFont font = window->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(shown) + kTitleButtonsWidth;
}

void Fit(QWidget *window)
{
    if (!window || window->minimumWidth() == window->maximumWidth())
        return;
    // The minimum set here stands in for the one the window's layout would
    // set, so it holds the layout's too: a title never leaves the contents
    // narrower than they need (a footer cut at both ends).
    int needed = TitleBarWidth(window);
    if (QLayout *layout = window->layout())
        needed = std::max(needed, layout->totalMinimumSize().width());
    if (window->minimumWidth() < needed)
        window->setMinimumWidth(needed);
}

void Install()
{
    // One filter for the application, whoever installs it first.
    static QPointer<TitleFitFilter> installed;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || installed)
        return;
    installed = new TitleFitFilter(application);
    application->installEventFilter(installed);
}

} // namespace TitleFit

namespace FormColumns {
namespace {

class FormColumnAligner;

// The widgets that align their forms, each with its aligner.
QHash<const QWidget *, FormColumnAligner *> &AlignedRoots()
{
    static QHash<const QWidget *, FormColumnAligner *> roots;
    return roots;
}

class FormColumnAligner : public QObject
{
public:
    explicit FormColumnAligner(QWidget *root) : QObject(root), m_root(root)
    {
        AlignedRoots().insert(root, this);
        root->installEventFilter(this);
        m_pending.setSingleShot(true);
        m_pending.setInterval(0);
        connect(&m_pending, &QTimer::timeout, this, &FormColumnAligner::AlignNow);
    }
    ~FormColumnAligner() override { AlignedRoots().remove(m_root); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_root || (event->type() != QEvent::Show && event->type() != QEvent::LayoutRequest))
            return false;
        // An aligner around this one sets the column (a scroll area's
        // contents tell nobody outside of their changes, so this one does).
        FormColumnAligner *outermost = Outermost();
        if (event->type() == QEvent::LayoutRequest && m_root->isVisible() && m_root->layout()) {
            // The column follows at once, as the layout itself does.
            m_root->layout()->activate();
            outermost->AlignNow();
        }
        outermost->m_pending.start();
        return false;
    }

private:
    // The gap between a form's labels and its fields.
    static int Spacing(const QFormLayout *layout)
    {
        const int spacing = layout->horizontalSpacing();
        if (spacing >= 0)
            return spacing;
        return layout->parentWidget()->style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::DefaultType,
                                                              Qt::Horizontal);
    }

    // The aligner of the outermost aligned widget around this one's (this
    // one where there is none).
    FormColumnAligner *Outermost()
    {
        FormColumnAligner *outermost = this;
        for (const QWidget *up = m_root->parentWidget(); up; up = up->parentWidget()) {
            if (FormColumnAligner *around = AlignedRoots().value(up))
                outermost = around;
        }
        return outermost;
    }

    void AlignNow()
    {
        if (Outermost() != this || !m_root->isVisible())
            return;
        struct Form
        {
            QFormLayout *layout;
            int labelLeft;  // from the root's left edge
            QList<QWidget *> labels;
        };
        QList<Form> forms;
        int column = 0;
        for (QFormLayout *layout : m_root->findChildren<QFormLayout *>()) {
            QWidget *owner = layout->parentWidget();
            if (!owner || !owner->isVisibleTo(m_root))
                continue;
            Form form{layout, 0, {}};
            int widest = -1;
            for (int row = 0; row < layout->rowCount(); ++row) {
                QLayoutItem *item = layout->itemAt(row, QFormLayout::LabelRole);
                QWidget *label = item ? item->widget() : nullptr;
                if (!label || !label->isVisibleTo(m_root))
                    continue;
                form.labels << label;
                widest = qMax(widest, label->sizeHint().width());
            }
            if (widest < 0)
                continue;
            // A form with labels shown but not laid out yet: the column
            // waits for it (a few turns of the event loop at most; then
            // the form is left out).
            if (layout->geometry().width() <= 0) {
                if (m_waits < kLayoutWaits) {
                    ++m_waits;
                    m_pending.start();
                    return;
                }
                continue;
            }
            form.labelLeft = owner->mapTo(m_root, layout->geometry().topLeft()).x() + layout->contentsMargins().left();
            column = qMax(column, form.labelLeft + widest + Spacing(layout));
            forms << form;
        }
        m_waits = 0;
        for (const Form &form : std::as_const(forms)) {
            const int width = column - form.labelLeft - Spacing(form.layout);
            for (QWidget *label : form.labels) {
                if (label->minimumWidth() != width)
                    label->setMinimumWidth(width);
            }
        }
    }

    static constexpr int kLayoutWaits = 5;

    QWidget *m_root;
    QTimer m_pending;
    int m_waits = 0;
};

} // namespace

void Align(QWidget *root)
{
    if (root && !AlignedRoots().contains(root))
        new FormColumnAligner(root);
}

} // namespace FormColumns

namespace WindowPlacement {

void CentreOver(QWidget *window, QWidget *over)
{
    if (!window)
        return;
    window = window->window();
    QWidget *target = over ? over->window() : QApplication::activeWindow();
    if (target == window)
        target = nullptr;
    // No active window (the program is not in front): its main window.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (target)
            break;
        if (top != window && top->isVisible() && top->inherits("QMainWindow"))
            target = top;
    }
    QRect area;
    if (target) {
        area = target->geometry();
    } else if (QScreen *screen = window->screen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QRect placed(QPoint(0, 0), window->size());
    placed.moveCenter(area.center());
    // The window's own area, not its frame: the same centre whatever the
    // frames of the two windows are.
    window->setGeometry(placed);
}

} // namespace WindowPlacement

void DrawProgressCell(QPainter *painter, const QStyleOptionViewItem &option, int percent)
{
    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(1, 1, -1, -1);
    bar.minimum = 0;
    bar.maximum = 100;
    bar.progress = percent;
    bar.text = QStringLiteral("%1%").arg(percent);
    bar.textVisible = true;
    bar.state = option.state | QStyle::State_Horizontal;
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ProgressBar, &bar, painter, widget);
}
