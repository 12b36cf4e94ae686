#include "plugins/shell/wait_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 1000;
// A tick that comes this little before its second still shows that second.
constexpr int kTickSlackMs = 20;
constexpr int kFrameMs = 100;
constexpr int kSecondsPerDay = 24 * 3600;
constexpr int kPictureSize = 32;
constexpr int kDots = 8;

// A ring of dots, one of them bright, turning: drawn here, so the dialog
// needs no file.
class CTurningDots : public QWidget
{
public:
    explicit CTurningDots(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("waitPicture"));
        setFixedSize(kPictureSize, kPictureSize);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % kDots;
            update();
        });
        m_timer.start(kFrameMs);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        for (int i = 0; i < kDots; ++i) {
            const int age = (m_step - i + kDots) % kDots;
            QColor colour(58, 110, 165);
            colour.setAlphaF(1.0 - 0.8 * age / kDots);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(0, -kPictureSize / 2.0 + 4), 3.5, 3.5);
            painter.rotate(360.0 / kDots);
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

} // namespace

CWaitDlg::CWaitDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("waitDialog"));
    setWindowTitle(tr("Please Wait..."));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_picture = new CTurningDots(this);
    row->addWidget(m_picture);
    m_text = new QLabel(tr("Please wait"), this);
    m_text->setObjectName(QStringLiteral("waitText"));
    row->addWidget(m_text, 1);
    layout->addLayout(row);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("waitStatus"));
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);
    m_started.start();
    // Each tick is due at the next whole second since the dialog opened; a
    // coarse timer may come up to a twentieth early, which would show the
    // second before.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CWaitDlg::Tick);
    m_timer.start(kTickMs);
}

CWaitDlg *CWaitDlg::OpenOver(QWidget *page, const QString &text, const QString &animation)
{
    page->window()->setEnabled(false);
    auto *dialog = new CWaitDlg(page);
    dialog->setWindowTitle(tr("Please wait..."));
    dialog->SetText(text);
    if (!animation.isEmpty())
        dialog->PlayAnimation(animation);
    // Above the disabled window, and taking input itself.
    dialog->setEnabled(true);
    dialog->show();
    return dialog;
}

bool CWaitDlg::PlayAnimation(const QString &path)
{
    auto *movie = new QMovie(path, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    // Repeats without end, whatever the file says.
    connect(movie, &QMovie::finished, movie, &QMovie::start);
    if (!m_movie) {
        m_movie = new QLabel(this);
        m_movie->setObjectName(QStringLiteral("waitAnimation"));
        auto *row = static_cast<QBoxLayout *>(layout()->itemAt(0)->layout());
        row->replaceWidget(m_picture, m_movie);
        m_picture->hide();
    }
    if (QMovie *old = m_movie->movie())
        old->deleteLater();
    m_movie->setMovie(movie);
    movie->start();
    return true;
}

bool CWaitDlg::PlaysAnimation() const
{
    return m_movie && m_movie->movie() && m_movie->movie()->state() == QMovie::Running;
}

void CWaitDlg::SetText(const QString &text)
{
    m_text->setText(text);
}

QString CWaitDlg::ElapsedText(qint64 seconds)
{
    const qint64 ofDay = seconds % kSecondsPerDay;
    return QStringLiteral("Elapsed Time\t\t%1:%2:%3")
        .arg(ofDay / 3600, 2, 10, QLatin1Char('0'))
        .arg(ofDay / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

QString CWaitDlg::ElapsedText() const
{
    return m_status->currentMessage();
}

void CWaitDlg::Tick()
{
    const qint64 elapsed = m_started.elapsed();
    const qint64 seconds = (elapsed + kTickSlackMs) / kTickMs;
    m_status->showMessage(ElapsedText(seconds));
    // The next tick at the next second, however late this one came.
    m_timer.start(int((seconds + 1) * kTickMs - elapsed));
}
