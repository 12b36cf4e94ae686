#pragma once

#include "plugins/shell/plugin_page.h"

#include <array>

class CListBinder;
class CWlanPartitionPage;
class QGroupBox;
class QRadioButton;

namespace Trv6830 {

// The Filter page's wireless MAC access list: per radio, whether the access
// point accepts only, rejects or ignores the stations of a list the device
// keeps in fixed rows (a free row holds "000000000000"). The list shows the
// used rows, numbered from 1; an address typed goes into the first free row
// and Del frees the selected one, each change one set of that row. A second
// sub-page, chosen by its radio button, holds the WLAN partition settings.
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
    int Band() const;
    // Reads the chosen radio's access control and list.
    void RefreshBand();
    void LoadList();
    void OnBandChanged();
    void UpdateMacEdit();
    void EnableCommands(bool enable);
    void OnApplyClicked();
    void OnDeleteClicked();
    // Writes one row of the chosen radio's list.
    void WriteRow(int index, const QString &mac);
    void OnListLoaded(const SnmpResult &result);
    void OnRowWritten(const SnmpResult &result);

    struct Radio
    {
        CPageBinder *access = nullptr;  // synchronous: the radio's access control
        CPageBinder *rows = nullptr;    // every row, free ones too (hidden list)
        CListBinder *list = nullptr;    // the used rows, numbered from 1
        CPageBinder *write = nullptr;   // one row's address
    };
    std::array<Radio, 2> m_radios;
    QGroupBox *m_macGroup = nullptr;
    QRadioButton *m_partitionKind = nullptr;
    CWlanPartitionPage *m_partition = nullptr;
};

} // namespace Trv6830
