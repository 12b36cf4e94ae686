#pragma once

#include "plugins/shell/plugin_page.h"

#include <functional>

class CDhcpCurrentPoolsPage;
class CDhcpDynamicPoolPage;
class CDhcpStaticPoolPage;
class CAsciiEdit;
class CNotifyComboBox;
class CNumberEdit;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

// What a model's DHCP server pages are made of: its tables, its address
// rules and the few rules in which the family's models differ.
struct DhcpServerModel
{
    const SnmpVarEntry *serverState = nullptr;     // one entry: the server off or on
    const SnmpVarEntry *dynamicPool = nullptr;     // nine scalars: start, range, mask, gateway, WINS,
                                                   // DNS, domain, lease, status
    const SnmpVarEntry *currentDynamic = nullptr;  // walked, one key column
    const SnmpVarEntry *currentStatic = nullptr;   // walked, one key column
    // The static pool's fixed rows: index (not accessible), IP, MAC, mask,
    // gateway, DNS, WINS, domain, status. A row with IP 0.0.0.0 is free.
    const SnmpVarEntry *staticPool = nullptr;
    // A MAC written here frees the row holding it; null: a row is freed by
    // writing it back as zeros.
    const SnmpVarEntry *staticDelete = nullptr;
    bool (*isValidIpAddress)(const QString &) = nullptr;
    bool (*isValidSubnetMask)(const QString &) = nullptr;
    // The dynamic pool's first range check: the value outside 1 to 255
    // refused in a "Modules" box and the field emptied; otherwise only an
    // empty range is refused there.
    bool rangeCheckedFirst = false;
    // The entry dialog takes an empty (0.0.0.0) WINS and DNS.
    bool staticTakesEmptyWinsDns = false;

    // --- a pool kept as its first and last address ---
    // The dynamic pool's table then holds eight entries: start, end, mask,
    // gateway, WINS, DNS, domain, lease. The page shows the pool's size (the
    // last octets' difference + 1, 1 to 254) and writes end = start + size -
    // 1, the pool staying within the start's last octet; its checks take an
    // empty gateway, WINS and DNS and refuse a pool that holds the LAN
    // address anywhere, not only at its start.
    bool poolKeptAsLastAddress = false;
    // Two triggers (1: rebuild) of the current lease tables; with them the
    // tables are read only once the device has taken both.
    const SnmpVarEntry *currentTriggers = nullptr;
    // The static delete object takes the index of the row to free (the
    // row's own index column, whatever the lists skip), not its MAC.
    bool staticDeleteTakesIndex = false;
    // Del asks "Are you sure ...?" before it frees a row.
    bool staticDeleteAsks = false;
    // The status line as Del's write starts (marked with QT_TRANSLATE_NOOP
    // in the "CDhcpStaticPoolPage" context); null: none until the reply.
    const char *staticDeleteText = nullptr;
    // A taken delete says "Refresh..." and starts the lists' reload before
    // the reply's text shows; otherwise the reply's text comes first.
    bool staticDeleteToldAfterReload = false;
    // The entry dialog takes an empty (0.0.0.0) gateway too.
    bool staticTakesEmptyGateway = false;
    // The entry dialog checks its IP before anything else, and its mask and
    // WINS refusals say "Submask" and "WINS".
    bool staticIpCheckedFirst = false;

    // --- the pool size field's own range ---
    // Leaving the size field puts a value outside lowest to 255 back to the
    // bound it passed (a blank reads as 0); -1: the field keeps any number.
    // Apply's checks refuse what the range lets stand.
    int poolSizeFieldLowest = -1;
    // --- a form without device access ---
    // The page and its pools are never read or written: the current
    // leases are not offered, the pools have no Apply, and the page's own
    // Apply asks the window for its multi-device apply (ApplyRequested).
    bool formOnly = false;
    // --- the page's look ---
    // The title of the group holding the pool choice, the server's switch
    // and the pools; null: no such group.
    const char *settingsTitle = nullptr;
};

// The DHCP Server page of the family's models: the server's switch and three
// parts chosen by radio buttons, the dynamic pool, the static pool with its
// entry dialog and the addresses handed out now. The switch is written by
// the two pools' Apply buttons, never when it changes.
class CDhcpServerSettingsPage : public CPluginPage
{
    Q_OBJECT
public:
    enum PoolKind { DynamicPool = 0, StaticPool = 1, CurrentPools = 2 };
    static constexpr int kServerEnabled = 1;

    CDhcpServerSettingsPage(const DhcpServerModel &model, QWidget *parent = nullptr);
    ~CDhcpServerSettingsPage() override;

    const DhcpServerModel &Model() const { return m_model; }
    // The device's own address as the LAN page shows it now.
    void SetSystemAddressSource(std::function<QString()> source) { m_systemAddress = std::move(source); }
    QString SystemAddress() const;

