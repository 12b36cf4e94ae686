#pragma once

#include <QDialog>
#include <QString>

class CMonitoringHost;
class QLineEdit;
class QListWidget;

// The watch-list dialog ("Create Watchlist" with an empty name, "Update
// Watchlist" with an existing watch list's name): the watch list's event
// names (sorted) and devices (in the order added). Ok checks and stores all
// of it in one transaction; on an error nothing is changed, the error is
// shown and the dialog stays open. A watch list made here joins the device
// tree's event branch. Every change is written to the action log ("Fault").
class CWatchListDlg : public QDialog
{
    Q_OBJECT
public:
    // The longest name the dialog takes.
    static constexpr int kMaxName = 50;

    CWatchListDlg(CMonitoringHost &host, const QString &name, QWidget *parent = nullptr);

    bool IsUpdate() const { return m_update; }
    QLineEdit *NameEdit() const { return m_nameEdit; }
    QListWidget *EventList() const { return m_events; }
    QListWidget *DeviceList() const { return m_devices; }

    void OnAddEvent();
    void OnAddDevice();
    void OnDeleteEvent();
    void OnDeleteDevice();
    void accept() override;

private:
    void AddChosen(QListWidget *list, int mode);

    CMonitoringHost &m_host;
    bool m_update;
    QString m_name;   // update mode: the watch list's name as stored
    QLineEdit *m_nameEdit;
    QListWidget *m_events;
    QListWidget *m_devices;
};
