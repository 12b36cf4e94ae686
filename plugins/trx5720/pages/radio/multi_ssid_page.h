#pragma once

#include "plugins/trx5720/pages/trx_page.h"

#include <QPointer>
#include <QString>

class CNotifyComboBox;
class CNotifyListCtrl;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Trx5720 {

// The "Multi-SSID" page of the TRX-5720: the radio's Multi-SSID switch and
// its eight SSIDs (the primary one, shown read-only, and Multi-SSID 1 to 7),
// each with its SSID text, visibility, WMM and security: none, WEP with
// shared keys, a WPA pass phrase, or WPA with RADIUS and accounting servers
// of its own. The device's table is walked into a hidden list ("mssidTable",
// row i the SSID of index selector item i); the visible list ("ssids")
// shows the enabled SSIDs.
//
// The device keeps security as an authentication kind and an encryption
// switch; the page shows it as a security choice and a WPA mode (both ways
// through SecurityToAuthentication and SecurityOfAuthentication).
//
// Apply (and Add, while "Enable Multi-SSID" is checked) checks the selected
// SSID first, then writes the Multi-SSID state ("Save OK!" once the device
// took it), then the SSID's row (a WEP key in two writes: key type,
// encryption and key index first), then reads the table again, which ends
// the wait. The device is not asked to apply: it takes these objects as
// they come. "Del" switches the selected SSID off.
class CMultiSsidPage : public CTrxPage
{
    Q_OBJECT
public:
    explicit CMultiSsidPage(QWidget *parent = nullptr);
    ~CMultiSsidPage() override;

    // The wait the page's writes run under (the window's apply step; its
    // End is always told "not written": no device apply follows).
    void SetWaitStep(CApplyStep *step) { m_wait = step; }

    // The radio's Multi-SSID state as last read: 1 enabled, else 0.
    int MssidState() const { return m_mssidState; }
    // Reads the state and the table for the wireless page's refresh: the
    // state's reply leaves the page as it shows, the table's reply is the
    // wireless page's (it changes nothing here).
    void LoadForWireless();

    // The authentication kind (its position in the device's list, the
    // device's value less one) of a security choice and WPA mode.
    static int SecurityToAuthentication(const QString &security, const QString &wpaMode);
    // The security choice and WPA mode that show an authentication label
    // (with encryption on; off shows "None"); `wpaModes` are those offered.
    struct SecurityView
    {
        QString security;
        QString wpaMode;
    };
    static SecurityView SecurityOfAuthentication(const QString &authentication, bool encrypted,
                                                 const QStringList &wpaModes);

    PageCheck Check() override;

protected:
    void MarkEntries(Request request) override;
    bool WriteOwn() override;
    QList<PageStep> OrderedWrites() override;
    void OnApplied(const SnmpResult &result) override;

private:
    struct Fields;
    enum class Layout { Wep, PassPhrase, Radius };

    void BuildList();
    void Connect();
    void OnStateLoaded(const SnmpResult &result);
    void OnTableLoaded(const SnmpResult &result);
    void ShowState();
    void OnEnableMultiSsid();
    void OnSelchangeIndex();
    void OnSelchangeSecurity();
    void FillSecurityChoices();
    void UpdateEnabling();
    void UpdateAccountingEnabling();
    void KeySizeFromKey();
    void UpdateKeyLimits();
    void BuildSsidList();
    void CheckApModeWarning();
    void OnClickList(int row);
    void OnDelete();
    void OnSave(bool add);
    void SetHolders();
    void WarnKeyInUse();
    bool UsesKey() const;
    bool Usable(const QWidget *field) const;
    void ShowRow(QWidget *field, bool shown);
    PageCheck CheckSsidRow();
    PageCheck ValidateAndMark();
    void MarkTable(int access);
    void Mark(int entry, int access = AccessReadWrite);
    void StopWait();
    int SelectedIndex() const;
    QString Cell(int row, int entry) const;

    std::unique_ptr<Fields> m_f;
    CPageBinder *m_band = nullptr;
    CPageBinder *m_state = nullptr;
    CPageBinder *m_ssid = nullptr;
    QPointer<CApplyStep> m_wait;
    bool m_waitOpen = false;
    // The marks of the row write the last check decided.
    QList<int> m_rowMarks;
    bool m_rowWrite = false;
    bool m_keyWrite = false;
    // The text a refused row write ends the apply with.
    QString m_failure;
    bool m_warnPending = false;
    bool m_skipStateShow = false;
    bool m_handToWireless = false;
    bool m_stateShown = false;
    int m_mssidState = 0;
};

} // namespace Trx5720
