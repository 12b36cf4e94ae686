#pragma once

#include "app/models/event_list_model.h"

#include <QDate>
#include <QDialog>

class CNotifyIPAddressCtrl;
class QComboBox;
class QDateEdit;

// "Event Search": the kind, level, days and device of an event search. The
// search runs from the start day's first moment to the end day's last; a
// node address left at "0.0.0.0" means any device.
class CEventSearchDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CEventSearchDlg(QWidget *parent = nullptr);

    // 0 all, 1 to 4 the kinds 0 to 3.
    int KindIndex() const;
    // 0 all, 1 to 4 the levels 0 to 3.
    int LevelIndex() const;
    QDate StartDate() const;
    QDate EndDate() const;
    QString NodeAddress() const;
    // The list's filter for the choices.
    EventFilter Filter() const;

    void accept() override;

private:
    QComboBox *m_kind;
    QComboBox *m_level;
    QDateEdit *m_start;
    QDateEdit *m_end;
    CNotifyIPAddressCtrl *m_node;
};

// The address that stands for any device.
inline constexpr char kAnyNodeAddress[] = "0.0.0.0";
