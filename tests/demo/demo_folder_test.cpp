// The demo's program folder (scripts/demo-program-folder, which scripts/demo
// runs) against the build's: every file the build's program folder holds is
// there at the same relative path (the programs and plug-ins find what they
// open beside their own files: Taskline, the companion programs, the guide,
// each model's folder beside the plug-ins with its daylight-saving table and
// pictures), with the one plug-in for the model name "TRV-9150" that the
// demo's choice names.

#include "tests/demo/demo_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Layout
{
    bool trv9150;
    const char *served;    // the plug-in of the model name "TRV-9150"
    const char *leftOut;   // the other one, which the folder must not hold
};

std::string LayoutName(const ::testing::TestParamInfo<Layout> &info)
{
    return info.param.trv9150 ? "WithTrv9150" : "ByDefault";
}

class DemoProgramFolder : public ::testing::TestWithParam<Layout>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("program"));
        ASSERT_TRUE(QFileInfo::exists(demotest::BuildProgramFolder() + QStringLiteral("/airwarden")))
            << "the build's program folder has no program";
    }

    // The files of the build's program folder missing from the demo's, or
    // there but not the build's own (the program: not the same bytes).
    QStringList Differences() const
    {
        const QDir build(demotest::BuildProgramFolder());
        const QDir demo(program);
        const QString leftOut = QStringLiteral("plugins/") + QLatin1String(GetParam().leftOut);
        QStringList differences;
        for (const QString &file : demotest::FilesUnder(build.path())) {
            if (file == leftOut)
                continue;
            const QFileInfo ours(demo.filePath(file));
            if (!ours.exists()) {
                differences << QStringLiteral("missing: ") + file;
                continue;
            }
            if (file == QLatin1String("airwarden")) {
                if (!ours.isExecutable() || Bytes(ours.filePath()) != Bytes(build.filePath(file)))
                    differences << QStringLiteral("not the build's program: ") + file;
            } else if (ours.canonicalFilePath() != QFileInfo(build.filePath(file)).canonicalFilePath()) {
                differences << QStringLiteral("another file: ") + file;
            }
        }
        return differences;
    }

    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QStringList Plugins() const
    {
        return QDir(program + QStringLiteral("/plugins")).entryList({QStringLiteral("*.plx")}, QDir::Files);
    }

    QTemporaryDir dir;
    QString program;
};

TEST_P(DemoProgramFolder, HoldsEveryFileOfTheBuildsProgramFolderBesideTheProgram)
{
    QString error;
    ASSERT_TRUE(demotest::LayOutProgramFolder(program, GetParam().trv9150, &error)) << error.toStdString();
    EXPECT_EQ(Differences(), QStringList());
    // The program is a file of the folder's own: it takes its program folder
    // from where its file lies, which a link would lead back to the build's.
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("/airwarden")).isSymLink());
    const QStringList plugins = Plugins();
    EXPECT_TRUE(plugins.contains(QLatin1String(GetParam().served))) << plugins.join(u' ').toStdString();
    EXPECT_FALSE(plugins.contains(QLatin1String(GetParam().leftOut))) << plugins.join(u' ').toStdString();
    // The model folders beside the plug-ins, whose files the SNTP pages and
    // the wait dialogs open.
    for (const char *file : {"plugins/TRV-9150/SNTPFile.RD", "plugins/TRV-6830/SNTPFile.RD",
                             "plugins/TRV-6840/SNTPFile.RD", "plugins/TRX-4873/SNTPFile.RD",
                             "plugins/TRV-6830/res/download.gif", "plugins/TRX-4873/res/download.gif"})
        EXPECT_TRUE(QFile(QDir(program).filePath(QLatin1String(file))).open(QIODevice::ReadOnly)) << file;
}

// Laid out again over an earlier lay-out (the other choice, a build that
// lost an entry): only the plug-in of this choice serves "TRV-9150", and no
// link is left that leads nowhere.
TEST_P(DemoProgramFolder, ALayOutOverAnEarlierOneKeepsOnlyItsOwnPlugIns)
{
    QString error;
    ASSERT_TRUE(demotest::LayOutProgramFolder(program, !GetParam().trv9150, &error)) << error.toStdString();
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.plx")), program + QStringLiteral("/plugins/gone.plx")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), program + QStringLiteral("/gone")));
    ASSERT_TRUE(demotest::LayOutProgramFolder(program, GetParam().trv9150, &error)) << error.toStdString();
    EXPECT_EQ(Differences(), QStringList());
    const QStringList plugins = Plugins();
    EXPECT_TRUE(plugins.contains(QLatin1String(GetParam().served))) << plugins.join(u' ').toStdString();
    EXPECT_FALSE(plugins.contains(QLatin1String(GetParam().leftOut))) << plugins.join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("/plugins/gone.plx")).isSymLink());
    EXPECT_FALSE(QFileInfo(program + QStringLiteral("/gone")).isSymLink());
}

INSTANTIATE_TEST_SUITE_P(Choices, DemoProgramFolder,
                         ::testing::Values(Layout{false, "trv4610.plx", "trv9150.plx"},
                                           Layout{true, "trv9150.plx", "trv4610.plx"}),
                         LayoutName);

} // namespace
