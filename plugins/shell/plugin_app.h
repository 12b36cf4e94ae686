#pragma once

#include "plugins/shell/plugin_contract.h"

#include <QList>
#include <QPointer>

#include <memory>

class CAboutDlg;
class CHiddenDlg;
class CPluginFrame;
class CSnmpRequest;
class CommandQueue;

// A model plug-in as a loaded module: what lives from the library's load to
// its unload (the plug-ins' SNMP session, the request objects of the
// information reads, the host's callbacks, the running firmware queue) and
// the plug-in window's life cycles.
class CPlugInApp
{
public:
    static CPlugInApp &Instance();

    // At load: starts the SNMP session (a failure is shown and leaves the
    // module unusable) and makes the request objects.
    bool InitInstance();
    // At unload: destroys a window still open, deletes the requests, ends
    // the session.
    void ExitInstance();
    bool IsStarted() const { return m_started; }

    // Creates the plug-in window (not shown yet) and the hidden dialog
    // beside it; true when the window exists.
    bool CreatePluginWindow();
    // Closes an open About box, then destroys the hidden dialog and the
    // window. Returns 1.
    int DestroyPluginWindow();
    CPluginFrame *MainWindow() const;
    void SetAboutBox(CAboutDlg *box);

    // The module request objects of the basic-configuration, traffic and
    // error-counter reads.
    CSnmpRequest &BasicConfigRequest() { return *m_basicConfig; }
    CSnmpRequest &TrafficRequest() { return *m_traffic; }
    CSnmpRequest &ErrorRequest() { return *m_errors; }

    // The host's callbacks, each replaced by the next call of its export
    // (a client or rogue walk keeps the callback of its own call).
    PlugResultCallback trafficCallback = nullptr;
    PlugResultCallback errorCallback = nullptr;
    PlugResultCallback basicConfigCallback = nullptr;
    PlugCmdCallback commandCallback = nullptr;
    // The firmware queue that PlugUpFirCallBack cancels, while it runs.
    CommandQueue *runningQueue = nullptr;

private:
    CPlugInApp() = default;

    bool m_started = false;
    std::unique_ptr<CSnmpRequest> m_basicConfig;
    std::unique_ptr<CSnmpRequest> m_traffic;
    std::unique_ptr<CSnmpRequest> m_errors;
    QPointer<CPluginFrame> m_frame;
    // Every frame made, so that none outlives the module's code.
    QList<QPointer<CPluginFrame>> m_frames;
    QPointer<CAboutDlg> m_aboutBox;
    // Made with the window, never shown; null once it has gone with it.
    QPointer<CHiddenDlg> m_hiddenDlg;
};
