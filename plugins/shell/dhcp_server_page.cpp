#include "plugins/shell/dhcp_server_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/dhcp_static_pool.h"
#include "plugins/shell/input_edits.h"
#include "plugins/shell/page_helpers.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

enum PoolEntry { PoolStart, PoolRange, PoolMask, PoolGateway, PoolWins, PoolDns, PoolDomain, PoolLease, PoolStatus };

using PluginPages::kNoAddress;
constexpr int kLongestLease = 31536000;

// The pool's fields, in the table's order.
struct PoolField
{
    const char *label;
    const char *name;
};

const PoolField kPoolFields[] = {
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "IP Assigned From"), "poolStart"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "The Range of Pool (1-255)"), "poolRange"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "SubMask"), "poolMask"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Gateway"), "poolGateway"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Wins"), "poolWins"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "DNS"), "poolDns"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Domain Name"), "poolDomain"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Lease Time (60 - 31536000 sec)"), "poolLease"},
    {QT_TRANSLATE_NOOP("CDhcpDynamicPoolPage", "Status"), "poolStatus"},
};

// start <= address < start + range, in unsigned 32 bits.
bool InPool(quint32 address, quint32 start, quint32 range)
{
    return address < start + range && address >= start;
}

} // namespace

CDhcpServerSettingsPage::CDhcpServerSettingsPage(const DhcpServerModel &model, QWidget *parent)
    : CPluginPage(QStringLiteral("DHCP Server"), parent), m_model(model)
{
    auto *kinds = new QHBoxLayout;
    m_kinds = new QButtonGroup(this);
    const char *const kindTexts[] = {QT_TR_NOOP("Dynamic Pool Settings "), QT_TR_NOOP("Static Pool Settings"),
                                     QT_TR_NOOP("Current IP Mapping List")};
    const char *const kindNames[] = {"dynamicPoolKind", "staticPoolKind", "currentPoolsKind"};
    for (int kind = DynamicPool; kind <= CurrentPools; ++kind) {
        auto *radio = new QRadioButton(tr(kindTexts[kind]), this);
        radio->setObjectName(QLatin1String(kindNames[kind]));
        m_kinds->addButton(radio, kind);
        kinds->addWidget(radio);
    }
    kinds->addStretch();
    m_kinds->button(DynamicPool)->setChecked(true);
    Form()->addRow(kinds);

    m_stateLabel = new QLabel(tr("Function Enable/Disable"), this);
    m_state = new CNotifyComboBox(this);
    m_state->setObjectName(QStringLiteral("state"));
    Form()->addRow(m_stateLabel, m_state);

    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("poolGroup"));
    auto *parts = new QVBoxLayout(m_group);
    m_dynamic = new CDhcpDynamicPoolPage(this);
    m_static = new CDhcpStaticPoolPage(this);
    m_current = new CDhcpCurrentPoolsPage(this);
    for (QWidget *part : {static_cast<QWidget *>(m_dynamic), static_cast<QWidget *>(m_static),
                          static_cast<QWidget *>(m_current)}) {
        part->setParent(m_group);
        parts->addWidget(part);
    }
    Form()->addRow(m_group);
    ShowPart(m_dynamic);

    Guard([this] {
        m_stateBinder = new CPageBinder(this);
        m_stateBinder->SetTable(m_model.serverState, SVT_SV);
        m_stateBinder->SetMode(CPageBinderBase::Synchronous);
        m_stateBinder->Bind(0, m_state);
        connect(m_stateBinder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    });
    connect(m_state, &CNotifyComboBox::SelectionChanged, this, &CDhcpServerSettingsPage::OnServerStateChanged);
    connect(m_kinds, &QButtonGroup::idClicked, this, &CDhcpServerSettingsPage::SelectPoolKind);
}

CDhcpServerSettingsPage::~CDhcpServerSettingsPage() = default;

QString CDhcpServerSettingsPage::SystemAddress() const
{
    return m_systemAddress ? m_systemAddress() : QString();
}

