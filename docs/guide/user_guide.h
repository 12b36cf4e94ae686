#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The user guide the program opens from its Help menu: the README as the
// front page and the pages of docs/ beside it, each turned from Markdown into
// an HTML file that any browser shows. A page's references to another page
// ("`docs/ftp.md`", "`ftp.md`") become links to that page's HTML file.
namespace UserGuide {

struct Page
{
    QString name;       // the file's base name: "ftp" gives "ftp.html"
    QString title;      // the text of its first heading, else its name
    QString markdown;
};

// A page read from a Markdown file; the README becomes "index".
Page ReadPage(const QString &path, const QString &name);

// The HTML document of `page` among `pages` (the guide's contents).
QString PageHtml(const Page &page, const QList<Page> &pages);

// Writes "index.html" of `readme` and one HTML file per page of `docs`
// into `folder` (made when missing); false with *error naming the file that
// could not be read or written.
bool Write(const QString &readme, const QStringList &docs, const QString &folder, QString *error);

} // namespace UserGuide
