#pragma once

#include <QDialog>
#include <QString>

class CADODatabase;

// What "Event Detail" shows of an event.
struct EventDetail
{
    QString name;
    QString type;
    QString total;   // the number of events of that name, over all devices
    QString first;   // the earliest and the latest DateTime of that name
    QString last;
    QString description;
    QString content; // formatted by FormatEventContent
};

// The count and the first and last occurrence of the events named `name`
// (the other texts stay empty). Throws CADOException.
EventDetail ReadEventDetail(CADODatabase &db, const QString &name);

// A trap's content ("Oid:...|Enterprise:...|Version: ...|count:n|b1@b2@...")
// as lines: the OID, the enterprise, the version and one line per binding,
// each ended by "\r\n"; an empty content gives three empty lines.
QString FormatEventContent(const QString &content);

// "Event Detail ": one event's name, kind, count, first and last occurrence,
// description and content. Closed by the caption's box or Escape.
class CEventDetailDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CEventDetailDlg(const EventDetail &detail, QWidget *parent = nullptr);
};