int CDhcpServerSettingsPage::PoolKind() const
{
    return m_kinds->checkedId();
}

int CDhcpServerSettingsPage::ServerState() const
{
    return m_state->currentIndex();
}

bool CDhcpServerSettingsPage::OwnRequestsBusy() const
{
    return (m_stateBinder && m_stateBinder->IsBusy()) || m_dynamic->IsBusy() || m_static->IsBusy()
           || m_current->IsBusy();
}

void CDhcpServerSettingsPage::ShowPart(QWidget *part)
{
    // The current pools need no switch: the group takes its room.
    const bool current = part == m_current;
    m_stateLabel->setVisible(!current);
    m_state->setVisible(!current);
    for (QWidget *each : {static_cast<QWidget *>(m_dynamic), static_cast<QWidget *>(m_static),
                          static_cast<QWidget *>(m_current)})
        each->setVisible(each == part);
}

void CDhcpServerSettingsPage::OnLoaded(const SnmpResult &result)
{
    // The page's own tables are none: the connection test has passed.
    if (result.code == 0)
        SelectPoolKind(PoolKind());
}

void CDhcpServerSettingsPage::SelectPoolKind(int kind)
{
    if (QAbstractButton *button = m_kinds->button(kind))
        button->setChecked(true);
    switch (kind) {
    case DynamicPool:
        ShowPart(m_dynamic);
        m_dynamic->Refresh();
        break;
    case StaticPool:
        ShowPart(m_static);
        m_static->Refresh();
        break;
    case CurrentPools:
        ShowPart(m_current);
        m_current->Refresh();
        break;
    default:
        break;
    }
}

void CDhcpServerSettingsPage::LoadServerState()
{
    if (!m_stateBinder)
        return;
    Guard([this] {
        AimAtModuleAgent(m_stateBinder);
        m_stateBinder->Load();
    });
}

bool CDhcpServerSettingsPage::ApplyServerState()
{
    if (!m_stateBinder)
        return false;
    return Guard([this] {
        AimAtModuleAgent(m_stateBinder);
        m_stateBinder->Apply(true, true);
    });
}

void CDhcpServerSettingsPage::OnServerStateChanged()
{
    const int state = ServerState();
    m_dynamic->EnableByServerState(state);
    m_static->EnableByServerState(state);
}

// The dynamic pool

