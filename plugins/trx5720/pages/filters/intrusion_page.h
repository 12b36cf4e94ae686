#pragma once

#include "plugins/trx5720/pages/trx_page.h"

#include <QList>

class CCheckListCtrl;
class CNotifyComboBox;
class CNotifyListCtrl;
class CImageButton;
class QRadioButton;

namespace Trx5720 {

// The access points the device has seen around it and their types (New,
// Valid, Neighborhood, Rogue). Opening the page reads nothing: "Detect"
// has the device survey the air, then the survey table is read into the
// list. The filter shows the rows of one type out of those read, asking
// the device nothing. The four "Set as" buttons send one set that names the
// type's object once per ticked row; "Apply" moves every new access point
// to Valid or Rogue. Each successful command reads the table again.
class CIntrusionPage : public CTrxPage
{
    Q_OBJECT
public:
    // The device commands, in the order of their buttons.
    enum Command { Detect, SetValid, SetNeighborhood, SetRogue, SetNew, MarkAllValid, MarkAllRogue };
    // The list's columns: the tick, the texts read, the survey index last.
    enum Column { TickColumn, TypeColumn, BandColumn, ChannelColumn, SsidColumn, BssidColumn, LastSeenColumn,
                  StatusColumn, IndexColumn };

    explicit CIntrusionPage(const QString &title, QWidget *parent = nullptr);
    ~CIntrusionPage() override;

    CCheckListCtrl *ApList() const { return m_list; }
    // Starts a command as its button does; false when nothing was sent.
    bool SendCommand(Command command);

protected:
    // Opening the page only resets the mark-all choice.
    bool ReadsInTurn() const override { return true; }
    void OnLoaded(const SnmpResult &result) override;

private:
    void BuildControls();
    void EnableButtons(bool enabled);
    void FillApList();
    void ApplyFilter();
    void AddCommandVariable(int command, const QString &value);
    void OnCommandDone(const SnmpResult &result);
    void OnListLoaded(const SnmpResult &result);
    void OnApply();

    CPageBinder *m_survey = nullptr;   // the survey table into the hidden list
    CPageBinder *m_command = nullptr;  // one command's set, built on the spot
    CNotifyListCtrl *m_rows = nullptr;
    CCheckListCtrl *m_list = nullptr;
    CNotifyComboBox *m_filter = nullptr;
    CImageButton *m_detect = nullptr;
    CImageButton *m_apply = nullptr;
    QList<CImageButton *> m_setAs;
    QRadioButton *m_markValid = nullptr;
    QRadioButton *m_markRogue = nullptr;
};

} // namespace Trx5720
