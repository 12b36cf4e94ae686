/*
 * Turns a front page and a list of Markdown files into linked HTML pages in one folder. Write
 * first reads every source into a list of pages, because each page's contents and links need the
 * names and titles of all the others. PageHtml then rewrites the links in the Markdown, lets
 * QTextDocument convert it and adds the style and the contents to the result. WriteFile stores
 * each page, and old HTML files are removed last. The first failure ends the run with a message in
 * the caller's error string.
 */
#include "user_guide.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace UserGuide {

namespace {

constexpr char kFrontPage[] = "index";

// Tables and code as a browser shows them well; the rest is the document's
// own formatting.
constexpr char kGuideStyle[] =
    "<style type=\"text/css\">\n"
    "body { max-width: 60em; margin: 1em auto; padding: 0 1em; }\n"
    "table { border-collapse: collapse; margin: 0.5em 0; }\n"
    "th, td { border: 1px solid #999; padding: 2px 6px; vertical-align: top; }\n"
    "h1, h2, h3, h4 { margin-top: 1em !important; margin-bottom: 0.4em !important; }\n"
    "pre { background: #f4f4f4; padding: 0 0.5em; }\n"
    "div.contents { border-bottom: 1px solid #ccc; padding-bottom: 0.3em; }\n"
    "img { max-width: 100%; height: auto; border: 1px solid #ccc; margin: 0.3em 0; }\n"
    "</style>\n";

// Takes the first line that starts with # marks, at whatever level, and drops the backticks: "#
// The `ftp` server" gives "The ftp server". Without a match the result is empty, and ReadPage
// falls back to the page's name.
QString FirstHeading(const QString &markdown)
{
    static const QRegularExpression heading(QStringLiteral("^#+\\s+(.+?)\\s*$"),
                                            QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = heading.match(markdown);
    return match.hasMatch() ? match.captured(1).remove(u'`') : QString();
}

// A link to a page of the guide ("[Events](events.md)", with or without an
// anchor) leads to its HTML file, and inline code that names a page becomes
// a link to it; fenced code blocks stay as written.
QString LinkPages(const QString &markdown, const QList<Page> &pages)
{
    // The code span must hold nothing but the file name: `ftp.md` and `docs/ftp.md` both capture
    // "ftp", while a name in another folder does not match.
    static const QRegularExpression reference(QStringLiteral("`(?:docs/)?([A-Za-z0-9_-]+)\\.md`"));
    static const QRegularExpression link(QStringLiteral("\\]\\(([A-Za-z0-9_-]+)\\.md(#[^)\\s]*)?\\)"));
    static const QRegularExpression fence(QStringLiteral("^\\s*(```|~~~)"));
    const auto isPage = [&](const QString &name) {
        return std::any_of(pages.cbegin(), pages.cend(), [&](const Page &p) { return p.name == name; });
    };
    // Copies the text between matches unchanged and puts the replacement in place of each match.
    // Matching runs over the original line, so inserted text is not searched again in the same
    // pass.
    const auto replaceEach = [](const QString &line, const QRegularExpression &pattern,
                                const std::function<QString(const QRegularExpressionMatch &)> &replacement) {
        QString replaced;
        qsizetype done = 0;
        for (auto it = pattern.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            replaced += line.mid(done, match.capturedStart() - done) + replacement(match);
            done = match.capturedEnd();
        }
        return replaced + line.mid(done);
    };
    QStringList lines = markdown.split(u'\n');
    bool inFence = false;
    for (QString &line : lines) {
        // Each fence line flips the state and is itself kept as written. A fence that is never
        // closed leaves the rest of the page unchanged.
        if (fence.match(line).hasMatch()) {
            inFence = !inFence;
            continue;
        }
        if (inFence)
            continue;
        // "](zemp.md#top)" becomes "](zemp.html#top)". When the name is no page, the whole match
        // goes back as it was.
        line = replaceEach(line, link, [&](const QRegularExpressionMatch &match) {
            return isPage(match.captured(1))
                       ? QStringLiteral("](%1.html%2)").arg(match.captured(1), match.captured(2))
                       : match.captured(0);
        });
        // The code span, backticks included, becomes the link's text: `docs/ftp.md` turns into
        // [`docs/ftp.md`](ftp.html).
        line = replaceEach(line, reference, [&](const QRegularExpressionMatch &match) {
            return isPage(match.captured(1)) && match.captured(1) != QLatin1String(kFrontPage)
                       ? QStringLiteral("[%1](%2.html)").arg(match.captured(0), match.captured(1))
                       : match.captured(0);
        });
    }
    return lines.join(u'\n');
}

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The guide's contents, on every page: the front page, then each page.
QString Navigation(const Page &current, const QList<Page> &pages)
{
    // Items keep the order of the page list. The current page, recognised by its name, is bold
    // text instead of a link to itself.
    QStringList items;
    for (const Page &page : pages) {
        items << (page.name == current.name
                      ? QStringLiteral("<b>%1</b>").arg(Escaped(page.title))
                      : QStringLiteral("<a href=\"%1.html\">%2</a>").arg(page.name, Escaped(page.title)));
    }
    return QStringLiteral("<div class=\"contents\">%1</div>\n").arg(items.join(QStringLiteral(" | ")));
}

bool WriteFile(const QString &path, const QString &text, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
    // leaves an earlier page of that name intact.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
}

} // namespace

// A file that cannot be opened gives an empty page titled with its name, not an error. Write
// checks that the path is a file before it calls this.
Page ReadPage(const QString &path, const QString &name)
{
    Page page;
    page.name = name;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        page.markdown = QString::fromUtf8(file.readAll());
    page.title = FirstHeading(page.markdown);
    if (page.title.isEmpty())
        page.title = name;
    return page;
}

QString PageHtml(const Page &page, const QList<Page> &pages)
{
    QTextDocument document;
    // Angle brackets in the pages are text ("plugins/<model>/"), never markup.
    document.setMarkdown(LinkPages(page.markdown, pages),
                         QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub
                                                         | QTextDocument::MarkdownNoHTML));
    document.setMetaInformation(QTextDocument::DocumentTitle, page.title);
    QString html = document.toHtml();
    // Placed at the end of the head, these rules follow the document's own style block and win
    // over its rules of equal weight.
    const qsizetype head = html.indexOf(QLatin1String("</head>"));
    if (head >= 0)
        html.insert(head, QLatin1String(kGuideStyle));
    // The reader's own font, not the one of the machine that built the guide.
    static const QRegularExpression body(QStringLiteral("<body[^>]*>"));
    // Replacing the whole body tag drops the font settings it carries and puts the contents ahead
    // of the page's text.
    const QRegularExpressionMatch match = body.match(html);
    if (match.hasMatch())
        html.replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral("<body>\n") + Navigation(page, pages));
    return html;
}

