// The user guide as the build ships it in dist/help: every page of the
// guide's folder is there, every picture a page shows is a picture of a
// window, every link between pages leads somewhere, and no page speaks of
// the program's insides (its developer documents, classes, tests or
// benchmarks).
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>


namespace {

// The application lives until the process ends: destroyed among the
// static objects at exit, after the picture readers it loaded, it would
// crash the test program.
void EnsureContentApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "guide_content_tests";
        static char *argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
}

QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const QDir &HelpFolder()
{
    static const QDir folder(QStringLiteral(AW_GUIDE_HELP_DIR));
    return folder;
}

// The Markdown pages of the guide's source folder.
QFileInfoList SourcePages()
{
    return QDir(QStringLiteral(AW_GUIDE_PAGES_DIR)).entryInfoList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
}

// The HTML pages the build wrote.
QStringList HelpPages()
{
    return HelpFolder().entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// The values of one attribute of one element in an HTML page.
QStringList Attributes(const QString &html, const QString &element, const QString &attribute)
{
    const QRegularExpression pattern(QStringLiteral("<%1\\b[^>]*\\b%2=\"([^\"]*)\"").arg(element, attribute));
    QStringList values;
    for (auto it = pattern.globalMatch(html); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

class GuideContentTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureContentApp(); }
};

TEST_F(GuideContentTest, EveryPageOfTheGuideIsInTheHelpFolderAndNothingElseIs)
{
    const QFileInfoList sources = SourcePages();
    ASSERT_GE(sources.size(), 10) << "the guide's pages are missing from " AW_GUIDE_PAGES_DIR;
    QStringList expected;
    for (const QFileInfo &source : sources) {
        expected << source.completeBaseName() + QStringLiteral(".html");
        const QString html = ReadAll(HelpFolder().filePath(expected.last()));
        EXPECT_TRUE(html.contains(QLatin1String("<body>"))) << expected.last().toStdString() << " is not made";
    }
    expected.sort();
    // No page of the developers' documents (nor any other stale page).
    EXPECT_EQ(HelpPages(), expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("index.html")));
}

TEST_F(GuideContentTest, EveryPictureAPageShowsIsAPictureOfAWindow)
{
    QSet<QString> shown;
    for (const QString &page : HelpPages()) {
        for (const QString &source : Attributes(ReadAll(HelpFolder().filePath(page)), QStringLiteral("img"),
                                                QStringLiteral("src"))) {
            SCOPED_TRACE(page.toStdString() + ": " + source.toStdString());
            EXPECT_FALSE(source.contains(u':') || source.startsWith(u'/')) << "a picture from outside the guide";
            EXPECT_TRUE(source.startsWith(QLatin1String("images/")) && source.endsWith(QLatin1String(".png")));
            const QString path = HelpFolder().filePath(source);
            ASSERT_TRUE(QFileInfo(path).isFile()) << "missing";
            EXPECT_GT(QFileInfo(path).size(), 2000) << "too small to be a window";
            QImageReader reader(path);
            EXPECT_EQ(reader.format(), QByteArray("png"));
            const QImage picture = reader.read();
            ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
            EXPECT_GE(picture.width(), 200);
            EXPECT_GE(picture.height(), 100);
            EXPECT_LE(picture.width(), 2000);
            EXPECT_LE(picture.height(), 1600);
            // A window that was never painted is one colour (or a few);
            // a drawn one has text, frames and pictures.
            QSet<QRgb> colours;
            for (int y = 0; y < picture.height() && colours.size() < 64; y += 3) {
                for (int x = 0; x < picture.width() && colours.size() < 64; x += 3)
                    colours.insert(picture.pixel(x, y));
            }
            EXPECT_GE(colours.size(), 16) << "a blank window";
            shown.insert(source);
        }
    }
    // The windows the issue names, at least.
    for (const char *picture : {"main-window", "login", "device-view", "device-window", "device-settings", "events",
                                "report-association", "topology", "templates", "probewave", "mapwright",
                                "tablehand"})
        EXPECT_TRUE(shown.contains(QStringLiteral("images/%1.png").arg(QLatin1String(picture)))) << picture;
}

