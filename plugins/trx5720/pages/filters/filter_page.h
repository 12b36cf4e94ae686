#pragma once

#include "plugins/trx5720/pages/trx_page.h"

class CAccessListPage;
class CWlanPartitionPage;
class QRadioButton;

namespace Trx5720 {

// The Filters page: the radio's wireless MAC access list or its WLAN
// partition settings, one at a time by the radio buttons on top. The page
// reads and writes nothing itself; the sub-page shown does. The menu's
// Filter command turns it to the access list; the bar item keeps the
// choice made last.
class CFilterPage : public CTrxPage
{
    Q_OBJECT
    Q_PROPERTY(int selection READ SelectionIndex)
public:
    // The numbers the device's other models give the same choices.
    enum Selection { WirelessMacAcl = 1, WlanPartition = 3 };

    explicit CFilterPage(const QString &title, QWidget *parent = nullptr);
    ~CFilterPage() override;

    Selection CurrentSelection() const;
    void SetSelection(Selection selection);
    int SelectionIndex() const { return CurrentSelection(); }

    CAccessListPage *MacList() const { return m_macList; }
    CWlanPartitionPage *Partition() const { return m_partition; }

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    void ShowSelection();

    QRadioButton *m_macKind = nullptr;
    QRadioButton *m_partitionKind = nullptr;
    CAccessListPage *m_macList = nullptr;
    CWlanPartitionPage *m_partition = nullptr;
};

} // namespace Trx5720
