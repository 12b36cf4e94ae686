#pragma once

#include "plugins/shell/plugin_page.h"

class QFormLayout;
class QGroupBox;

namespace Trv6830 {

// What one page of traffic counters shows.
struct StatsLayout
{
    QString title = QStringLiteral("Stats");
    int radios = 2;          // the counters of radios .1 up to this one
    bool ports = true;       // both Ethernet ports' counters
    // Radio 1's discard and association counters, shown only while the
    // device answers them (older firmware has none).
    bool extended = false;
};

// The traffic counters: twenty per radio and four for each Ethernet port,
// read afresh (synchronous gets) every time the page is shown. A counter not
// read yet shows nothing.
class CStatsPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CStatsPage(QWidget *parent = nullptr);
    CStatsPage(const StatsLayout &layout, QWidget *parent);

    // Whether the last refresh read the extended counters.
    bool ExtendedShown() const { return m_extendedRead; }

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void AddExtended(QGroupBox *radio, QFormLayout *throughput);
    void ShowExtended(bool shown);

    CPageBinder *m_extended = nullptr;
    QList<QWidget *> m_extendedRows;
    QGroupBox *m_associations = nullptr;
    bool m_extendedRead = false;
};

} // namespace Trv6830
