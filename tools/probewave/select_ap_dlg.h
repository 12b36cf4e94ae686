#pragma once

#include "tools/probewave/engine/ap_scanner.h"

#include <QDialog>
#include <QStringList>

class IScanSource;
class QPushButton;
class QTreeWidget;

// Lists the access points one adapter hears (those with an SSID) and lets
// the user pick up to eight for a run; their keys go to the selection list.
class CSelectApDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxSelected = 8;
    enum Column { kBssid, kSsid, kChannel, kAuthentication, kRssi, kBand };

    CSelectApDlg(IScanSource *source, const QString &serviceName, QStringList *selection, QWidget *parent = nullptr);
    ~CSelectApDlg() override;

    QTreeWidget *List() const { return m_list; }
    // Scans again and lists what the scan finds (also done when shown).
    void Refresh();
    // Takes the selected rows, or says why not and stays open.
    void Select();

signals:
    void Filled();

private:
    void Fill(const BssList &entries);
    void OpenWideEnoughForEveryColumn();

    IScanSource *m_source;
    QString m_serviceName;
    QStringList *m_selection;
    CApScanner m_scanner;
    QTreeWidget *m_list;
    QPushButton *m_refresh;
};
