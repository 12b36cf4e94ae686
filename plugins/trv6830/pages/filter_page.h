#pragma once

#include "plugins/shell/plugin_page.h"

class CAccessListPage;
class CWlanPartitionPage;
class QGroupBox;
class QRadioButton;

namespace Trv6830 {

// The Filter page: the wireless MAC access list (the shell's access list,
// per radio: whether the access point accepts only, rejects or ignores the
// stations of a list the device keeps in fixed rows) and, chosen by its
// radio button, the WLAN partition settings.
class CFilterPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CFilterPage(QWidget *parent = nullptr);
    ~CFilterPage() override;

    // The WLAN partition sub-page, shown by its radio button.
    CWlanPartitionPage *Partition() const { return m_partition; }

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    // Shows the sub-page of the radio button chosen and reads it.
    void OnSelectFilterKind();

    QRadioButton *m_partitionKind = nullptr;
    CAccessListPage *m_macList = nullptr;
    CWlanPartitionPage *m_partition = nullptr;
};

} // namespace Trv6830
