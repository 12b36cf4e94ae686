#pragma once

#include "plugins/trx5720/pages/trx_page.h"

#include <QList>
#include <QString>

class CCheckListCtrl;
class CNotifyListCtrl;
class QCheckBox;
class QLineEdit;
class CImageButton;
class QRadioButton;

class CNotifyComboBox;

namespace Trx5720 {

// One rule of the wireless schedule as the editor holds it.
struct ScheduleRule
{
    QString name;
    int days = 0;            // Sunday 1, Monday 2 ... Saturday 64
    bool allDay = false;
    QString startHour, startMinute, endHour, endMinute;  // as typed
    bool wirelessOn = false;
};

// What the checks make of a rule: the refusal (empty: none), the field it
// names (0 name, 1 days, 2 start hour, 3 start minute, 4 end hour, 5 end
// minute, -1 none), and the times to write ("%02d:%02d").
struct ScheduleCheck
{
    enum Field { NoField = -1, NameField, DaysField, StartHourField, StartMinuteField, EndHourField, EndMinuteField };
    QString message;
    int field = NoField;
    QString start, end;
    bool Refused() const { return !message.isEmpty(); }
};

// The checks of a rule, in the order the user reads the editor.
ScheduleCheck CheckScheduleRule(const ScheduleRule &rule);
// The days of a mask as listed: "All Week", or the day names in week order.
QString ScheduleDaysText(int mask);

// The wireless schedule: its switch and the device's rule table of fixed
// slots (a free slot has no name). The list shows the named rules with a
// box each for the rule's own state; Add writes the editor into the first
// free slot, Edit takes a rule into the editor (Apply writes it back into
// its slot), Del frees the selected rule's slot. Every write ends in the
// device's apply and a new read of the rules.
class CSchedulePage : public CTrxPage
{
    Q_OBJECT
public:
    explicit CSchedulePage(const QString &title, QWidget *parent = nullptr);
    ~CSchedulePage() override;

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void BuildEditor();
    void FillRuleList();
    void ResetEditor();
    // The switch shows Enable: the editor and the list take input.
    bool EditorLive() const;
    void UpdateControlsByState();
    void UpdateDayBoxes();
    void UpdateTimeFields();
    ScheduleRule EditedRule() const;
    bool CheckEditor(ScheduleCheck *check);
    int FreeSlot() const;
    int SelectedRule() const;
    void LoadRuleIntoEditor(int hiddenRow);

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnApply();
    bool WriteState();
    void WriteRule(int slot, const ScheduleCheck &check, bool enabled);
    void WriteRuleStates();
    bool RuleBoxChecked(int slot) const;
    void OnWriteDone(const SnmpResult &result);
    void EndWrite(bool written, StepDone then = {});

    CPageBinder *m_state = nullptr;       // the switch (read)
    CPageBinder *m_rules = nullptr;       // every slot into the hidden list
    CPageBinder *m_stateWrite = nullptr;  // the switch (synchronous write)
    CPageBinder *m_ruleWrite = nullptr;   // one slot's rule
    CPageBinder *m_oneOff = nullptr;      // deletions and rule states
    CNotifyListCtrl *m_slots = nullptr;
    CCheckListCtrl *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QRadioButton *m_allWeek = nullptr;
    QRadioButton *m_selectDays = nullptr;
    QList<QCheckBox *> m_days;
    QCheckBox *m_allDay = nullptr;
    QLineEdit *m_times[4] = {};
    CImageButton *m_add = nullptr;
    CNotifyComboBox *m_stateBox = nullptr;   // the schedule's switch
    CNotifyComboBox *m_wireless = nullptr;   // the rule's wireless Off/On
    CImageButton *m_clear = nullptr;
    CImageButton *m_edit = nullptr;
    CImageButton *m_delete = nullptr;
    // The slot the editor's rule goes to when Apply writes it (Edit), or -1.
    int m_editedSlot = -1;
    bool m_listFull = false;
    // Apply wrote an edited rule: the rules' states go after its reply.
    bool m_statesAfterRule = false;
};

} // namespace Trx5720