CDhcpDynamicPoolPage::CDhcpDynamicPoolPage(CDhcpServerSettingsPage *server) : QWidget(server), m_server(server)
{
    auto *box = new QGroupBox(tr("Dynamic Pool Settings"), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    auto *form = new QFormLayout(box);
    QWidget *fields[std::size(kPoolFields)] = {};
    for (int entry = PoolStart; entry <= PoolStatus; ++entry) {
        QWidget *field = nullptr;
        switch (entry) {
        case PoolRange:
        case PoolLease:
            field = new CNumberEdit(box);
            break;
        case PoolDomain: {
            auto *edit = new CAsciiEdit(box);
            edit->setMaxLength(64);
            field = edit;
            break;
        }
        case PoolStatus:
            field = new CNotifyComboBox(box);
            break;
        default:
            field = new CNotifyIPAddressCtrl(box);
            break;
        }
        field->setObjectName(QLatin1String(kPoolFields[entry].name));
        form->addRow(tr(kPoolFields[entry].label), field);
        fields[entry] = field;
    }
    auto *apply = new QPushButton(tr("Apply"), box);
    apply->setObjectName(QStringLiteral("poolApply"));
    form->addRow(apply);
    connect(apply, &QPushButton::clicked, this, &CDhcpDynamicPoolPage::OnApply);

    m_server->RunGuarded([&] {
        m_binder = new CPageBinder(this);
        m_binder->SetTable(m_server->Model().dynamicPool, SVT_SV);
        for (int entry = PoolStart; entry <= PoolStatus; ++entry)
            m_binder->Bind(entry, fields[entry]);
        connect(m_binder, &CPageBinderBase::BusyChanged, m_server, &CDhcpServerSettingsPage::NoteRequests);
        connect(m_binder, &CPageBinderBase::Loaded, this, &CDhcpDynamicPoolPage::OnPoolLoaded);
        connect(m_binder, &CPageBinderBase::Applied, this, &CDhcpDynamicPoolPage::OnPoolWritten);
    });
}

bool CDhcpDynamicPoolPage::IsBusy() const
{
    return m_binder && m_binder->IsBusy();
}

quint32 CDhcpDynamicPoolPage::Start() const
{
    return PageHelpers::IpTextToNumber(findChild<CNotifyIPAddressCtrl *>(QStringLiteral("poolStart"))->Address());
}

quint32 CDhcpDynamicPoolPage::Range() const
{
    return PageHelpers::IpTextToNumber(findChild<QLineEdit *>(QStringLiteral("poolRange"))->text());
}

void CDhcpDynamicPoolPage::EnableByServerState(int state)
{
    for (const PoolField &field : kPoolFields)
        findChild<QWidget *>(QLatin1String(field.name))->setEnabled(state == CDhcpServerSettingsPage::kServerEnabled);
}

void CDhcpDynamicPoolPage::Refresh()
{
    if (!m_binder || IsBusy() || !m_server->TestConnection())
        return;
    m_server->LoadServerState();
    m_server->LoadPartBinder(m_binder);
    m_server->OnServerStateChanged();
}

void CDhcpDynamicPoolPage::OnPoolLoaded(const SnmpResult &result)
{
    m_server->ShowStatus(result.message);
}

PageCheck CDhcpDynamicPoolPage::CheckPool()
{
    const DhcpServerModel &model = m_server->Model();
    auto *start = findChild<CNotifyIPAddressCtrl *>(QStringLiteral("poolStart"));
    auto *range = findChild<QLineEdit *>(QStringLiteral("poolRange"));
    const auto address = [this](const char *name) { return findChild<CNotifyIPAddressCtrl *>(QLatin1String(name)); };
    // An address field refused: emptied, with the focus.
    const auto refuse = [](CNotifyIPAddressCtrl *field, const QString &message) {
        field->ClearAddress();
        return PageCheck(message, field);
    };
    if (start->IsBlank())
        return {tr("Please input valid IP address"), start};
    if (model.rangeCheckedFirst) {
        const int value = range->text().trimmed().toInt();
        if (value < 1 || value > 255) {
            range->clear();
            return {tr("The range must set between 1-255."), range, false, tr("Modules")};
        }
    } else if (range->text().isEmpty()) {
        return {tr("Please input a number between 1 and 255."), range};
    }
    const quint32 system = PageHelpers::IpTextToNumber(m_server->SystemAddress());
    const quint32 first = Start();
    const quint32 size = Range();
    if (InPool(system, first, size))
        return {tr("Reject: The DHCP dynamic IP pool will cover system IP."), nullptr};
    for (const QString &taken : m_server->StaticPage()->ShownAddresses()) {
        if (InPool(PageHelpers::IpTextToNumber(taken), first, size))
            return {tr("Reject: The DHCP dynamic IP pool will cover Static IP."), nullptr};
    }
    if (!model.isValidIpAddress(start->Address()))
        return refuse(start, tr("Please input valid IP address"));
    if (!model.isValidIpAddress(address("poolGateway")->Address()))
        return refuse(address("poolGateway"), tr("Please input valid Gateway."));
    // WINS and DNS may stay empty.
    for (const auto &[name, message] : {std::pair{"poolWins", QT_TR_NOOP("Please input valid Wins.")},
                                        std::pair{"poolDns", QT_TR_NOOP("Please input valid DNS.")}}) {
        const QString text = address(name)->Address();
        if (!model.isValidIpAddress(text) && text != QLatin1String(kNoAddress))
            return refuse(address(name), tr(message));
    }
    if (!model.isValidSubnetMask(address("poolMask")->Address()))
        return refuse(address("poolMask"), tr("Please input valid SubMask."));
    if (first == system) {
        start->ClearAddress();
        return {tr("Reject:DHCPS dynamic IP pool will cover system IP"), nullptr};
    }
    auto *lease = findChild<QLineEdit *>(QStringLiteral("poolLease"));
    const int seconds = PageHelpers::ParseNumber(lease->text(), 0);
    if (seconds < 60 || seconds > kLongestLease)
        return {tr("Please input a number between 60 and 31536000!"), lease};
    const int count = PageHelpers::ParseNumber(range->text(), 0);
    if (count < 1 || count > 255)
        return {tr("Please input a number between 1 and 255!"), range};
    return PageCheck::Pass();
}

void CDhcpDynamicPoolPage::OnApply()
{
    if (!m_binder || m_server->IsBusy())
        return;
    // A server switched off: only the switch is written.
    if (m_server->ServerState() != CDhcpServerSettingsPage::kServerEnabled) {
        if (m_server->TestConnection() && m_server->ApplyServerState())
            m_server->ShowStatus(tr("Setting Success."));
        return;
    }
    const PageCheck refusal = CheckPool();
    if (!refusal.Passed()) {
        m_server->Refuse(refusal);
        return;
    }
    if (!m_server->TestConnection())
        return;
    // The switch follows once the pool's write has ended.
    m_server->RunGuarded([this] {
        CDhcpServerSettingsPage::Aim(m_binder);
        m_binder->Apply(true, true);
    });
}

void CDhcpDynamicPoolPage::OnPoolWritten(const SnmpResult &result)
{
    const bool switched = m_server->ApplyServerState();
    if (result.code != 0)
        m_server->ShowStatus(result.message);
    else if (switched)
        m_server->ShowStatus(tr("Setting Success."));
}

// The current pools

CDhcpCurrentPoolsPage::CDhcpCurrentPoolsPage(CDhcpServerSettingsPage *server) : QWidget(server), m_server(server)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto listIn = [&](const QString &title, const char *name) {
        auto *box = new QGroupBox(title, this);
        auto *boxLayout = new QVBoxLayout(box);
        auto *list = new CNotifyListCtrl(box);
        list->setObjectName(QLatin1String(name));
        boxLayout->addWidget(list);
        layout->addWidget(box);
        return list;
    };
    CNotifyListCtrl *dynamicList = listIn(tr("Current DHCP Dynamic Pools"), "currentDynamicList");
    CNotifyListCtrl *staticList = listIn(tr("Current DHCP Static Pools"), "currentStaticList");
    auto *refresh = new QPushButton(tr("Refresh"), this);
    refresh->setObjectName(QStringLiteral("currentRefresh"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(refresh);
    layout->addLayout(buttons);
    connect(refresh, &QPushButton::clicked, this, &CDhcpCurrentPoolsPage::Refresh);

    m_server->RunGuarded([&] {
        const DhcpServerModel &model = m_server->Model();
        for (auto [binder, table, list] : {std::tuple{&m_dynamicList, model.currentDynamic, dynamicList},
                                           std::tuple{&m_staticList, model.currentStatic, staticList}}) {
            *binder = new CPageBinder(this);
            (*binder)->SetTable(table, MVT_UMV, 1);
            (*binder)->SetListCtrl(list, false);
            connect(*binder, &CPageBinderBase::BusyChanged, m_server, &CDhcpServerSettingsPage::NoteRequests);
            connect(*binder, &CPageBinderBase::Loaded, this,
                    [this](const SnmpResult &result) { m_server->ShowStatus(result.message); });
        }
    });
}

bool CDhcpCurrentPoolsPage::IsBusy() const
{
    return (m_dynamicList && m_dynamicList->IsBusy()) || (m_staticList && m_staticList->IsBusy());
}

void CDhcpCurrentPoolsPage::Refresh()
{
    if (!m_dynamicList || IsBusy())
        return;
    m_server->ShowStatus(tr("Refresh..."));
    m_server->LoadPartBinder(m_dynamicList);
    m_server->LoadPartBinder(m_staticList);
}
