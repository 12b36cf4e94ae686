#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QThread>

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '[' << bytes.toHex(' ').toStdString() << ']';
}

namespace awtest {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "airwarden_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

bool PumpUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

void PumpFor(int ms)
{
    PumpUntil([] { return false; }, ms);
}

TempHome::TempHome()
{
    m_hadPrevious = qEnvironmentVariableIsSet("AIRWARDEN_HOME");
    m_previous = qgetenv("AIRWARDEN_HOME");
    qputenv("AIRWARDEN_HOME", QFile::encodeName(m_dir.path()));
}

TempHome::~TempHome()
{
    if (m_hadPrevious)
        qputenv("AIRWARDEN_HOME", m_previous);
    else
        qunsetenv("AIRWARDEN_HOME");
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    return path;
}

QString SourcePath(const QString &relative)
{
    return QDir(QStringLiteral(AW_SOURCE_DIR)).filePath(relative);
}

} // namespace awtest
