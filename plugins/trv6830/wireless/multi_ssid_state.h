#pragma once

#include <QWidget>

class CNotifyComboBox;
class CNotifyListCtrl;
class CPageBinder;
struct SnmpResult;

namespace Trv6830 {

// What the Wireless page needs of the Multi-SSID settings: each radio's
// Multi-SSID state in a selector ("Disable", "Enable") and the Multi-SSID
// table listed one row per table row (interface, SSID index, state, SSID,
// authentication, encryption, as their labels). Never shown; the Wireless
// page aims and starts the reads and takes their completions.
class CMultiSsidState : public QWidget
{
    Q_OBJECT
public:
    // Columns of the table list.
    enum Column { ColInterface, ColIndex, ColState, ColSsid, ColAuthentication, ColEncryption, kColumns };

    explicit CMultiSsidState(QWidget *parent = nullptr);

    // Makes the two binders (throws CNVException as the binders do).
    void CreateBinders();
    CPageBinder *StateBinder() const { return m_state; }
    CPageBinder *TableBinder() const { return m_table; }
    // Marks radio 1, and radio 2 when `secondRadio`, and starts both reads.
    void Load(bool secondRadio);

    // The state selector of radio 0 or 1: index 0 "Disable", 1 "Enable",
    // -1 before a read.
    CNotifyComboBox *StateSelector(int radio) const { return m_selector[radio]; }
    CNotifyListCtrl *TableList() const { return m_list; }
    // The table list's rows as texts.
    QList<QStringList> Rows() const;

signals:
    void StateRead(const SnmpResult &result);
    void TableRead(const SnmpResult &result);

private:
    CNotifyComboBox *m_selector[2] = {};
    CNotifyListCtrl *m_list = nullptr;
    CPageBinder *m_state = nullptr;
    CPageBinder *m_table = nullptr;
};

} // namespace Trv6830
