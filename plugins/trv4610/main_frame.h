#pragma once

#include "platform/message_window.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class CMainView;
class CNavigationBar;
class CPluginPage;
class QSplitter;

// The plug-in window: the navigation bar on the left, the page host on the
// right, a menu with the same destinations and a one-pane status bar. One
// settings page shows at a time, refreshed when chosen. The window will not
// close while a page talks to the device; the host's frame, which the window
// disables while it is open, takes input again on every way out.
class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    // Menu commands.
    enum Command {
        CmdWireless = 32771, CmdLan = 32772, CmdPerformance = 32773, CmdFilter = 32774,
        CmdGrouping = 32775, CmdDhcpServer = 32777, CmdMultiSsid = 32778, CmdRogueAp = 32779,
        CmdAdmin = 32780, CmdDeviceInfo = 32781, CmdStats = 32782, CmdClientInfo = 32783,
        CmdLog = 32784, CmdAbout = 32785, CmdClose = 32786, CmdInformation = 32788,
        CmdFirmware = 32789, CmdConfigFile = 32790, CmdSntp = 32791, CmdWdsInfo = 32792,
        CmdIndication = 32794, CmdSystem = 32795,
    };
    // Page kinds of ShowPage.
    enum PageKind { WirelessA = 1, WirelessG = 2, Lan = 3, PerformanceA = 4, PerformanceG = 5 };

    // A page as the bar and the menu choose it (main_frame.cpp).
    struct PageChoice;

    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Builds the bar, the page host, the menu and the status bar.
    bool Create();
    // Disables the host's frame, shows the window and reads the first pages.
    void ShowOverHost();
    // Lets the host's frame take input again, when this window disabled it.
    void RestoreHost();

    // What the multi-device apply shows before it refuses.
    void ShowPage(int kind);
    // Takes the DHCP Server page out of the bar and the menu (the device has
    // no DHCP server).
    void RemoveDhcpServerItem();
    bool IsAnyPageBusy() const;

    // A bar item chosen (by its text) or a menu command.
    void ChooseItem(const QString &text);
    void ChooseCommand(int command);

    CNavigationBar *NavigationBar() const { return m_bar; }
    CMainView *View() const { return m_view; }
    CPluginPage *CurrentPage() const;
    QAction *Action(int command) const;
    // The window other modules send WM_COPYDATA lines to (the status pane).
    WindowHandle MessageHandle() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateBar();
    void CreateMenu();
    void Choose(const PageChoice &choice, const QString &title, bool fromBar);
    CPluginPage *PageOf(const PageChoice &choice) const;
    void OnCommand(int command);
    qintptr OnMessage(const WindowMessage &message);

    QSplitter *m_splitter = nullptr;
    CNavigationBar *m_bar = nullptr;
    CMainView *m_view = nullptr;
    QPointer<CPluginPage> m_current;
    std::unique_ptr<MessageWindow> m_window;
    QHash<int, QAction *> m_actions;
    bool m_hostDisabled = false;
};