    // The part shown; its refresh follows.
    void SelectPoolKind(int kind);
    int PoolKind() const;
    // The switch's state: its selected item (-1: none).
    int ServerState() const;
    // Reads the switch (synchronously); a failure goes to the status line.
    void LoadServerState();
    // Writes the switch (synchronously); false, with the error in the status
    // line, when it failed.
    bool ApplyServerState();
    // Enables the pools' controls after the switch.
    void OnServerStateChanged();

    CDhcpDynamicPoolPage *DynamicPage() const { return m_dynamic; }
    CDhcpStaticPoolPage *StaticPage() const { return m_static; }
    CDhcpCurrentPoolsPage *CurrentPage() const { return m_current; }

    // For the parts: a binder of theirs aimed at the module's agent, and
    // read; the connection test before a request of theirs.
    static void Aim(CPageBinder *binder) { AimAtModuleAgent(binder); }
    int LoadPartBinder(CPageBinder *binder) { return LoadOwnBinder(binder); }
    bool TestConnection() { return PassesConnectionTest(); }
    bool RunGuarded(const std::function<void()> &step) { return Guard(step); }
    void NoteRequests() { NoteBusyChange(); }

protected:
    void OnLoaded(const SnmpResult &result) override;
    bool OwnRequestsBusy() const override;

private:
    void ShowPart(QWidget *part);
    // The form's layout: no current leases, one Apply for the page.
    void MakeForm();

    DhcpServerModel m_model;
    std::function<QString()> m_systemAddress;
    QButtonGroup *m_kinds = nullptr;
    QLabel *m_stateLabel = nullptr;
    CNotifyComboBox *m_state = nullptr;
    QGroupBox *m_group = nullptr;
    CPageBinder *m_stateBinder = nullptr;
    CDhcpDynamicPoolPage *m_dynamic = nullptr;
    CDhcpStaticPoolPage *m_static = nullptr;
    CDhcpCurrentPoolsPage *m_current = nullptr;
};

// The dynamic pool: where the addresses handed out start, how many, and
// what the clients are told with them.
class CDhcpDynamicPoolPage : public QWidget
{
    Q_OBJECT
public:
    explicit CDhcpDynamicPoolPage(CDhcpServerSettingsPage *server);

    void Refresh();
    void EnableByServerState(int state);
    // The checks in their order; passed, the pool and, once the device has
    // answered it, the switch.
    void OnApply();
    bool IsBusy() const;
    // The pool's first address and size as the fields show them now.
    quint32 Start() const;
    quint32 Range() const;
    QPushButton *ApplyButton() const { return m_f.apply; }
    // The pool's address fields, for a page's own checks.
    CNotifyIPAddressCtrl *StartField() const { return m_f.start; }
    CNotifyIPAddressCtrl *MaskField() const { return m_f.mask; }
    CNotifyIPAddressCtrl *GatewayField() const { return m_f.gateway; }
    CNotifyIPAddressCtrl *WinsField() const { return m_f.wins; }
    CNotifyIPAddressCtrl *DnsField() const { return m_f.dns; }

private:
    // The pool's fields in the table's order (start to status).
    QList<QWidget *> PoolFields() const;
    // The first refusal of the pool's fields, or none.
    PageCheck CheckPool();
    // The same for a pool kept as its first and last address.
    PageCheck CheckLastAddressPool();
    // An address field refused: emptied, with the focus.
    static PageCheck RefuseAddress(CNotifyIPAddressCtrl *field, const QString &message);
    // Puts start + size - 1 into the hidden end field; false when the pool
    // would pass the start's last octet 254.
    bool SetPoolEnd();
    void OnPoolLoaded(const SnmpResult &result);
    void OnPoolWritten(const SnmpResult &result);

    CDhcpServerSettingsPage *m_server;
    CPageBinder *m_binder = nullptr;
    // The pool's fields, held from when they are made; `end` only for a
    // pool kept as its first and last address.
    struct Fields
    {
        CNotifyIPAddressCtrl *start = nullptr;
        CNumberEdit *range = nullptr;
        CNotifyIPAddressCtrl *mask = nullptr;
        CNotifyIPAddressCtrl *gateway = nullptr;
        CNotifyIPAddressCtrl *wins = nullptr;
        CNotifyIPAddressCtrl *dns = nullptr;
        CAsciiEdit *domain = nullptr;
        CNumberEdit *lease = nullptr;
        CNotifyComboBox *status = nullptr;
        CNotifyIPAddressCtrl *end = nullptr;
        QPushButton *apply = nullptr;
    } m_f;
};

// The addresses the server has handed out, dynamic and static; read only.
class CDhcpCurrentPoolsPage : public QWidget
{
    Q_OBJECT
public:
    explicit CDhcpCurrentPoolsPage(CDhcpServerSettingsPage *server);

    void Refresh();
    bool IsBusy() const;

private:
    void OnTriggersWritten(const SnmpResult &result);
    void LoadLists();

    CDhcpServerSettingsPage *m_server;
    CPageBinder *m_dynamicList = nullptr;
    CPageBinder *m_staticList = nullptr;
    CPageBinder *m_triggers = nullptr;
};
