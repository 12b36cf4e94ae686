#pragma once

#include "plugins/shell/device_file_pages.h"
#include "plugins/shell/plugin_page.h"

#include <QPointer>
#include <QTimer>

class CPageBinder;
#include "plugins/shell/wait_dlg.h"

// The System page: restart the device, discard the changes it has not
// saved, or restore its factory defaults and restart. While the device
// restarts the window is disabled under the wait dialog (the model's
// restart wait); the restart is written after the model's short delay.
class CSystemPage : public CPluginPage
{
    Q_OBJECT
public:
    explicit CSystemPage(const DeviceFilePages &pages, QWidget *parent = nullptr);
    ~CSystemPage() override;

    CWaitDlg *WaitDialog() const { return m_wait; }

private:
    enum Command { Restart, FactoryDefault, Discard };
    void OnRestart();
    void OnRestore();
    void OnDiscard();
    bool Ask(const QString &question);
    // Writes one command synchronously; false (the text in the status
    // pane) when it failed.
    bool Write(Command command);
    void StartWait();
    void EndWait();

    DeviceFilePages m_pages;
    CPageBinder *m_restart = nullptr;
    CPageBinder *m_discard = nullptr;
    QPointer<CWaitDlg> m_wait;
    QTimer m_writeRestart;
    QTimer m_waitOver;
};