TEST_F(GuideContentTest, EveryLinkBetweenPagesLeadsToAPage)
{
    int links = 0;
    for (const QString &page : HelpPages()) {
        for (const QString &target : Attributes(ReadAll(HelpFolder().filePath(page)), QStringLiteral("a"),
                                                QStringLiteral("href"))) {
            SCOPED_TRACE(page.toStdString() + " -> " + target.toStdString());
            if (target.startsWith(QLatin1String("https://")) || target.startsWith(QLatin1String("mailto:")))
                continue;
            EXPECT_FALSE(target.contains(QLatin1String(".md"))) << "a link to a page's source";
            const QString file = target.section(u'#', 0, 0);
            ASSERT_FALSE(file.isEmpty());
            EXPECT_TRUE(file.endsWith(QLatin1String(".html")));
            EXPECT_TRUE(QFileInfo(HelpFolder().filePath(file)).isFile()) << "leads nowhere";
            const QString anchor = target.section(u'#', 1);
            if (!anchor.isEmpty()) {
                const QString html = ReadAll(HelpFolder().filePath(file));
                EXPECT_TRUE(html.contains(QStringLiteral("name=\"%1\"").arg(anchor))
                            || html.contains(QStringLiteral("id=\"%1\"").arg(anchor)))
                    << "no such place on the page";
            }
            ++links;
        }
    }
    // Every page carries the contents, so links there are.
    EXPECT_GE(links, HelpPages().size() * (HelpPages().size() - 1));
}

TEST_F(GuideContentTest, NoPageSpeaksOfTheProgramsInsides)
{
    // The developers' documents by name (a name the guide has a page of
    // its own for is that page's).
    QStringList guidePages;
    for (const QFileInfo &source : SourcePages())
        guidePages << source.fileName();
    QStringList banned;
    for (const QString &name :
         QDir(awtest::SourcePath(QStringLiteral("docs"))).entryList({QStringLiteral("*.md")}, QDir::Files)) {
        if (!guidePages.contains(name))
            banned << name;
    }
    ASSERT_TRUE(banned.contains(QStringLiteral("architecture.md")));
    banned << QStringLiteral("docs/") << QStringLiteral(".cpp") << QStringLiteral(".h`") << QStringLiteral("gtest")
           << QStringLiteral("ctest") << QStringLiteral("test-output") << QStringLiteral("tests-bin")
           << QStringLiteral("bench") << QStringLiteral("CMake") << QStringLiteral("QTRY") << QStringLiteral("PumpUntil")
           << QStringLiteral("plug-in contract") << QStringLiteral("WM_") << QStringLiteral("ModalSeam");
    // Class names of the program's and of Qt's form.
    const QRegularExpression className(QStringLiteral("\\b(C[A-Z][a-z]+[A-Z][A-Za-z]*|Q[A-Z][a-z]+[A-Za-z]*)\\b"));
    const QRegularExpression testName(QStringLiteral("\\b[A-Za-z]+_tests?\\b|\\bTEST(_F)?\\b"));
    for (const QFileInfo &source : SourcePages()) {
        const QString text = ReadAll(source.filePath());
        ASSERT_FALSE(text.isEmpty()) << source.fileName().toStdString();
        for (const QString &word : std::as_const(banned))
            EXPECT_FALSE(text.contains(word, Qt::CaseInsensitive))
                << source.fileName().toStdString() << " names " << word.toStdString();
        const QRegularExpressionMatch cls = className.match(text);
        EXPECT_FALSE(cls.hasMatch()) << source.fileName().toStdString() << " names " << cls.captured(0).toStdString();
        const QRegularExpressionMatch test = testName.match(text);
        EXPECT_FALSE(test.hasMatch()) << source.fileName().toStdString() << " names " << test.captured(0).toStdString();
    }
}

} // namespace
