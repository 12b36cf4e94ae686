#pragma once

#include "common/controls/settings_page.h"

#include <QDialog>

class CDhcpServerSettingsPage;
class CHexEdit;
class CListBinder;
class CNotifyListCtrl;
class CPageBinder;
class CStaticPoolEntryDlg;
class QPushButton;

// The static pool: the addresses the server binds to clients' MAC addresses,
// kept by the device in fixed rows (IP 0.0.0.0: a free row). The shown list
// holds the used rows, numbered from 1; a hidden list every row. Add fills
// the first free row, Edit rewrites a row, Del frees it: each change of a
// row is one set, and the lists are read again after it.
class CDhcpStaticPoolPage : public QWidget
{
    Q_OBJECT
public:
    explicit CDhcpStaticPoolPage(CDhcpServerSettingsPage *server);
    ~CDhcpStaticPoolPage() override;

    void Refresh();
    void EnableByServerState(int state);
    void UpdateButtons();
    bool IsBusy() const;
    CStaticPoolEntryDlg *EntryDialog() const { return m_dialog; }
    // The addresses of the shown rows.
    QStringList ShownAddresses() const;
    QPushButton *ApplyButton() const { return m_apply; }

    void OnAdd();
    void OnEdit();
    void OnDel();
    // The page's Apply: the server's switch only.
    void OnApply();

    // A row of the device's table as the hidden list holds it.
    struct Row
    {
        int index = 0;  // the device's row
        QStringList values;  // IP, MAC, mask, gateway, DNS, WINS, domain, status (labels)
    };
    QList<Row> Rows() const;
    CDhcpServerSettingsPage *Server() const { return m_server; }
    // Writes `values` (IP, MAC, mask, gateway, DNS, WINS, domain, status
    // label) into the device's row `index` in one set, then reads the lists
    // again. False when it could not be sent (the reason in the status line).
    bool WriteRow(int index, const QStringList &values);

private:
    void DisableEditButtons();
    void LoadLists();
    // A row's set or Del's delete answered: the reply's text, then the
    // lists read again after a success.
    void OnWritten(const SnmpResult &result);
    // Del's delete answered, on models that tell its reply after the lists'
    // reload has started ("Refresh..." first).
    void OnDeleted(const SnmpResult &result);

    CDhcpServerSettingsPage *m_server;
    CStaticPoolEntryDlg *m_dialog = nullptr;
    CPageBinder *m_rows = nullptr;     // every row into the hidden list
    CListBinder *m_shown = nullptr;    // the used rows into the shown list
    CPageBinder *m_write = nullptr;    // one row, one set
    CPageBinder *m_delete = nullptr;   // the MAC whose row the device frees
    CNotifyListCtrl *m_shownList = nullptr;
    CNotifyListCtrl *m_rowList = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_del = nullptr;
    QPushButton *m_apply = nullptr;
};

// The entry dialog of the static pool: one row's values, checked in their
// order before the row is written.
class CStaticPoolEntryDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CStaticPoolEntryDlg(CDhcpStaticPoolPage *page);

    // Empty fields: addresses 0.0.0.0, MAC of zeros, no domain, status OFF.
    void ClearFields();
    // Opens for the free row `index`, or for editing the row `index`
    // holding `values` (kept to compare with).
    void OpenForAdding(int index);
    void OpenForEditing(int index, const QStringList &values);
    bool IsAdding() const { return m_adding; }
    int RowIndex() const { return m_index; }
    void OnApply();

    // The fields in the row's order: IP, MAC, mask, gateway, DNS, WINS,
    // domain, status label.
    QStringList Values() const;
    void SetValues(const QStringList &values);

private:
    // The first refusal of the dialog's fields, or none.
    PageCheck Check();

    CDhcpStaticPoolPage *m_page;
    bool m_adding = true;
    int m_index = 0;
    QStringList m_former;
    // The fields in the row's order, held from when they are made.
    QList<QWidget *> m_fields;
    CHexEdit *m_mac = nullptr;
};
