#pragma once

#include "app/core/callback_gate.h"
#include "app/reports/report_view.h"
#include "app/widgets/list_ctrl_ex.h"
#include "app/widgets/scroll_dialog.h"
#include "plugins/shell/plugin_contract.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class CADODatabase;
class QPushButton;
class QTabWidget;

// One access point a survey found, as listed: radio type, channel, BSSID,
// security, band, SSID, signal strength with " %" appended.
struct RogueApRow
{
    QString type;
    QString channel;
    QString bssid;
    QString security;
    QString band;
    QString ssid;
    QString rssi;

    QStringList Texts() const { return {type, channel, bssid, security, band, ssid, rssi}; }
    static RogueApRow FromTexts(const QStringList &texts);
    // An access point is its BSSID on its band.
    bool SameAccessPoint(const RogueApRow &other) const { return bssid == other.bssid && band == other.band; }
};

// The classes of rogueaptable's rgGroup.
enum RogueApClass { kRogueApClass = 0, kValidApClass = 1, kNeighbourApClass = 2 };

// A list of the rogue report. The new access points' list hands its selected
// rows to a drag under a MIME type of the program's own; a class list takes
// such a drop from that list only and signals the rows.
class CRogueApList : public CListCtrlEx
{
    Q_OBJECT
public:
    static constexpr char kMimeType[] = "application/x-airwarden-rogue-ap";

    // `source`: the new access points' list (drags, takes no drops).
    CRogueApList(bool source, QWidget *parent = nullptr);

    QList<RogueApRow> Rows() const;
    // The row of this access point; -1 when not listed.
    int Find(const RogueApRow &row) const;
    void AddApRow(const RogueApRow &row);

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    static QList<RogueApRow> RowsOf(const QMimeData *data);

signals:
    void RowsDropped(const QList<RogueApRow> &rows);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool Accepts(const QDropEvent *event) const;

    bool m_source;
};

// The rogue access point detection form ("CRogueApDetectDlg") on the
// scrolling base: the new access points above, the three classes below.
// "&Detect" asks every device's plug-in for a rogue survey (PlugCmdAPI
// command 0) and merges the replies by BSSID and band, keeping the strongest
// reading. New access points dragged into a class list, and rows deleted
// from one, are written to rogueaptable at once, each change in one
// transaction; rows of other rgGroup values are left alone.
class CRogueApDetectDlg : public CScrollDialog
{
    Q_OBJECT
public:
    // How long a detection waits for replies before "&Detect" is enabled again.
    static constexpr int kReplyTimeoutMs = 30000;

    explicit CRogueApDetectDlg(CReportHost &host, QWidget *parent = nullptr);
    ~CRogueApDetectDlg() override;

    // Reads the classes from rogueaptable; false after a database error
    // (shown; the lists stay empty).
    bool LoadClasses();
    void Detect();
    // A survey reply (status 0 and rows: merged).
    void OnSurveyReply(int status, const QString &statusText, const QString &agent,
                       const QList<RogueApRow> &rows);
    // Moves new access points into a class list and stores them there; an
    // access point already classified stays and 62627 is shown, once.
    void Classify(RogueApClass target, const QList<RogueApRow> &rows);
    // Deletes the selected rows of the class list shown.
    void DeleteSelected();

    void SetReplyTimeout(int ms) { m_timeout.setInterval(ms); }
    int PendingReplies() const { return int(m_pending.size()); }

    CRogueApList *NewList() const { return m_lists[0]; }
    CRogueApList *ClassList(RogueApClass c) const { return m_lists[1 + c]; }
    QTabWidget *ClassTabs() const { return m_classTabs; }
    QPushButton *DetectButton() const { return m_detect; }
    QPushButton *DeleteButton() const { return m_delete; }

private:
    bool IsClassified(const RogueApRow &row) const;
    // Runs the statements in one transaction; false (shown, rolled back)
    // after a database error.
    bool Write(const std::function<void(CADODatabase &)> &statements);
    void DetectionEnded();
    static void SurveyCallback(int command, PlugResultHeader *header, int count, PlugResultItem **rows, void *user);

    CReportHost &m_host;
    CCallbackGate m_gate;
    CRogueApList *m_lists[4];
    QTabWidget *m_newTabs;
    QTabWidget *m_classTabs;
    QPushButton *m_detect;
    QPushButton *m_delete;
    QSet<QString> m_pending;
    QTimer m_timeout;
};

// The rogue AP report ("CReportRogueAPView"): the detection form over the
// whole view; the classes are read when the view is first shown.
class CReportRogueAPView : public CReportView
{
    Q_OBJECT
public:
    explicit CReportRogueAPView(CReportHost &host, QWidget *parent = nullptr);

    void OnInitialUpdate() override;
    CRogueApDetectDlg *Form() const { return m_form; }

private:
    CRogueApDetectDlg *m_form;
};
