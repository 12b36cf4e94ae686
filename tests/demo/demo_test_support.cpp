/*
 * Gives the demo's tests the build's program folder, a demo folder laid out from it by running the
 * real script, and a sorted file listing to compare the two.
 */
#include "tests/demo/demo_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

namespace demotest {

QString BuildProgramFolder()
{
    return QStringLiteral(AW_DIST_DIR);
}

bool LayOutProgramFolder(const QString &folder, bool trv9150, QString *error)
{
    QStringList arguments;
    if (trv9150)
        arguments << QStringLiteral("--trv9150");
    arguments << BuildProgramFolder() << folder;
    QProcess script;
    // Error output joins standard output, so a failing script's complaints reach `error` too.
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(AW_SOURCE_DIR "/scripts/demo-program-folder"), arguments);
    // False after 60 seconds and also when the script could not be started; `error` then carries
    // QProcess's own text instead of the output.
    const bool ended = script.waitForFinished(60000);
    const QString output = QString::fromLocal8Bit(script.readAll());
    if (ended && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
        return true;
    if (error)
        *error = ended ? QStringLiteral("exit %1: %2").arg(script.exitCode()).arg(output)
                       : QStringLiteral("did not end: %1").arg(script.errorString());
    return false;
}

QStringList FilesUnder(const QString &root)
{
    const QDir base(root);
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (it.hasNext())
        files << base.relativeFilePath(it.next());
    // The iterator promises no order, so sorting keeps comparisons and messages stable.
    files.sort();
    return files;
}

} // namespace demotest
