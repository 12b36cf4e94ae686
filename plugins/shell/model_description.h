#pragma once

#include "common/controls/page_field_rows.h"
#include "common/snmp_var_list.h"
#include "plugins/shell/command_queue.h"
#include "plugins/shell/info_requests.h"
#include "plugins/shell/model_identity.h"
#include "plugins/shell/page_icons.h"
#include "plugins/shell/plugin_contract.h"

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

class CPluginFrame;
class CPluginPage;
class QWidget;
struct PageCheck;

// A settings page as the plug-in window knows it: one row of the model's page
// table. The bar item and the menu item of a row choose the same page; the
// rows' order is the bar's order, the order in which the pages are made and,
// within one menu, the menu's order unless `menuRank` moves an item down.
struct PluginPageRow
{
    int id;                     // the model's page id (CPluginFrame::Page)
    int command;                // the menu command; 0: no menu item
    int folder;                 // the bar folder (and its menu); -1: neither bar item nor menu item
    const char *item;           // the bar item, and the title the page shows
    const char *menuText;       // the menu item; null: no menu item
    bool refresh;               // read the page from the device each time it is chosen
    // Makes the page, a child of `parent` in the page host of `frame`.
    std::function<CPluginPage *(CPluginFrame &frame, QWidget *parent)> make;
    const char *menuTitle = nullptr;  // the title the menu sets when it differs from `item`
    bool closeGuard = true;     // the window will not close while this page is busy
    bool menuEnabled = true;
    int menuRank = 0;           // items of one menu sort by rank, then by row
    PageIcon icon = PageIcon::Information;  // the bar item's picture
    int makeRank = 0;           // pages are made by rank, then by row
    // Run on the page when its menu command (not its bar item) chooses it,
    // before it is refreshed: a choice inside the page the command stands for.
    std::function<void(CPluginPage *)> menuChoice = {};
    // The status bar's text while the menu item is highlighted; null: none.
    const char *menuPrompt = nullptr;
};

// A folder of the navigation bar and the menu of the same destinations.
struct PluginFolder
{
    const char *text;
    int data;
    const char *menuTitle;      // null: no menu; the bar alone leads to its pages
};

// What a build of a model plug-in is: its texts, capabilities and tables, the
// hooks by which the shell's exports and window reach the model's own code,
// and the page table. Every hook may be empty: the export or step it serves
// then does nothing. Which of the eighteen exports the build carries is fixed
// where the build is declared (aw_add_model_plugin's OMIT_EXPORTS).
struct PluginModelDescription
{
    // Who the model is: the texts and capabilities the host is given, the
    // window's title, the About box's version and the model's folder. The
    // build's record (ThisModelIdentity() for the families), never null.
    const ModelIdentity *identity = nullptr;

    // SVT_SV: restart, factory reset (entries 0 and 1; PlugSystemCmd).
    const SnmpVarEntry *systemCommand = nullptr;
    // Whether PlugSystemCmd's command 3 (which the template library sends
    // after applying a template) restarts the device as command 1 does.
    bool restartOnCommand3 = true;
    // SVT_SV: the object PlugSystemCmd command 3 sets to 1 (entry 0), when
    // the model has one: the device applies the settings written. Without
    // it command 3 restarts.
    const SnmpVarEntry *applySettings = nullptr;
    // SVT_SV: firmware version, MAC address, IP address, subnet mask
    // (PlugGetSystemInfo reads entries 0, 1 and 3).
    const SnmpVarEntry *systemInfo = nullptr;
    // How systemInfo is asked: SVT_SV (".0" added to each OID) or MVT_SV
    // (its OIDs are the instances).
    int systemInfoListType = SVT_SV;
    // The firmware upgrade's queue objects.
    QueueVariables queueVariables;

    // The objects of the information reads and device commands
    // (info_requests.h), which the hooks below name for most models.
    InfoTables info;
    // The information the host polls and the device commands of PlugCmdAPI:
    // the shell's reads over `info` unless the model sets its own.
    std::function<void(const QString &agent, PlugResultCallback, void *user)> getClients = InfoRequests::GetClients;
    std::function<void(const QString &agent, PlugResultCallback, void *user)> getTraffic = InfoRequests::GetTraffic;
    std::function<void(const QString &agent, PlugResultCallback, void *user)> getErrors = InfoRequests::GetErrors;
    std::function<void(const QString &agent, const QString &text, PlugResultCallback, void *user)>
        getBasicConfig = InfoRequests::GetBasicConfig;
    std::function<void(const QString &agent, void *argument)> startRogueSurvey = InfoRequests::StartRogueSurvey;
    std::function<void(const QString &agent, const QString &mac)> kickOff = InfoRequests::KickOff;
    // The model's own command entry: when set, PlugCmdAPI hands it every
    // command with the host's arguments as they came (startRogueSurvey and
    // kickOff are then not used).
    std::function<void(int command, const QString &agent, const void *word, void *argument,
                       PlugCmdCallback callback)>
        commandEntry;
    // The device configuration file (groups 1 system, 2 wireless, 4 security).
    std::function<void(const QString &agent, const QString &path, int groups)> getConfigFile;
    std::function<void(const QString &agent, const QString &path, int groups)> setConfigFile;

    // The window: bar folders (with their menus), the page table, the menu
    // commands of the frame itself, the bar's colours.
    QList<PluginFolder> folders;
    QList<PluginPageRow> pages;
    int closeCommand = 0;       // the first menu's last item, after a separator
    int aboutCommand = 0;       // the Help menu's item
    const char *aboutPrompt = nullptr;  // the status bar's text while About is highlighted
    QColor barBackground;
    // The push-button class of the pages (CPluginPage::MakeButton): the
    // maker returns a button with that text; null for a QPushButton.
    CPageFieldRows::ButtonMaker makeButton = nullptr;
    // The window's size in dialog units of the application's font; empty:
    // 512 x 339 units of an 8-point dialog font (768 x 551 pixels).
    QSize frameDialogUnits;
    // The mouse wheel scrolls the page shown by lines of this many pixels
    // (a third of the system's wheel lines a notch, at least one); 0: the
    // page area's own scrolling.
    int wheelLinePixels = 0;
    // Joins pages that read each other, once every page is made.
    std::function<void(CPluginFrame &)> pagesMade;
    // Run as the window shows, before `firstPages` are read: false (the
    // device does not answer) reads none. Empty: no connection test.
    std::function<bool(CPluginFrame &)> connectionTest;
    QList<int> firstPages;
    // The multi-device apply refuses a page's values: what the page needs
    // before the window brings it to the front (a band selector turned to
    // the refused field's band, say).
    std::function<void(CPluginFrame &, CPluginPage *, const PageCheck &)> prepareRefusal;

    // The multi-device apply of an earlier revision ----
    // The keys collected go to the host and the window goes; false: they
    // are only collected (ConfigKeyList), the host hears nothing and the
    // window stays.
    bool applyHandsKeysToHost = true;
};

// The description of the build this code is linked into; each model plug-in
// defines it once, beside its page table.
const PluginModelDescription &ThisPluginModel();
