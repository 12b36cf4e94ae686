#pragma once

#include <QObject>
#include <QStringList>

class CDhcpServerPage;
class CLanPage;
class CMultiSsidPage;
class CPluginFrame;
class CWirelessPage;

// The TRV-4610's part of the multi-device apply: it checks what the pages of
// a plug-in window hold (the offending page in front and a message when a
// check fails) and lists the settings the host is to apply to the selected
// devices. The console page's Apply reaches the window through it.
class CMainView : public QObject
{
    Q_OBJECT
public:
    // Page kinds of ShowPage.
    enum PageKind { WirelessA = 1, WirelessG = 2, Lan = 3, PerformanceA = 4, PerformanceG = 5 };

    explicit CMainView(CPluginFrame &frame, QObject *parent = nullptr);
    ~CMainView() override;

    // The window's multi-device apply (CPluginFrame::ApplyToSelectedDevices),
    // which runs CheckForApply first.
    bool ApplyToSelectedDevices();
    // The checks of the pages, then the key list; false when a check fails.
    bool CheckForApply();
    QStringList ConfigKeyList() const { return m_configKeys; }
    // What the multi-device apply shows before it refuses.
    void ShowPage(int kind);

private:
    // A failed check: the page kind shown first (0: none), the message, the
    // field to put the focus in.
    bool Refuse(int pageKind, const QString &message, QWidget *field, bool selectAll = false,
                const QString &caption = QString());
    bool CheckSsid(int radio);
    bool CheckSecurity(int radio);
    bool CheckLan();
    bool CheckDhcpServer();
    void BuildConfigKeys();
    void AddSecurityKeys(int radio);

    CPluginFrame &m_frame;
    QStringList m_configKeys;

    CWirelessPage *m_wireless = nullptr;
    CLanPage *m_lan = nullptr;
    CDhcpServerPage *m_dhcpServer = nullptr;
    CMultiSsidPage *m_multiSsid = nullptr;
};
