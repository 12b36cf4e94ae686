#pragma once

#include "tools/probewave/engine/ap_scanner.h"
#include "tools/probewave/engine/scan_source.h"

#include <QDateTime>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class CChartPage;
class CProbewaveDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

// Probewave's form: the adapter and the run's settings, Start and Stop, the
// list of every sighting of a selected access point, and the charts. A run
// scans once at Start and at every tick of the interval, and ends by Stop or
// by itself at the tick after the 121st scan. Scans run on the event loop;
// a tick while one is still in flight starts none.
class CProbewaveView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinInterval = 6;
    static constexpr int kMaxInterval = 3600;
    static constexpr int kRunTicks = 120;
    static constexpr int kMaxLocation = 64;
    static constexpr int kMaxDescription = 128;
    enum Column { kBssid, kSsid, kChannel, kAuthentication, kRssi, kDateTime };
    enum class RunState { Idle, Scanning, Stopped };

    CProbewaveView(CProbewaveDoc *document, IScanSource *source, QWidget *parent = nullptr);
    ~CProbewaveView() override;

    // Why no run can start (no nl80211, no interface), or empty.
    QString Unavailable() const { return m_unavailable; }
    bool IsRunning() const { return m_running; }
    bool MaySave() const { return m_maySave; }
    int ScanCount() const { return m_scanCount; }
    // The tick's period; by default the interval in seconds.
    void SetTickMilliseconds(int ms) { m_tickMs = ms; }

    void Start();
    void Stop();
    // "Save As": asks for a file and writes the document there; from Start,
    // only when there are unsaved data and the user wants them saved.
    // False when the user declined or cancelled, or the write failed.
    bool SaveSurvey(bool fromCommand);
    // Ctrl+S: the document's own file when it has one, else as Save As.
    bool Save();

    QTreeWidget *List() const { return m_list; }
    CChartPage *Charts() const { return m_charts; }
    QPushButton *StartButton() const { return m_start; }
    QPushButton *StopButton() const { return m_stop; }
    QSpinBox *IntervalBox() const { return m_interval; }
    QLineEdit *LocationEdit() const { return m_location; }
    QLineEdit *DescriptionEdit() const { return m_description; }
    QLineEdit *TotalTimeEdit() const { return m_totalTime; }
    QLabel *LastScanLabel() const { return m_lastScan; }
    QLabel *NextScanLabel() const { return m_nextScan; }

signals:
    void RunStateChanged(CProbewaveView::RunState state);
    // A tick started a scan (the frame's status restarts at "Scan").
    void ScanStarted();
    // A scan's results are in the list, document and charts.
    void ScanDone();
    void StatusNote(const QString &text);
    void MaySaveChanged(bool maySave);
    // A file was written or opened: its path.
    void FileUsed(const QString &path);

private:
    void BuildForm();
    void FillAdapters();
    void Tick();
    void OnScanFinished(const BssList &entries, const QString &note);
    void ShowDocument();
    void SetListColumns(int ssidWidth);
    void LockSettings(bool locked);
    void SetMaySave(bool maySave);
    bool WriteTo(const QString &path);
    QString AskSavePath();

    CProbewaveDoc *m_document;
    IScanSource *m_source;
    CApScanner m_scanner;
    QString m_unavailable;
    QString m_adapter;   // the service name of the run's adapter
    QStringList m_selection;
    QTimer m_timer;
    QDateTime m_runStart;
    int m_runLength = 0;
    int m_scanCount = 0;
    int m_tickMs = 0;
    bool m_running = false;
    bool m_maySave = false;
    bool m_scanInFlight = false;
    QString m_lastSaveName;

    QComboBox *m_adapters = nullptr;
    QLineEdit *m_location = nullptr;
    QLineEdit *m_description = nullptr;
    QSpinBox *m_interval = nullptr;
    QLineEdit *m_totalTime = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QLabel *m_lastScan = nullptr;
    QLabel *m_nextScan = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_list = nullptr;
    CChartPage *m_charts = nullptr;
};
