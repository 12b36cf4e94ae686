#pragma once

#include "plugins/trx5720/pages/trx_page.h"

#include <QString>

class CCheckListCtrl;
class CNotifyComboBox;
class CNotifyIPAddressCtrl;
class CNotifyListCtrl;
class QCheckBox;
class QLineEdit;
class CImageButton;

namespace Trx5720 {

// A new traffic rule as the editor holds it: addresses as dotted text (blank
// ones empty), ports as typed.
struct QosRule
{
    QString name;
    QString host1Start, host1End, host2Start, host2End;
    QString port1Start, port1End, port2Start, port2End;
    // The protocol type takes ports (TCP, UDP, both).
    bool portsUsed = false;
};

// What the checks make of a rule: the refusal (empty: none), the field it
// names, and the rule to write with its blank ends filled in.
struct QosRuleCheck
{
    enum Field { NoField = -1, NameField, Host1StartField, Host1EndField, Port1StartField, Port1EndField,
                 Host2StartField, Host2EndField, Port2StartField, Port2EndField };
    QString message;
    int field = NoField;
    QosRule filled;
    bool Refused() const { return !message.isEmpty(); }
};

// The checks of a new rule in the editor's order, then the fill-ins: a blank
// end address or port takes its start.
QosRuleCheck CheckQosRule(const QosRule &rule);

// Quality of service: the switch, the two priority classifiers, and the
// device's rule table of fixed rows (a free row has no name). The list shows
// the named rules with a box for each rule's state; Add writes the editor
// into the first free row; Apply writes the switch, the classifiers and the
// rules' states, each rule addressed by its row's index. Every write ends in
// the device's apply and a new read.
class CQosPage : public CTrxPage
{
    Q_OBJECT
public:
    // The list's columns.
    enum Column { TickColumn, NameColumn, PriorityColumn, Host1Column, Host2Column, PortsColumn };

    explicit CQosPage(const QString &title, QWidget *parent = nullptr);
    ~CQosPage() override;

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void BuildSettings();
    void BuildEditor();
    void BuildList();
    void FillRuleList();
    int FreeRow() const;
    void ResetRuleFields();
    void UpdateControlStates();
    void OnProtocolType();
    void EnableButtons(bool enabled);
    QosRule EditedRule() const;
    bool CheckEditor(QosRuleCheck *check);

    void OnAdd();
    void OnApply();
    void FillSettings(bool statusOnly);
    void FillRule(int row, const QosRule &rule);
    void FillRuleStates();
    void EndWrite(const SnmpResult &result, bool reread);
    void WriteEnded(const SnmpResult &outcome, bool reread);

    CPageBinder *m_status = nullptr;       // the switch
    CPageBinder *m_classifiers = nullptr;  // HTTP and Automatic
    CPageBinder *m_rules = nullptr;        // every row into the hidden list
    CPageBinder *m_write = nullptr;        // each write, built on the spot
    CNotifyComboBox *m_statusBox = nullptr;
    QCheckBox *m_http = nullptr;
    QCheckBox *m_automatic = nullptr;
    QLineEdit *m_name = nullptr;
    CNotifyComboBox *m_priority = nullptr;
    CNotifyComboBox *m_protocolType = nullptr;
    QLineEdit *m_protocol = nullptr;
    CNotifyIPAddressCtrl *m_hosts[4] = {};  // host 1 start, end, host 2 start, end
    QLineEdit *m_ports[4] = {};             // host 1 start, end, host 2 start, end
    CImageButton *m_add = nullptr;
    CImageButton *m_clear = nullptr;
    CImageButton *m_apply = nullptr;
    CCheckListCtrl *m_list = nullptr;
    CNotifyListCtrl *m_slots = nullptr;
    bool m_tableFull = false;
};

} // namespace Trx5720
