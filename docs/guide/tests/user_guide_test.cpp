// The user guide's pages as a browser gets them: Markdown turned into HTML,
// the contents on every page, links and references between pages made links
// to their HTML files, pictures left where the pages name them.
#include "docs/guide/user_guide.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

void EnsureGuideApp()
{
    static std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "user_guide_tests";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
}

bool WriteText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class UserGuideTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGuideApp();
        ASSERT_TRUE(WriteText(Source("README.md"), "# Airwarden\n\nStart here; the FTP server: `docs/ftp.md`.\n"
                                                   "Not a page: `docs/missing.md`.\n"));
        ASSERT_TRUE(WriteText(Source("ftp.md"), "# The `ftp` server\n\n| port | use |\n|---|---|\n| 21 | firmware |\n\n"
                                                "See `zemp.md` and <b>not markup</b> & more.\n"));
        ASSERT_TRUE(WriteText(Source("zemp.md"), "Discovery without a heading.\n\n```\ncode `ftp.md` stays\n```\n"));
    }
    QString Source(const char *name) const { return sources.filePath(QLatin1String(name)); }
    QString Out(const char *name) const { return QDir(output.filePath(QStringLiteral("help"))).filePath(QLatin1String(name)); }
    bool Make(QString *error)
    {
        return UserGuide::Write(Source("README.md"), {Source("ftp.md"), Source("zemp.md")},
                                output.filePath(QStringLiteral("help")), error);
    }

    QTemporaryDir sources;
    QTemporaryDir output;
};

TEST_F(UserGuideTest, EveryPageBecomesHtmlWithTheContentsAndLinksBetweenPages)
{
    QString error;
    ASSERT_TRUE(Make(&error)) << error.toStdString();
    const QString index = ReadText(Out("index.html"));
    const QString ftp = ReadText(Out("ftp.html"));
    const QString zemp = ReadText(Out("zemp.html"));
    ASSERT_FALSE(index.isEmpty());
    ASSERT_FALSE(ftp.isEmpty());
    ASSERT_FALSE(zemp.isEmpty());

    // Titles from the first heading, else the file's name.
    EXPECT_TRUE(index.contains(QStringLiteral("<title>Airwarden</title>")));
    EXPECT_TRUE(ftp.contains(QStringLiteral("<title>The ftp server</title>")));
    EXPECT_TRUE(zemp.contains(QStringLiteral("<title>zemp</title>")));
    // Every page opens with the contents (the front page and each page), in
    // the reader's own font.
    for (const QString &page : {index, ftp, zemp}) {
        EXPECT_TRUE(page.contains(QStringLiteral("<body>\n<div class=\"contents\">"))) << page.toStdString();
        EXPECT_EQ(page.count(QStringLiteral("href=\"zemp.html\"")) + page.count(QStringLiteral("<b>zemp</b>")), 1 + (page == ftp));
    }
    EXPECT_TRUE(ftp.contains(QStringLiteral("<a href=\"index.html\">Airwarden</a>")));
    // A page named in inline code is a link; a name that is no page, and
    // code blocks, stay as written.
    EXPECT_TRUE(index.contains(QStringLiteral("href=\"ftp.html\"")));
    EXPECT_TRUE(index.contains(QStringLiteral("docs/ftp.md")));
    EXPECT_FALSE(index.contains(QStringLiteral("missing.html")));
    EXPECT_TRUE(index.contains(QStringLiteral("docs/missing.md")));
    EXPECT_TRUE(zemp.contains(QStringLiteral("code `ftp.md` stays")));
    // Tables are tables; markup in the text is shown, not obeyed.
    EXPECT_TRUE(ftp.contains(QStringLiteral("<table")));
    EXPECT_TRUE(ftp.contains(QStringLiteral("firmware")));
    EXPECT_TRUE(ftp.contains(QStringLiteral("&lt;b&gt;not markup&lt;/b&gt; &amp; more")));
}

TEST_F(UserGuideTest, LinksToPagesLeadToTheirHtmlFilesAndPicturesStayBesideThem)
{
    ASSERT_TRUE(WriteText(Source("README.md"),
                          "# Guide\n\nSee [the server](ftp.md), [discovery](zemp.md#top) and [old](gone.md).\n\n"
                          "![The main window](images/main-window.png)\n\n"
                          "```\n[kept](ftp.md)\n```\n"));
    QString error;
    ASSERT_TRUE(Make(&error)) << error.toStdString();
    const QString index = ReadText(Out("index.html"));
    EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"ftp.html\">"))) << index.toStdString();
    EXPECT_TRUE(index.contains(QStringLiteral("the server</span></a>")));
    EXPECT_TRUE(index.contains(QStringLiteral("<a href=\"zemp.html#top\">")));
    // A link to no page of the guide stays as written (and shows up broken).
    EXPECT_TRUE(index.contains(QStringLiteral("href=\"gone.md\"")));
    EXPECT_FALSE(index.contains(QStringLiteral("gone.html")));
    EXPECT_TRUE(index.contains(QStringLiteral("<img src=\"images/main-window.png\" alt=\"The main window\"")));
    EXPECT_TRUE(index.contains(QStringLiteral("[kept](ftp.md)")));
    // Pictures fit the reader's window.
    EXPECT_TRUE(index.contains(QStringLiteral("img { max-width: 100%")));
}

// A page of an earlier guide (a developer document the guide was once made
// of) is not left in the folder for the browser to find; the pictures stay.
TEST_F(UserGuideTest, PagesTheGuideNoLongerHasGoAndThePicturesStay)
{
    const QDir help(output.filePath(QStringLiteral("help")));
    ASSERT_TRUE(help.mkpath(QStringLiteral("images")));
    ASSERT_TRUE(WriteText(help.filePath(QStringLiteral("architecture.html")), "<html>old</html>"));
    ASSERT_TRUE(WriteText(help.filePath(QStringLiteral("images/main-window.png")), "png"));
    ASSERT_TRUE(WriteText(help.filePath(QStringLiteral("notes.txt")), "kept"));
    QString error;
    ASSERT_TRUE(Make(&error)) << error.toStdString();
    EXPECT_EQ(help.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name),
              (QStringList{"ftp.html", "index.html", "zemp.html"}));
    EXPECT_TRUE(QFile::exists(help.filePath(QStringLiteral("images/main-window.png"))));
    EXPECT_TRUE(QFile::exists(help.filePath(QStringLiteral("notes.txt"))));
}

TEST_F(UserGuideTest, AMissingPageOrAnUnwritableFolderIsNamed)
{
    QString error;
    EXPECT_FALSE(UserGuide::Write(Source("README.md"), {Source("nothing.md")}, output.path(), &error));
    EXPECT_TRUE(error.contains(Source("nothing.md"))) << error.toStdString();
    ASSERT_TRUE(WriteText(output.filePath(QStringLiteral("file")), "x"));
    error.clear();
    EXPECT_FALSE(UserGuide::Write(Source("README.md"), {}, output.filePath(QStringLiteral("file")), &error));
    EXPECT_TRUE(error.contains(output.filePath(QStringLiteral("file")))) << error.toStdString();
}

} // namespace
