/*
 * Shows a progress window with a small animation, a text and a running clock, and turns closing or
 * rejecting it into a cancel request. Between Start and Finish one timer refreshes the elapsed
 * time; the animation has its own. A request asks the user first and then goes through
 * CancelWithoutAsking, which CancelEvery calls directly for the windows listed by the constructor
 * and not yet removed by the destructor.
 */
#include "app/widgets/wait_dlg.h"

#include "common/controls/modal_seam.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kTickMs = 1000;
constexpr char kCancelling[] = "Doing cancel this opetion,Please wait for...";
constexpr char kUserTextContext[] = "UserText";

// Milliseconds since the first call, unaffected by changes to the system time; only the difference
// between two readings means something.
qint64 SteadyNowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// The progress windows that exist (user-interface thread only).
QList<appwidgets::CWaitDlg *> &ExistingWaitDialogs()
{
    static QList<appwidgets::CWaitDlg *> dialogs;
    return dialogs;
}

} // namespace

namespace appwidgets {

CProgressAnimation::CProgressAnimation(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(sizeHint());
    m_timer.setInterval(kFrameMs);
    connect(&m_timer, &QTimer::timeout, this, &CProgressAnimation::Step);
}

// Restarts from frame 0; with None the timer stops and the repaint leaves the widget blank, since
// paintEvent then draws nothing.
void CProgressAnimation::SetKind(Kind kind)
{
    m_kind = kind;
    m_frame = 0;
    if (kind == Kind::None)
        m_timer.stop();
    else
        m_timer.start();
    update();
}

void CProgressAnimation::Step()
{
    m_frame = (m_frame + 1) % kFrames;
    update();
}

void CProgressAnimation::paintEvent(QPaintEvent *)
{
    if (m_kind == Kind::None)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    const double phase = double(m_frame) / kFrames;
    if (m_kind == Kind::Discovery) {
        // Three computers; the magnifier moves over them and back.
        painter.setPen(QPen(Qt::darkGray, 1));
        for (int i = 0; i < 3; ++i) {
            const QRectF screen(4 + i * (w - 8) / 3, h * 0.55, (w - 8) / 3 - 4, h * 0.3);
            painter.setBrush(QColor(90, 140, 200));
            painter.drawRect(screen);
            painter.setBrush(Qt::gray);
            painter.drawRect(QRectF(screen.center().x() - 3, screen.bottom(), 6, h * 0.08));
        }
        // Runs 0, 1, 0 as phase goes 0, 0.5, 1, so the lens moves from x = 8 to w - 16 and returns
        // without a jump when the frames wrap.
        const double swing = 0.5 - 0.5 * std::cos(phase * 2 * M_PI);
        const QPointF lens(8 + swing * (w - 24), h * 0.35);
        painter.setBrush(QColor(255, 255, 255, 160));
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(lens, 8, 8);
        painter.drawLine(lens + QPointF(6, 6), lens + QPointF(13, 13));
    } else {
        // A sheet falls from the top into the device at the bottom.
        painter.setPen(QPen(Qt::darkGray, 1));
        painter.setBrush(QColor(70, 70, 80));
        const QRectF device(w * 0.15, h * 0.75, w * 0.7, h * 0.2);
        painter.drawRoundedRect(device, 3, 3);
        painter.setBrush(QColor(0, 200, 0));
        painter.drawEllipse(QPointF(device.right() - 6, device.center().y()), 2.5, 2.5);
        // At height 100 the sheet's top runs from 0 towards 45, where its lower edge, 30 further
        // down, meets the device at 75.
        const double top = phase * (device.top() - h * 0.3);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(w * 0.4, top, w * 0.2, h * 0.3));
        painter.setPen(QPen(Qt::gray, 1));
        for (int line = 1; line <= 3; ++line)
            painter.drawLine(QPointF(w * 0.43, top + line * h * 0.07), QPointF(w * 0.57, top + line * h * 0.07));
    }
}