// The error pointer is written through on failure, so it must not be null. Pages already written
// stay when a later one fails.
bool Write(const QString &front, const QStringList &others, const QString &folder, QString *error)
{
    QList<Page> pages;
    for (const QString &path : QStringList{front} + others) {
        if (!QFileInfo(path).isFile()) {
            *error = QStringLiteral("%1: no such file").arg(path);
            return false;
        }
        // README.md given as the front becomes "index", events.md becomes "events". Base names
        // have to differ, since each one names an output file.
        pages << ReadPage(path, path == front ? QLatin1String(kFrontPage) : QFileInfo(path).completeBaseName());
    }
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("%1: the folder cannot be made").arg(folder);
        return false;
    }
    QStringList written;
    for (const Page &page : std::as_const(pages)) {
        written << page.name + QStringLiteral(".html");
        if (!WriteFile(QDir(folder).filePath(written.last()), PageHtml(page, pages), error))
            return false;
    }
    // A page an earlier build wrote that the guide no longer has would be
    // shipped and found by the reader's browser: it goes.
    const QDir dir(folder);
    // Reached only once every page is written, so a failed run removes nothing. Only HTML files
    // directly in the folder are looked at; the images folder and other files stay.
    for (const QString &name : dir.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        if (!written.contains(name) && !QFile::remove(dir.filePath(name))) {
            *error = QStringLiteral("%1: an old page cannot be removed").arg(dir.filePath(name));
            return false;
        }
    }
    return true;
}

} // namespace UserGuide
