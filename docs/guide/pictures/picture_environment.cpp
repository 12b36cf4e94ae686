/*
 * Carries a picture maker from its command line to its exit code. RunPictureMaker checks the
 * arguments, prepares the environment, builds the application, passes an album to the given tour
 * and turns the album's failures into the result. The environment variables must be set before
 * QApplication reads them, so PictureEnvironment is made first; it is therefore also destroyed
 * last, and its temporary folder outlasts the application.
 */
#include "picture_environment.h"

#include "picture_kit.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace GuidePictures {

namespace {

// Global because Qt's message handler is a plain function pointer and cannot carry state.
bool g_verbose = false;

void QuietNotes(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (g_verbose || type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "aw_guide_pictures: %s\n", qPrintable(message));
}

// Prints what failed; the exit code: 0 when every picture was taken.
int Report(const Album &album)
{
    if (album.Failures().isEmpty()) {
        std::printf("aw_guide_pictures: %d picture(s) in %s\n", int(album.Taken().size()), qPrintable(album.Folder()));
        return 0;
    }
    std::fprintf(stderr, "aw_guide_pictures: %d of the pictures' steps failed:\n", int(album.Failures().size()));
    for (const QString &failure : album.Failures())
        std::fprintf(stderr, "  %s\n", qPrintable(failure));
    return 1;
}

} // namespace

PictureEnvironment::PictureEnvironment()
{
    g_verbose = qEnvironmentVariableIsSet("AW_GUIDE_PICTURES_VERBOSE");
    qInstallMessageHandler(QuietNotes);
    // Returns before any variable is changed; IsReady is then false and RunPictureMaker ends with
    // 1.
    if (!m_home.isValid()) {
        std::fprintf(stderr, "aw_guide_pictures: no temporary folder\n");
        return;
    }
    const QDir home(m_home.path());
    for (const char *folder : {"config", "data", "runtime"})
        home.mkpath(QLatin1String(folder));
    // A runtime folder must be open to its owner alone (mode 0700), or Qt warns about it.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath(QStringLiteral("runtime"))));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("AIRWARDEN_HOME");
    qunsetenv("ODBCINI");
}

PictureEnvironment::~PictureEnvironment()
{
    qInstallMessageHandler(nullptr);
}

int RunPictureMaker(int argc, char **argv, const char *name,
                    const std::function<void(QApplication &, const QString &programFolder, Album &)> &takePictures)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER PROGRAM_FOLDER\n", name);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString programFolder = QString::fromLocal8Bit(argv[2]);
    PictureEnvironment environment;
    if (!environment.IsReady())
        return 1;
    // A count of 1 leaves just the program's name visible. QApplication keeps a reference to this
    // variable, so it must live as long as the application.
    int programArgc = 1;
    QApplication application(programArgc, argv);
    Album album(output);
    takePictures(application, programFolder, album);
    return Report(album);
}

} // namespace GuidePictures
