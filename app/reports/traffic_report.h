#pragma once

#include "app/core/callback_gate.h"
#include "app/reports/report_view.h"
#include "plugins/shell/plugin_contract.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

class CADODatabase;
class CListCtrlEx;
class CMenuButton;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QSpinBox;

// One band of a traffic reply, as the plug-in listed it.
struct TrafficReplyRow
{
    QString band;
    QString address;
    QString upTime;
    QString frames;
    QString successRate;
    QString retryRate;
};

// Whether a rate lies outside the band between the two thresholds of the
// transmit event: above the larger or below the smaller, never on either,
// never when the two are equal. The event settings dialog keeps the
// descending value below the ascending one, so the thresholds may come
// either way round.
bool TrafficRateCrosses(int value, int desThreshold, int ascThreshold);

// The number a rate text starts with (leading blanks and a sign allowed);
// 0 when it starts with none.
int LeadingNumber(const QString &text);

// "Configure the Monitor Interval": the minutes between two monitoring
// cycles, 1 to 60; 5 each time it opens.
class CMonitorIntervalDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CMonitorIntervalDlg(QWidget *parent = nullptr);

    int Minutes() const;
    QSpinBox *MinutesBox() const { return m_minutes; }

private:
    QSpinBox *m_minutes;
};

// The traffic report ("CReportTrafficFormView"): watches the chosen access
// points at a fixed interval. Each cycle asks every device's plug-in for its
// per-band transmit counters, lists and stores each band's row in
// TransFrameTable and tests the chosen rate against the TransmitThreshold
// event; a reply with a crossing row raises the event's notice and stores
// one event row. The stored rows can be searched by whole days and exported.
class CReportTrafficFormView : public CReportView
{
    Q_OBJECT
public:
    explicit CReportTrafficFormView(CReportHost &host, QWidget *parent = nullptr);
    ~CReportTrafficFormView() override;

    void OnInitialUpdate() override;

    // The devices to watch: addresses and, at the same positions, models.
    void SetDevices(const QStringList &addresses, const QStringList &models);
    // "Change" beside "Dependency": the device picker.
    void ChooseDevices();
    // "Change" beside "Polling Interval".
    void ChangeInterval();
    void SetIntervalMinutes(int minutes);
    int IntervalMinutes() const { return m_minutes; }
    void Start();
    void End();
    bool IsMonitoring() const { return m_timer.isActive(); }
    // One cycle as the timer runs it.
    void OnCycle();
    // The stored rows from the start of the "From" day to the start of the
    // day after the "To" day, newest first.
    void Search();
    // Exports the export list: 0 text, 1 workbook, 2 PDF.
    bool Export(int choice);
    // A reply of device `agent` (status 0 and rows: listed, stored, tested).
    void OnTrafficReply(int status, const QString &agent, const QList<TrafficReplyRow> &rows);
    // Queues a reply: the queue is worked off in slices of kReplySliceMs,
    // so that the window answers input while a thousand replies come in.
    void QueueTrafficReply(int status, const QString &agent, const QList<TrafficReplyRow> &rows);
    int QueuedReplies() const { return int(m_queued.size()); }
    static constexpr int kReplySliceMs = 15;

    // The thresholds and level the last Start read.
    int DesThreshold() const { return m_desThreshold; }
    int AscThreshold() const { return m_ascThreshold; }
    int EventLevel() const { return m_eventLevel; }

    CListCtrlEx *List() const { return m_list; }
    CListCtrlEx *ExportList() const { return m_exportList; }
    QDateTimeEdit *FromEdit() const { return m_from; }
    QDateTimeEdit *ToEdit() const { return m_to; }
    QCheckBox *ThresholdCheck() const { return m_thresholdCheck; }
    QComboBox *ThresholdColumn() const { return m_column; }
    QPushButton *StartButton() const { return m_start; }
    QPushButton *EndButton() const { return m_end; }
    QPushButton *SearchButton() const { return m_search; }
    QLabel *IntervalLabel() const { return m_intervalText; }
    QLabel *DevicesLabel() const { return m_devicesText; }
    QTimer &Timer() { return m_timer; }

    static constexpr char kReportName[] = "Traffic Information";

private:
    void ReadThresholds();
    void SetIdleControls(bool idle);
    void ShowPollTimes();
    void RequestPass();
    // Lists one stored or received row: the eight fields in the export
    // list's order.
    void AddLine(const QStringList &fields);
    int MaxStations(CADODatabase &db, const QString &agent, const QString &band);
    void RaiseThresholdEvent(CADODatabase &db, const QString &agent);
    void ShowDatabaseError(const QString &text);
    void WorkOffQueue();

    static void TrafficCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);

    CCallbackGate m_gate;
    QStringList m_addresses;
    QStringList m_models;
    int m_minutes = 5;
    int m_desThreshold = 0;
    int m_ascThreshold = 0;
    int m_eventLevel = 0;
    QTimer m_timer;
    QTimer m_queueTimer;
    struct QueuedReply
    {
        int status;
        QString agent;
        QList<TrafficReplyRow> rows;
    };
    QList<QueuedReply> m_queued;
    QStringList m_headings;

    CListCtrlEx *m_list;
    CListCtrlEx *m_exportList;
    QDateTimeEdit *m_from;
    QDateTimeEdit *m_to;
    QPushButton *m_search;
    CMenuButton *m_export;
    QLabel *m_intervalText;
    QPushButton *m_changeInterval;
    QLabel *m_devicesText;
    QPushButton *m_changeDevices;
    QLabel *m_nextPoll;
    QLabel *m_lastPoll;
    QCheckBox *m_thresholdCheck;
    QComboBox *m_column;
    QPushButton *m_start;
    QPushButton *m_end;
};
