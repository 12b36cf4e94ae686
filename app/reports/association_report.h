#pragma once

#include "app/core/callback_gate.h"
#include "app/reports/report_view.h"
#include "plugins/shell/plugin_contract.h"

#include <QList>
#include <QString>

class CListCtrlEx;
class CMenuButton;
class CReportHost;
class QComboBox;
class QDateTimeEdit;
class QPushButton;
class QTreeWidgetItem;

// One station of a client-table reply.
struct StationReply
{
    QString band;
    QString mac;
    QString authentication;
    int signal = 0;
    QString powerSave;
    QString ssid;
};

// Whether a client of band `band` is listed for the band line `filter`
// ("" for a device line: every client).
bool StationMatchesBand(const QString &filter, const QString &band);

// The station association report ("CReportAssociateForm"): the access points
// of a chosen model or group above; below, the clients one of them reports
// now (a click on its line) or the stored station history between two dates.
// The station list can be exported as text, workbook or PDF.
class CReportAssociateForm : public CReportView
{
    Q_OBJECT
public:
    explicit CReportAssociateForm(CReportHost &host, QWidget *parent = nullptr);
    ~CReportAssociateForm() override;

    void OnInitialUpdate() override;

    // The band lines of the device with this MAC address, from
    // ApBasicConfigTable; lines it had are replaced.
    void AddBandLines(const QString &mac);
    // Asks the plug-in of the access-point line `row` for its clients.
    void QueryClients(int row);
    // The station history between the two dates.
    void Search();
    // Empties the station list and the export list.
    void ClearStations();
    // Exports the export list: 0 text, 1 workbook, 2 PDF.
    bool Export(int choice);
    // Fills the station list from a client-table reply.
    void OnClientReply(int status, const QList<StationReply> &stations);

    CListCtrlEx *AccessPointList() const { return m_apList; }
    CListCtrlEx *StationList() const { return m_stationList; }
    CListCtrlEx *ExportList() const { return m_exportList; }
    QComboBox *GroupTypeBox() const { return m_choice->TypeBox(); }
    QComboBox *GroupBox() const { return m_choice->GroupBox(); }
    QDateTimeEdit *FromEdit() const { return m_from; }
    QDateTimeEdit *ToEdit() const { return m_to; }
    CMenuButton *ExportButton() const { return m_export; }

    static constexpr char kReportName[] = "StationInformation";

protected:
    void OnShownAgain() override;
    void OnNotice(quintptr type, qintptr record) override;

private:
    void RefillAccessPoints();
    void AddDeviceLines(const QString &sql, const QVariantList &params);
    // Lines of the seven fields, in the station list and the export list.
    void AddStationLines(const QList<QStringList> &lines);
    void ShowDatabaseError(const QString &text);

    static void ClientCallback(PlugResultHeader *header, int count, PlugResultItem **rows, void *user);

    CCallbackGate m_gate;
    CGroupChoice *m_choice;
    CListCtrlEx *m_apList;
    CListCtrlEx *m_stationList;
    CListCtrlEx *m_exportList;
    QDateTimeEdit *m_from;
    QDateTimeEdit *m_to;
    QPushButton *m_search;
    QPushButton *m_clear;
    CMenuButton *m_export;
    QStringList m_headings;
};
