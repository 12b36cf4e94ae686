#pragma once

#include "plugins/trx5720/pages/trx_page.h"

#include <QHash>

class QLabel;

namespace Trx5720 {

// The window's home page: model name, system time, up time, firmware, IP
// address, operation mode, system name, location, LAN MAC and, while
// Multi-SSID is on, the MAC range of SSIDs 1 to 7 (the LAN MAC plus 1 to
// plus 7). It holds the "OverWds" marker the radio pages read.
class CInfoPage : public CTrxPage
{
    Q_OBJECT
    Q_PROPERTY(int overWds READ OverWdsMarker)
public:
    explicit CInfoPage(QWidget *parent = nullptr);

    // "1" from the first call on; the template's text (read as 0) before.
    void SetOverWdsMarker();
    int OverWdsMarker() const;

protected:
    void OnLoaded(const SnmpResult &result) override;

private:
    void ShowSsidRange();
    // Keeps `binder`'s last answer: a failure's status line stays on the
    // page (below the information) until that get succeeds, so a line a
    // later page writes to the pane does not hide why the page is empty.
    void NoteAnswer(CPageBinder *binder, const SnmpResult &result);

    CPageBinder *m_wdsRefresh = nullptr;
    CPageBinder *m_info = nullptr;
    QLabel *m_failures = nullptr;
    QHash<CPageBinder *, QString> m_failed;
    // The "OverWds" marker other pages read; hidden.
    QLabel *m_overWds = nullptr;
};

} // namespace Trx5720
