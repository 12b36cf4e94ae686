#pragma once

#include <QDialog>
#include <QStringList>

class CADODatabase;
class QListWidget;

// Adds `entry` to the end of `list` unless the list holds it already, the
// whole entry compared without regard to case. True when added.
bool AddUniqueEntry(QListWidget *list, const QString &entry);

// "Select Event": picks event names (EventTable) or device addresses
// (DeviceTable) for a watch list. The chosen entries are the result.
class CSelectEventDlg : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Event, Device };

    CSelectEventDlg(CADODatabase *db, Mode mode, QWidget *parent = nullptr);

    QStringList Result() const { return m_result; }
    QListWidget *Offered() const { return m_offered; }
    QListWidget *Chosen() const { return m_chosen; }

    void OnSelect();
    void OnUnselect();
    void accept() override;

private:
    void ReadOffered(CADODatabase *db, Mode mode);

    QListWidget *m_offered;
    QListWidget *m_chosen;
    QStringList m_result;
};
