#pragma once

#include "plugins/shell/plugin_page.h"

class CNotifyComboBox;
class QButtonGroup;

namespace Trx5720 {

// The console settings: which protocol the device offers (none, Telnet or
// SSH) and the console time-out. The window makes it with the other pages
// and keeps a binder on the console objects, but neither bar nor menu shows
// it (the Admin page holds the same settings), so it never reads or writes.
class CConsolePage : public CPluginPage
{
    Q_OBJECT
public:
    enum Protocol { None, Telnet, Ssh };

    explicit CConsolePage(QWidget *parent = nullptr);

    // The protocol chosen onto the hidden telnet and ssh selectors; the
    // time-out only with a protocol.
    void SyncProtocolCombos();

private:
    QButtonGroup *m_protocols = nullptr;
    CNotifyComboBox *m_telnet = nullptr;
    CNotifyComboBox *m_ssh = nullptr;
    CNotifyComboBox *m_timeout = nullptr;
    CPageBinder *m_binder = nullptr;
};

} // namespace Trx5720
