/*
 * Gathers and shows the details of one event name. ReadEventDetail() fills in the name, total and
 * first and last times from the database; type, description and content are left for the caller.
 * FormatEventContent() turns a packed content string into lines ending in CR LF, the form the
 * dialog expects in its detail. The dialog displays what it is given and does no reading or
 * formatting of the packed string itself.
 */
#include "app/monitoring/event_detail_dlg.h"

#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Takes the text up to `separator` (all of it when there is none) off the
// front of `rest`.
QString TakeField(QString &rest, QChar separator)
{
    // The separator is dropped from both parts. Once `rest` is used up, further calls return empty
    // fields.
    const qsizetype end = rest.indexOf(separator);
    const QString field = end < 0 ? rest : rest.left(end);
    rest = end < 0 ? QString() : rest.mid(end + 1);
    return field;
}


} // namespace

EventDetail ReadEventDetail(CADODatabase &db, const QString &name)
{
    CADORecordset rs(&db);
    // An aggregate without GROUP BY returns one row even when no event matches, so the fields are
    // read without an end-of-data check.
    rs.Open(QStringLiteral("SELECT COUNT(*), MIN(DateTime), MAX(DateTime) FROM EventInformationTable WHERE eventName=?"),
            {name});
    EventDetail detail;
    detail.name = name;
    detail.total = QString::number(rs.GetFieldValue(0).toInt());
    QDateTime at;
    // For a name without events MIN and MAX are null; a time that cannot be read leaves its text
    // empty.
    if (rs.GetFieldValue(1, at))
        detail.first = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (rs.GetFieldValue(2, at))
        detail.last = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return detail;
}

// Expects three fields and a count, each ended by "|", then items separated by "@".
// "a|b|c|n:2|x@y" gives the lines a, b, c, x and y; the count field itself is not shown.
QString FormatEventContent(const QString &content)
{
    static const QString kLineEnd = QStringLiteral("\r\n");
    QString rest = content;
    QString lines;
    for (int i = 0; i < 3; ++i)
        lines += TakeField(rest, QLatin1Char('|')) + kLineEnd;
    const QString countField = TakeField(rest, QLatin1Char('|'));
    // Without a colon indexOf() gives -1, so mid(0) takes the whole field. A count that is not a
    // number becomes 0 and no items follow.
    const int count = countField.mid(countField.indexOf(QLatin1Char(':')) + 1).trimmed().toInt();
    // The count decides, not the separators: items beyond it are left out, and missing ones become
    // empty lines.
    for (int i = 0; i < count; ++i)
        lines += TakeField(rest, QLatin1Char('@')) + kLineEnd;
    return lines;
}

CEventDetailDlg::CEventDetailDlg(const EventDetail &detail, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Event Detail "));
    auto *form = new QFormLayout(this);
    const auto label = [this](const QString &name, const QString &text) {
        auto *value = new QLabel(text, this);
        value->setObjectName(name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        return value;
    };
    form->addRow(QStringLiteral("Event Name:"), label(QStringLiteral("eventName"), detail.name));
    form->addRow(QStringLiteral("Event Type:"), label(QStringLiteral("eventType"), detail.type));
    form->addRow(QStringLiteral("Event Total:"), label(QStringLiteral("eventTotal"), detail.total));
    form->addRow(QStringLiteral("The First Occur Time:"), label(QStringLiteral("firstOccur"), detail.first));
    form->addRow(QStringLiteral("The Last Occur Time:"), label(QStringLiteral("lastOccur"), detail.last));
    form->addRow(QStringLiteral("Description:"), label(QStringLiteral("description"), detail.description));
    auto *content = new QPlainTextEdit(this);
    content->setObjectName(QStringLiteral("content"));
    content->setReadOnly(true);
    // One line per item: the last line end opens no further line.
    QString lines = detail.content;
    if (lines.endsWith(QLatin1String("\r\n")))
        lines.chop(2);
    content->setPlainText(lines.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    QPalette palette = content->palette();
    palette.setColor(QPalette::Text, QColor(64, 64, 64));
    // Gives the read-only box the button background, setting it apart from a field that can be
    // edited.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    content->setPalette(palette);
    form->addRow(QStringLiteral("Content:"), content);
    // Escape and the caption's box close it too; a button says so.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("closeButton"));
    // The Close button has the reject role, so pressing it arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    resize(420, 360);
}
