#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The user guide the program opens from its Help menu: a front page and the
// pages beside it, each turned from Markdown into an HTML file that any
// browser shows. A page's links to another page ("[Events](events.md)") and
// its references to one in inline code ("`events.md`") become links to that
// page's HTML file; pictures ("![The main window](images/main-window.png)")
// stay where the page names them, beside the pages.
namespace UserGuide {

struct Page
{
    QString name;       // the file's base name: "ftp" gives "ftp.html"
    QString title;      // the text of its first heading, else its name
    QString markdown;
};

// A page read from a Markdown file.
Page ReadPage(const QString &path, const QString &name);

// The HTML document of `page` among `pages` (the guide's contents).
QString PageHtml(const Page &page, const QList<Page> &pages);

// Writes "index.html" of `front` and one HTML file per page of `pages`, in
// that order in every page's contents, into `folder` (made when missing),
// and removes the other HTML files there; false with *error naming the file
// that could not be read, written or removed.
bool Write(const QString &front, const QStringList &pages, const QString &folder, QString *error);

} // namespace UserGuide
