/*
 * Gives the tests a real SMTP server in a child process and a presenter that records instead of
 * showing. The server script writes each mail into a temporary folder as numbered files, and the
 * waiting helpers poll for them through awtest::PumpUntil. The constructor returns even when the
 * script fails to start, so check StartError() before sending. The presenter's lists share one
 * mutex, since notices may come from other threads.
 */
#include "chimer/tests/chimer_test_support.h"

#include "tests/support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace chimertest {

namespace {

constexpr int kServerStartMs = 15000;

} // namespace

void EnsureGuiApp()
{
    // QApplication keeps references to argc and argv, so they must outlive this call; hence
    // static.
    static int argc = 1;
    static char name[] = "chimer_tests";
    static char *argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

SmtpServer::SmtpServer() : SmtpServer(Options())
{
}

SmtpServer::SmtpServer(const Options &options)
{
    QStringList arguments = {awtest::SourcePath(QStringLiteral("chimer/tests/smtp_server.py")),
                             QStringLiteral("--maildir"), m_dir.path()};
    for (const QString &user : options.users)
        arguments << QStringLiteral("--user") << user;
    if (!options.greeting.isEmpty())
        arguments << QStringLiteral("--greeting") << options.greeting;
    if (options.noEhlo)
        arguments << QStringLiteral("--no-ehlo");
    m_process.start(QStringLiteral(AW_SYSTEM_PYTHON3), arguments);
    QByteArray output;
    // The ready line may arrive in pieces, so output is gathered until it is whole. The time-out
    // applies to each wait, not to the total; a wait that fails ends the loop.
    while (!output.contains("ready\n") && m_process.waitForReadyRead(kServerStartMs))
        output += m_process.readAllStandardOutput();
    if (!output.contains("ready\n"))
        m_error = QStringLiteral("the SMTP server did not start: ")
                  + QString::fromLocal8Bit(m_process.readAllStandardError());
}

SmtpServer::~SmtpServer()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QJsonObject SmtpServer::WaitForMail(int n, int ms)
{
    const QString path = m_dir.filePath(QStringLiteral("%1.json").arg(n));
    if (!awtest::PumpUntil([&] { return QFile::exists(path); }, ms))
        return QJsonObject();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QByteArray SmtpServer::RawMail(int n) const
{
    // Does not wait: call WaitForMail(n) first, as a file that is not there yet reads as an empty
    // array.
    QFile file(m_dir.filePath(QStringLiteral("%1.eml").arg(n)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int SmtpServer::MailCount() const
{
    return QDir(m_dir.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size();
}

void FakePresenter::PlaySound(const QString &soundFile)
{
    QMutexLocker lock(&m_lock);
    m_sounds.append(soundFile);
}

bool FakePresenter::ShowBox(int boxId, const NoticeBox &box, std::function<void()> closed)
{
    QMutexLocker lock(&m_lock);
    m_boxes.append(Box{boxId, box, 0});
    m_closers.insert(boxId, std::move(closed));
    return true;
}

void FakePresenter::FoldIntoBox(int boxId, int count)
{
    QMutexLocker lock(&m_lock);
    for (Box &box : m_boxes)
        if (box.id == boxId)
            box.folded = qMax(box.folded, count);
}

QStringList FakePresenter::Sounds() const
{
    QMutexLocker lock(&m_lock);
    return m_sounds;
}

QList<FakePresenter::Box> FakePresenter::Boxes() const
{
    QMutexLocker lock(&m_lock);
    return m_boxes;
}

QList<FakePresenter::Box> FakePresenter::Boxes(NoticeBox::Kind kind) const
{
    QList<Box> found;
    // Boxes() takes the lock itself and returns a copy; holding the non-recursive mutex here as
    // well would deadlock.
    for (const Box &box : Boxes())
        if (box.box.kind == kind)
            found.append(box);
    return found;
}

bool FakePresenter::WaitForBox(NoticeBox::Kind kind, NoticeLevel level, int ms, Box *found)
{
    return awtest::PumpUntil(
        [&] {
            for (const Box &box : Boxes(kind)) {
                if (box.box.level == level) {
                    *found = box;
                    return true;
                }
            }
            return false;
        },
        ms);
}

void FakePresenter::Close(int boxId)
{
    std::function<void()> closed;
    {
        QMutexLocker lock(&m_lock);
        // take() removes the callback, so a second Close() of the same box does nothing. It runs
        // after the lock is released, because a callback that came back into this presenter would
        // otherwise block on the mutex.
        closed = m_closers.take(boxId);
    }
    if (closed)
        closed();
}

PresenterScope::PresenterScope()
    : m_presenter(std::make_shared<FakePresenter>()), m_previous(SetNoticePresenter(m_presenter))
{
}

PresenterScope::~PresenterScope()
{
    SetNoticePresenter(m_previous);
}

} // namespace chimertest
