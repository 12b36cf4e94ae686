#pragma once

#include "platform/message_window.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include <memory>

class CNavigationBar;
class CPageTitle;
class CPluginPage;
class QSplitter;
class QStackedWidget;
struct PluginModelDescription;
struct PluginPageRow;

// A model plug-in's window, made from its description: the navigation bar on
// the left, the page host (title strip over the page area) on the right, a
// menu with the same destinations and a one-pane status bar. One settings
// page shows at a time, refreshed when chosen if its row says so. The window
// will not close while a guarded page talks to the device; the host's frame,
// which the window disables while it is open, takes input again on every way
// out. Status lines other modules send to the window's message window (titled
// with the model text) land in the status pane.
class CPluginFrame : public QMainWindow
{
    Q_OBJECT
public:
    // 512 x 339 dialog units of an 8-point dialog font: the window's size
    // unless its description gives another, and the hidden dialog's.
    static constexpr QSize kDesignedSize{768, 551};

    explicit CPluginFrame(const PluginModelDescription &model, QWidget *parent = nullptr);
    ~CPluginFrame() override;

    // Builds the bar, the page host with every page of the table, the menu
    // and the status bar; the table's first page shows.
    bool Create();
    // Disables the host's frame, shows the window and reads the first pages
    // once the connection test passes.
    void ShowOverHost();
    // Lets the host's frame take input again, when this window disabled it.
    void RestoreHost();

    // Takes a page's bar item and menu item away (a device without it); the
    // page stays reachable by its text.
    void RemovePageItem(int command);
    bool IsAnyPageBusy() const;

    // A bar item chosen (by its text) or a menu command.
    void ChooseItem(const QString &text);
    void ChooseCommand(int command);

    CNavigationBar *NavigationBar() const { return m_bar; }
    CPageTitle *Title() const { return m_title; }
    // The configuration keys of the last multi-device apply: every page's,
    // in table order.
    QStringList ConfigKeyList() const { return m_configKeys; }
    // The page of that id of the table; null when the table has none.
    CPluginPage *Page(int id) const { return m_pages.value(id); }
    template <class T> T *PageAs(int id) const { return qobject_cast<T *>(Page(id)); }
    CPluginPage *CurrentPage() const;
    QAction *Action(int command) const;
    // The window other modules send WM_COPYDATA lines to (the status pane).
    WindowHandle MessageHandle() const;

public slots:
    // Replaces the status pane's text with the first `length` characters of
    // `text` (all of it when negative); from any thread.
    void ShowStatusText(const QString &text, int length = -1);
    // The multi-device apply, which any page asks for (ApplyRequested): the
    // pages' checks in table order (the first refusal brings its page to the
    // front where it asks to and tells the user), then the pages' keys;
    // false when a check refuses or no host runs; else the host takes input
    // again, hears of the apply and the window goes.
    bool ApplyToSelectedDevices();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void KeepAbove(QWidget *owner);
    void CreatePageHost();
    void CreateBar();
    void CreateMenu();
    void ShowPage(const PluginPageRow &row, const QString &title, bool fromBar);
    bool CheckPages();
    void OnCommand(int command);
    qintptr OnMessage(const WindowMessage &message);
    // A highlighted menu item's prompt in the status pane; empty: the menu
    // let go of the item and the pane's own text comes back.
    void ShowPrompt(const QString &prompt);

    const PluginModelDescription &m_model;
    QSplitter *m_splitter = nullptr;
    CNavigationBar *m_bar = nullptr;
    QWidget *m_view = nullptr;
    CPageTitle *m_title = nullptr;
    QStackedWidget *m_stack = nullptr;
    QHash<int, CPluginPage *> m_pages;
    QPointer<CPluginPage> m_current;
    std::unique_ptr<MessageWindow> m_window;
    QHash<int, QAction *> m_actions;
    QStringList m_configKeys;
    bool m_hostDisabled = false;
    // The prompt the status pane shows (null: none), and the pane's text
    // under it.
    QString m_prompt;
    QString m_underPrompt;
};
