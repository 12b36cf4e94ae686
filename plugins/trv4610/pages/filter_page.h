#pragma once

#include "plugins/shell/plugin_page.h"

#include <array>

class CAccessListPage;
class CWlanPartitionPage;
class QRadioButton;

// The Filter page: four filters of the access point, one sub-page each,
// chosen by the radio buttons above them: the Ethernet MAC, wireless MAC and
// wireless IP access lists and the WLAN partition. Choosing one shows it and
// reads it; a refresh of the page reads the one shown.
class CFilterPage : public CPluginPage
{
    Q_OBJECT
public:
    enum Kind { EthernetMac, WirelessMac, WirelessIp, Partition, kKinds };

    explicit CFilterPage(QWidget *parent = nullptr);
    ~CFilterPage() override;

    CAccessListPage *AccessList(Kind kind) const;
    CWlanPartitionPage *PartitionPage() const { return m_partition; }
    // Chooses a filter as its radio button does.
    void SelectKind(Kind kind);

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    Kind ShownKind() const;
    void OnSelectFilterKind();
    CPluginPage *SubPage(Kind kind) const;

    std::array<QRadioButton *, kKinds> m_kinds = {};
    std::array<CAccessListPage *, 3> m_lists = {};
    CWlanPartitionPage *m_partition = nullptr;
};
