/*
 * Gives the tests a controlled surrounding and reads back what the program left behind. The modal
 * helpers, ProgramFolder and ScopedEnv change process-wide state in their constructors and put a
 * value back in their destructors, so overlapping objects of one kind have to end in reverse order
 * of creation. The free functions start the offscreen application, prepare profile, schema and
 * child environment, and turn the log and the history table into plain strings for comparison.
 */
#include "app_test_support.h"

#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"
#include "platform/app_paths.h"
#include "platform/profile.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QUdpSocket>
#include <QRegularExpression>

namespace apptest {

void EnsureGuiApp()
{
    // QApplication keeps referring to argc and argv after its constructor returns, so they are
    // static.
    static int argc = 1;
    static char name[] = "airwarden_tests";
    static char *argv[] = {name, nullptr};
    // Repeated calls do nothing once an application exists. The platform variable must be set
    // before the QApplication is constructed, since that is when it is read.
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Airwarden"));
        QApplication::setApplicationVersion(QStringLiteral("0.1"));
    }
}

ModalRecorder::ModalRecorder(std::function<int(QDialog *)> onDialog) : m_onDialog(std::move(onDialog))
{
    // The responder captures this, so it must not outlive the object; the destructor puts the
    // previous one back. The dialog handler is looked up at each request, which lets
    // SetDialogAnswer take effect at once.
    m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
        if (request.dialog)
            return m_onDialog ? m_onDialog(request.dialog) : int(QDialog::Rejected);
        m_messages << request.text;
        return int(QMessageBox::Ok);
    });
}

ModalRecorder::~ModalRecorder()
{
    ModalSeam::SetResponder(m_previous);
}

ModalAnswers::ModalAnswers(std::function<int(QDialog *)> handler) : onDialog(std::move(handler))
{
    m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
        if (request.dialog)
            return onDialog ? onDialog(request.dialog) : int(QDialog::Rejected);
        messages << request.text;
        // A box that offers a Yes button gets the current value of answer, which a test may change
        // between boxes. A box with Ok and Cancel gets Ok.
        if (request.buttons & QMessageBox::Yes)
            return int(answer);
        return int(QMessageBox::Ok);
    });
}

ModalAnswers::~ModalAnswers()
{
    ModalSeam::SetResponder(m_previous);
}

ProgramFolder::ProgramFolder(bool withDriver)
{
    QDir dir(m_dir.path());
    if (withDriver)
        QFile::link(QDir(QStringLiteral(AW_DIST_DIR)).filePath(QStringLiteral("driver")),
                    dir.filePath(QStringLiteral("driver")));
    // QFile::copy does not create folders, so this must exist before AddTestPlugins runs.
    dir.mkdir(QStringLiteral("plugins"));
    AppPaths::SetProgramFolder(m_dir.path());
}

ProgramFolder::~ProgramFolder()
{
    // The destructor body runs before m_dir is destroyed, so AppPaths lets go of the folder before
    // it is deleted.
    AppPaths::SetProgramFolder(QString());
}

void ProgramFolder::AddTestPlugins(const QStringList &names)
{
    const QDir from(QStringLiteral(AW_TEST_PLUGIN_DIR));
    const QDir to(FilePath(QStringLiteral("plugins")));
    for (const QString &name : names) {
        const QString file = name + QStringLiteral(".plx");
        // QFile::copy does not overwrite, so naming the same plug-in twice fails the test.
        EXPECT_TRUE(QFile::copy(from.filePath(file), to.filePath(file))) << file.toStdString();
    }
}

QStringList LogLines(const QString &path)
{
    QFile file(path);
    // A log that cannot be opened gives an empty list without failing the test.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\t\\t([^\\t]*)\\t\\t(.*)$"));
    QStringList lines;
    const QStringList raw = text.split(QStringLiteral("\r\n"));
    // Text ending in CR LF splits into its lines plus one empty piece: "a\r\nb\r\n" gives "a", "b"
    // and "". The loop below stops before that last piece.
    EXPECT_TRUE(raw.last().isEmpty()) << "the last line ends in CR LF";
    for (qsizetype i = 0; i + 1 < raw.size(); ++i) {
        const QRegularExpressionMatch m = line.match(raw[i]);
        EXPECT_TRUE(m.hasMatch()) << raw[i].toStdString();
        lines << m.captured(1) + QLatin1Char('|') + m.captured(2);
    }
    return lines;
}

QStringList HistoryRows(CADODatabase &db)
{
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT Category, UserName, Action FROM HistoryTable ORDER BY ID"));
    QStringList rows;
    for (; !rs.IsEOF(); rs.MoveNext())
        rows << rs.GetFieldValue(0).toString() + QLatin1Char('|') + rs.GetFieldValue(1).toString()
                    + QLatin1Char('|') + rs.GetFieldValue(2).toString();
    return rows;
}

void LoadServerSchema(CADODatabase &db)
{
    for (const QString &statement : SplitSqlScript(SchemaScript(kServerSchemaResource))) {
        // Trimming first lets the test recognise the statement even when line breaks precede it.
        if (!statement.trimmed().startsWith(QLatin1String("SET NAMES"), Qt::CaseInsensitive))
            db.Execute(statement);
    }
}

QProcessEnvironment ProgramEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("AIRWARDEN_HOME"), home);
    return env;
}

void WriteOption(const QString &section, const QString &name, const QVariant &value)
{
    Profile profile(QString{});
    // Only a variant holding exactly an int is written as a number. The quint16 ports passed by
    // UseFreeFtpPort promote to int and take this branch.
    if (value.typeId() == QMetaType::Int)
        profile.WriteProfileInt(section, name, value.toInt());
    else
        profile.WriteProfileString(section, name, value.toString());
}

QString OutputFolder()
{
    const QString folder = QDir(QStringLiteral(AW_TEST_OUTPUT_DIR)).absolutePath();
    QDir().mkpath(folder);
    return folder;
}

quint16 UseFreeFtpPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The probe closes on return, which frees the
    // number for the real server.
    if (!probe.listen(QHostAddress::Any, 0))
        ADD_FAILURE() << "no free port for the FTP server";
    const quint16 port = probe.serverPort();
    WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("FtpPort"), port);
    // The frame's system-log receiver takes a free port too, so that the
    // frames of tests running side by side do not meet on port 514.
    QUdpSocket syslogProbe;
    if (syslogProbe.bind(QHostAddress::Any, 0))
        WriteOption(QStringLiteral("AdvanceSystem"), QStringLiteral("SyslogPort"), syslogProbe.localPort());
    return port;
}

// qgetenv returns an empty value both for an unset variable and for one set to empty, so
// m_hadPrevious records the difference. The name is kept as a pointer and must outlive the object,
// as a string literal does.
ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : m_name(name), m_previous(qgetenv(name)), m_hadPrevious(qEnvironmentVariableIsSet(name))
{
    // Null and empty differ here: QByteArray() removes the variable, while QByteArray("") sets it
    // to an empty value.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_hadPrevious)
        qputenv(m_name, m_previous);
    else
        qunsetenv(m_name);
}

} // namespace apptest