CWaitDlg::CWaitDlg(QWidget *parent)
    : QDialog(parent),
      m_label(new QLabel(tr("Discovering these devices . Please waiting for... ..."), this)),
      m_animation(new CProgressAnimation(this)),
      m_statusBar(new QStatusBar(this)),
      m_now(&SteadyNowMs)
{
    setWindowTitle(tr("Progress"));
    setModal(false);
    m_label->setWordWrap(true);
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setMinimumHeight(10);
    auto *row = new QHBoxLayout;
    row->addWidget(m_animation);
    row->addWidget(m_label, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(m_statusBar);
    resize(426, 107);
    connect(&m_ticker, &QTimer::timeout, this, &CWaitDlg::Tick);
    // Listed from construction, so CancelEvery also reaches a window that was never started.
    ExistingWaitDialogs().append(this);
}

CWaitDlg::~CWaitDlg()
{
    ExistingWaitDialogs().removeOne(this);
    m_ticker.stop();
}

void CWaitDlg::SetLabel(const QString &text)
{
    m_label->setText(text);
}

QString CWaitDlg::Label() const
{
    return m_label->text();
}

void CWaitDlg::SetAnimation(CProgressAnimation::Kind kind)
{
    m_animation->SetKind(kind);
}

void CWaitDlg::Start()
{
    // Must come before Tick, which measures from it; that first Tick shows the time at once
    // instead of a second later.
    m_startMs = m_now();
    Tick();
    m_ticker.start(kTickMs);
    show();
}

void CWaitDlg::Finish()
{
    m_ticker.stop();
    m_animation->SetKind(CProgressAnimation::Kind::None);
    // Not close(), which would end in closeEvent and ask the cancel question.
    hide();
}

QString CWaitDlg::ElapsedText() const
{
    // 3725000 ms give 3725 s and so 01:02:05. Negative spans count as 0, and the hours wrap: 25
    // hours show as 01:00:00.
    const qint64 seconds = std::max<qint64>(0, (m_now() - m_startMs) / 1000);
    return QString::asprintf("Elapsed Time\t\t%02d:%02d:%02d", int(seconds / 3600 % 24), int(seconds / 60 % 60),
                             int(seconds % 60));
}

void CWaitDlg::Tick()
{
    m_statusBar->showMessage(ElapsedText());
}

QString CWaitDlg::CancelQuestion()
{
    return QCoreApplication::translate(kUserTextContext, "Are you sure you want to cancel this opection?", "62453");
}

void CWaitDlg::RequestCancel()
{
    if (m_cancelled)
        return;
    if (!ModalSeam::AskYesNo(this, CancelQuestion()))
        return;
    CancelWithoutAsking();
}

void CWaitDlg::CancelWithoutAsking()
{
    if (m_cancelled)
        return;
    // Set before the cancel function runs, so a cancel that arrives from inside it returns at
    // once.
    m_cancelled = true;
    SetLabel(QLatin1String(kCancelling));
    if (m_cancel)
        m_cancel();
    if (m_cancelFlag)
        *m_cancelFlag = 1;
    Finish();
}

void CWaitDlg::CancelEvery()
{
    // A cancel function may end its owner's work and so delete a window.
    const QList<CWaitDlg *> dialogs = ExistingWaitDialogs();
    for (CWaitDlg *dialog : dialogs) {
        // If the first window's cancel function deletes the second, the copy still holds its
        // address but the live list does not, so it is skipped without being dereferenced.
        if (ExistingWaitDialogs().contains(dialog))
            dialog->CancelWithoutAsking();
    }
}

void CWaitDlg::closeEvent(QCloseEvent *event)
{
    // The window stays open for the question and after a No; after a Yes, Finish hides it.
    event->ignore();
    RequestCancel();
}

void CWaitDlg::reject()
{
    // Esc arrives here. QDialog::reject is not called, as it would hide the window before the
    // answer.
    RequestCancel();
}

} // namespace appwidgets
