#include "templates/template_pages.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/ipv4_address.h"
#include "platform/ado_exception.h"
#include "templates/moldwork_state.h"
#include "templates/template_apply.h"
#include "templates/template_editor.h"
#include "templates/template_store.h"
#include "templates/template_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("Moldwork", text);
}

constexpr int kMaxNameLength = 64;
constexpr int kMaxPasswordLength = 12;
// The administrator account a new template offers.
constexpr char kDefaultAdminName[] = "admin";
constexpr char kDefaultTemplateName[] = "Default Template";

// The General page's boxes and the content-selection bits they stand for.
constexpr int kContentBits[CProDlgGeneral::BoxCount] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};

// A content row of the General page: its box, its 11A and 11G boxes and the
// page kinds of its bands.
struct ContentRow
{
    int box;
    int box11a;
    int box11g;
    int kind11a;
    int kind11g;
};
constexpr ContentRow kContentRows[] = {
    {CProDlgGeneral::Wireless, CProDlgGeneral::Wireless11a, CProDlgGeneral::Wireless11g, TemplatePageOrder::Wireless11a,
     TemplatePageOrder::Wireless11g},
    {CProDlgGeneral::Security, CProDlgGeneral::Security11a, CProDlgGeneral::Security11g, TemplatePageOrder::Security11a,
     TemplatePageOrder::Security11g},
    {CProDlgGeneral::Filter, CProDlgGeneral::Filter11a, CProDlgGeneral::Filter11g, TemplatePageOrder::Filter11a,
     TemplatePageOrder::Filter11g},
};

constexpr const char *kTimeouts[] = {"1 Min", "3 Mins", "5 Mins", "10 Mins", "15 Mins", "Never"};
constexpr const char *kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QTreeWidget *MakeList(const QStringList &headings, const QList<int> &widths)
{
    auto *list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headings);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < widths.size(); ++i) {
        list->setColumnWidth(i, widths[i]);
        list->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    }
    return list;
}

} // namespace

// ---------------------------------------------------------------------------
// The base

CProPageTemplet::CProPageTemplet(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    setObjectName(caption);
}

bool CProPageTemplet::ReadFromSheet(bool, COptionSheet *)
{
    return true;
}

bool CProPageTemplet::WriteToSheet(COptionSheet *)
{
    return true;
}

COptionSheet *CProPageTemplet::ReadSource(COptionSheet *source) const
{
    if (source)
        return source;
    return m_sheet && m_sheet->Contains(this) ? m_sheet : nullptr;
}

void CProPageTemplet::ForEachLine(COptionSheet *sheet, const std::function<void(const QString &, const QString &)> &take)
{
    for (const QString &line : std::as_const(sheet->Lines()))
        take(TemplateText::KeyOf(line), TemplateText::ValueOf(line));
}

void CProPageTemplet::SelectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
}

bool CProPageTemplet::Checking() const
{
    return m_sheet && m_sheet->Validating();
}

void CProPageTemplet::Say(const QString &text) const
{
    ModalSeam::Message(window(), ModalSeam::Icon::Warning, text);
}

// ---------------------------------------------------------------------------
// General

CProDlgGeneral::CProDlgGeneral(QWidget *parent) : CProPageTemplet(Tr("General"), parent)
{
    m_name = new QLineEdit;
    m_name->setMaxLength(kMaxNameLength);
    m_creator = new QLineEdit(ModuleState().userName);
    m_creator->setMaxLength(kMaxNameLength);
    m_creator->setEnabled(false);
    m_created = MoldworkClock::Now();
    m_time = new QDateTimeEdit(m_created);
    m_time->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    m_time->setEnabled(false);

    auto *basic = new QGroupBox(Tr("Basic Info"));
    auto *form = new QFormLayout(basic);
    form->addRow(Tr("Name :"), m_name);
    form->addRow(Tr("Creator :"), m_creator);
    form->addRow(Tr("Time :"), m_time);

    const char *texts[BoxCount] = {"System", "Wireless", "11A", "11G", "Security", "11A", "11G", "Filter", "11A", "11G"};
    for (int i = 0; i < BoxCount; ++i) {
        m_boxes[i] = new QCheckBox(Tr(texts[i]));
        connect(m_boxes[i], &QCheckBox::clicked, this, [this, i] { OnContentClicked(i); });
    }
    auto *content = new QGroupBox(Tr("Content Selection"));
    auto *grid = new QGridLayout(content);
    grid->addWidget(m_boxes[System], 0, 0);
    int line = 1;
    for (const ContentRow &row : kContentRows) {
        grid->addWidget(m_boxes[row.box], line, 0);
        grid->addWidget(m_boxes[row.box11a], line, 1);
        grid->addWidget(m_boxes[row.box11g], line, 2);
        ++line;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(content);
    layout->addStretch();
}

void CProDlgGeneral::OnContentClicked(int box)
{
    if (!m_sheet)
        return;
    if (box == System) {
        m_sheet->ShowContentPage(TemplatePageOrder::System, m_boxes[System]->isChecked());
        return;
    }
    for (const ContentRow &row : kContentRows) {
        if (box != row.box && box != row.box11a && box != row.box11g)
            continue;
        QCheckBox *a = m_boxes[row.box11a];
        QCheckBox *g = m_boxes[row.box11g];
        if (!m_boxes[row.box]->isChecked()) {
            m_sheet->ShowContentPage(row.kind11a, false);
            m_sheet->ShowContentPage(row.kind11g, false);
            return;
        }
        // One band stays ticked: the last ticked band cannot be unticked.
        if (!a->isChecked() && !g->isChecked())
            g->setChecked(true);
        a->setEnabled(!(a->isChecked() && !g->isChecked()));
        g->setEnabled(!(g->isChecked() && !a->isChecked()));
        m_sheet->ShowContentPage(row.kind11a, a->isChecked());
        m_sheet->ShowContentPage(row.kind11g, g->isChecked());
        return;
    }
}

bool CProDlgGeneral::ReadFromSheet(bool isNew, COptionSheet *source)
{
    if (isNew)
        return true;
    COptionSheet *sheet = source ? source : m_sheet;
    if (!sheet)
        return false;
    const TemplateRecord &record = sheet->Template();
    m_name->setText(record.name);
    m_creator->setText(record.creator);
    m_created = record.creatTime;
    m_time->setDateTime(m_created);
    for (int i = 0; i < BoxCount; ++i)
        m_boxes[i]->setChecked(record.contentSel & kContentBits[i]);
    // That template keeps its name.
    if (record.name == QLatin1String(kDefaultTemplateName))
        m_name->setEnabled(false);
    for (int box : {int(System), int(Wireless), int(Security), int(Filter)})
        OnContentClicked(box);
    return true;
}

bool CProDlgGeneral::WriteToSheet(COptionSheet *sheet)
{
    TemplateRecord &record = sheet->Template();
    record.name = m_name->text();
    record.creator = m_creator->text();
    record.creatTime = m_created;
    int bits = m_boxes[System]->isChecked() ? kContentBits[System] : 0;
    for (const ContentRow &row : kContentRows) {
        if (!m_boxes[row.box]->isChecked())
            continue;
        bits |= kContentBits[row.box];
        if (m_boxes[row.box11a]->isChecked())
            bits |= kContentBits[row.box11a];
        if (m_boxes[row.box11g]->isChecked())
            bits |= kContentBits[row.box11g];
    }
    record.contentSel = bits;
    return true;
}

bool CProDlgGeneral::OnKillActive()
{
    return !Checking() || ValidateName();
}

bool CProDlgGeneral::ValidateName()
{
    const QString name = m_name->text();
    if (name.isEmpty()) {
        Say(Tr("The Template Name can't be NULL, Please input Template Name."));
        m_name->setFocus();
        return false;
    }
    if (m_sheet && name == m_sheet->Template().name)
        return true;
    try {
        if (TemplateStore(ModuleState().database).Exists(name)) {
            Say(Tr("The Template Name already exists!"));
            m_name->setFocus();
            return false;
        }
    } catch (const CADOException &error) {
        Say(error.GetErrorText());
    }
    return true;
}

// ---------------------------------------------------------------------------
// Device

CProDlgDeviceSel::CProDlgDeviceSel(QWidget *parent) : CProPageTemplet(Tr("Device"), parent)
{
    m_byGroup = new QRadioButton(Tr("By Group"));
    m_byIp = new QRadioButton(Tr("By IP"));
    m_byGroup->setChecked(true);
    m_groups = MakeList({Tr("Group Name"), Tr("Sort")}, {160, 196});
    m_devices = MakeList({Tr("IP Address"), Tr("Model Name")}, {160, 196});
    connect(m_byGroup, &QRadioButton::clicked, this, &CProDlgDeviceSel::ModeClicked);
    connect(m_byIp, &QRadioButton::clicked, this, &CProDlgDeviceSel::ModeClicked);
    // The item value is the changed-tick mark: 1 while the device's tick
    // differs from what was stored.
    connect(m_devices, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!m_devices->isEnabled() || column != 0)
            return;
        const int state = item->checkState(0) == Qt::Checked;
        if (item->data(1, Qt::UserRole + 1).toInt() == state)
            return;
        item->setData(1, Qt::UserRole + 1, state);
        item->setData(0, Qt::UserRole, item->data(0, Qt::UserRole).toInt() == 0 ? 1 : 0);
    });

    auto *groupBox = new QGroupBox;
    auto *groupLayout = new QVBoxLayout(groupBox);
    groupLayout->addWidget(m_byGroup);
    groupLayout->addWidget(m_groups);
    auto *ipBox = new QGroupBox;
    auto *ipLayout = new QVBoxLayout(ipBox);
    ipLayout->addWidget(m_byIp);
    ipLayout->addWidget(m_devices);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(groupBox);
    layout->addWidget(ipBox);
}

void CProDlgDeviceSel::BuildLists(COptionSheet *sheet)
{
    TemplateRecord &record = sheet->Template();
    record.groups.clear();
    record.devices.clear();
    QStringList models;
    for (const ApplyPlugin &plugin : ResolveApplyPlugins(ModuleState().pluginModules))
        models << plugin.model;
    try {
        TemplateStore store(ModuleState().database);
        record.groups = store.GroupChoices(models);
        record.devices = store.DeviceChoices();
        store.RemoveOrphanDeviceRows();
    } catch (const CADOException &error) {
        if (record.groups.isEmpty())
            for (const QString &model : std::as_const(models))
                record.groups << GroupSelection{QLatin1String(kSortModel), model, 0};
        Say(error.GetErrorText());
    }
}

bool CProDlgDeviceSel::ReadFromSheet(bool isNew, COptionSheet *source)
{
    COptionSheet *sheet = source ? source : m_sheet;
    if (!sheet)
        return false;
    BuildLists(sheet);
    TemplateRecord &record = sheet->Template();
    if (!isNew) {
        TemplateStore store(ModuleState().database);
        const QString loaded = sheet->LoadedName();
        for (GroupSelection &group : record.groups) {
            try {
                if (store.HasGroupRow(loaded, group))
                    group.selected = 1;
            } catch (const CADOException &error) {
                Say(error.GetErrorText());
            }
        }
        for (DeviceSelection &device : record.devices) {
            try {
                if (store.HasDeviceRow(loaded, device))
                    device.selected = 1;
            } catch (const CADOException &error) {
                Say(error.GetErrorText());
            }
        }
    }
    (record.deviceType == kSelectByIp ? m_byIp : m_byGroup)->setChecked(true);
    ShowLists();
    return true;
}

void CProDlgDeviceSel::ShowLists()
{
    const TemplateRecord &record = m_sheet->Template();
    const QSignalBlocker quiet(m_devices);
    m_groups->clear();
    m_devices->clear();
    for (const GroupSelection &group : record.groups) {
        auto *item = new QTreeWidgetItem(m_groups, {group.groupName, group.sort});
        item->setCheckState(0, group.selected ? Qt::Checked : Qt::Unchecked);
    }
    for (const DeviceSelection &device : record.devices) {
        auto *item = new QTreeWidgetItem(m_devices, {device.ip, device.model});
        item->setCheckState(0, device.selected ? Qt::Checked : Qt::Unchecked);
        item->setData(0, Qt::UserRole, device.changed);
        item->setData(1, Qt::UserRole + 1, device.selected ? 1 : 0);
    }
    ModeClicked();
}

void CProDlgDeviceSel::ModeClicked()
{
    m_groups->setEnabled(!m_byIp->isChecked());
    m_devices->setEnabled(m_byIp->isChecked());
}

void CProDlgDeviceSel::StoreSelection()
{
    if (!m_sheet)
        return;
    TemplateRecord &record = m_sheet->Template();
    record.deviceType = m_byIp->isChecked() ? kSelectByIp : kSelectByGroup;
    if (record.deviceType == kSelectByIp) {
        for (int n = 0; n < m_devices->topLevelItemCount() && n < record.devices.size(); ++n) {
            const QTreeWidgetItem *item = m_devices->topLevelItem(n);
            record.devices[n].selected = item->checkState(0) == Qt::Checked;
            record.devices[n].changed = item->data(0, Qt::UserRole).toInt();
        }
    } else {
        for (int n = 0; n < m_groups->topLevelItemCount() && n < record.groups.size(); ++n)
            record.groups[n].selected = m_groups->topLevelItem(n)->checkState(0) == Qt::Checked;
    }
}

bool CProDlgDeviceSel::OnKillActive()
{
    StoreSelection();
    return true;
}

bool CProDlgDeviceSel::WriteToSheet(COptionSheet *)
{
    StoreSelection();
    return true;
}

// ---------------------------------------------------------------------------
// Schedule

CProSchdulePage::CProSchdulePage(QWidget *parent) : CProPageTemplet(Tr("Schedule"), parent)
{
    m_modes = new QButtonGroup(this);
    const char *modes[] = {"Disable", "Specify Time", "Specify Interval", "Specify Date"};
    for (int i = 0; i < 4; ++i)
        m_modes->addButton(new QRadioButton(Tr(modes[i])), i);
    m_modes->button(kRunDisabled)->setChecked(true);
    for (int i = 0; i < 7; ++i)
        m_days[i] = new QCheckBox(Tr(kDays[i]));
    m_interval = new QSpinBox;
    m_interval->setRange(1, 30);
    m_interval->setValue(1);
    m_interval->setAlignment(Qt::AlignCenter);
    m_runTime = MoldworkClock::Now();
    m_date = new QDateEdit(m_runTime.date());
    m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    m_time = new QTimeEdit(m_runTime.time());
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    connect(m_modes, &QButtonGroup::idClicked, this, &CProSchdulePage::UpdateControls);

    auto *layout = new QGridLayout(this);
    layout->addWidget(m_modes->button(kRunDisabled), 0, 0);
    layout->addWidget(m_modes->button(kRunWeekdays), 1, 0);
    auto *days = new QGridLayout;
    for (int i = 0; i < 7; ++i)
        days->addWidget(m_days[i], i / 4, i % 4);
    layout->addLayout(days, 1, 1);
    layout->addWidget(m_modes->button(kRunInterval), 2, 0);
    auto *every = new QHBoxLayout;
    every->addWidget(new QLabel(Tr("Every")));
    every->addWidget(m_interval);
    every->addWidget(new QLabel(Tr("Day(s)")));
    every->addStretch();
    layout->addLayout(every, 2, 1);
    layout->addWidget(m_modes->button(kRunOnce), 3, 0);
    auto *date = new QHBoxLayout;
    date->addWidget(new QLabel(Tr("Date:")));
    date->addWidget(m_date);
    date->addStretch();
    layout->addLayout(date, 3, 1);
    auto *time = new QHBoxLayout;
    time->addWidget(new QLabel(Tr("Run Time")));
    time->addWidget(m_time);
    time->addStretch();
    layout->addLayout(time, 4, 0, 1, 2);
    layout->setRowStretch(5, 1);
    UpdateControls();
}

QRadioButton *CProSchdulePage::Mode(int runStatus) const
{
    return qobject_cast<QRadioButton *>(m_modes->button(runStatus));
}

int CProSchdulePage::RunMode() const
{
    return std::max(m_modes->checkedId(), 0);
}

void CProSchdulePage::SetRunMode(int mode)
{
    if (QAbstractButton *button = m_modes->button(mode))
        button->setChecked(true);
}

void CProSchdulePage::UpdateControls()
{
    const int mode = RunMode();
    for (QCheckBox *day : m_days)
        day->setEnabled(mode == kRunWeekdays);
    m_interval->setEnabled(mode == kRunInterval);
    m_time->setEnabled(mode != kRunDisabled);
    m_date->setEnabled(mode == kRunOnce);
}

void CProSchdulePage::OnSetActive()
{
    if (!m_sheet)
        return;
    m_sheet->Device()->StoreSelection();
    const TemplateRecord &record = m_sheet->Template();
    const bool targets = record.HasSelection();
    for (QAbstractButton *button : m_modes->buttons())
        button->setEnabled(targets);
    SetRunMode(targets ? record.runStatus : kRunDisabled);
    UpdateControls();
}

bool CProSchdulePage::OnKillActive()
{
    // A typed interval outside 1 to 30 days is refused on the page.
    if (RunMode() == kRunInterval && !m_interval->hasAcceptableInput()) {
        Say(Tr("Please input an interval of 1 to 30 days."));
        m_interval->setFocus();
        return false;
    }
    if (m_sheet)
        m_sheet->Template().runStatus = RunMode();
    return true;
}

bool CProSchdulePage::OnWizardFinish()
{
    if (RunMode() == kRunWeekdays && std::none_of(std::begin(m_days), std::end(m_days), [](QCheckBox *d) { return d->isChecked(); })) {
        Say(Tr("Please select date from Mondy to Sunday "));
        return false;
    }
    return true;
}

bool CProSchdulePage::WriteToSheet(COptionSheet *sheet)
{
    TemplateRecord &record = sheet->Template();
    const int mode = RunMode();
    record.runStatus = record.HasSelection() ? mode : kRunDisabled;
    QDateTime runTime(m_runTime.date(), m_time->time());
    if (mode == kRunOnce)
        runTime = QDateTime(m_date->date(), m_time->time());
    record.runTime = runTime;
    record.intervalDays = m_interval->value();
    int mask = 0;
    for (int i = 0; i < 7; ++i) {
        if (m_days[i]->isChecked())
            mask |= 1 << i;
    }
    record.weekDay = mask;
    return true;
}

bool CProSchdulePage::ReadFromSheet(bool isNew, COptionSheet *source)
{
    if (isNew)
        return true;
    COptionSheet *sheet = source ? source : m_sheet;
    if (!sheet)
        return false;
    const TemplateRecord &record = sheet->Template();
    const int mode = record.HasSelection() ? record.runStatus : kRunDisabled;
    SetRunMode(mode);
    m_runTime = record.runTime;
    m_time->setTime(m_runTime.time());
    m_interval->setValue(record.intervalDays);
    for (int i = 0; i < 7; ++i)
        m_days[i]->setChecked(record.weekDay & (1 << i));
    if (mode == kRunOnce)
        m_date->setDate(m_runTime.date());
    UpdateControls();
    return true;
}

// ---------------------------------------------------------------------------
// System

CProSystemPage::CProSystemPage(QWidget *parent) : CProPageTemplet(Tr("System"), parent)
{
    m_lan = new QCheckBox(Tr("LAN Settings"));
    m_mask = new CNotifyIPAddressCtrl;
    m_mask->SetAddress(QStringLiteral("255.255.255.0"));
    m_gateway = new CNotifyIPAddressCtrl;
    m_admin = new QCheckBox(Tr("Admin"));
    m_user = new QLineEdit(QLatin1String(kDefaultAdminName));
    m_user->setMaxLength(kMaxNameLength);
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(kMaxPasswordLength);
    m_misc = new QCheckBox(Tr("Misc"));
    m_none = new QRadioButton(Tr("None"));
    m_telnet = new QRadioButton(Tr("Telnet"));
    m_telnet->setChecked(true);
    m_timeout = new QComboBox;
    for (const char *text : kTimeouts)
        m_timeout->addItem(Tr(text));
    m_timeout->setCurrentIndex(2);
    m_checkAll = new QPushButton(Tr("Check All"));
    m_clearAll = new QPushButton(Tr("Clear All"));
    connect(m_none, &QRadioButton::clicked, this, &CProSystemPage::ProtocolClicked);
    connect(m_telnet, &QRadioButton::clicked, this, &CProSystemPage::ProtocolClicked);
    connect(m_checkAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox *box : {m_lan, m_admin, m_misc})
            box->setChecked(true);
    });
    connect(m_clearAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox *box : {m_lan, m_admin, m_misc})
            box->setChecked(false);
    });

    auto *lan = new QGroupBox;
    auto *lanForm = new QFormLayout(lan);
    lanForm->addRow(m_lan);
    lanForm->addRow(Tr("Subnet Mask"), m_mask);
    lanForm->addRow(Tr("Default Gateway"), m_gateway);
    auto *admin = new QGroupBox;
    auto *adminForm = new QFormLayout(admin);
    adminForm->addRow(m_admin);
    adminForm->addRow(Tr("User Name"), m_user);
    adminForm->addRow(Tr("Password"), m_password);
    auto *misc = new QGroupBox;
    auto *miscForm = new QFormLayout(misc);
    miscForm->addRow(m_misc);
    auto *protocol = new QHBoxLayout;
    protocol->addWidget(m_none);
    protocol->addWidget(m_telnet);
    miscForm->addRow(Tr("Console Protocol"), protocol);
    miscForm->addRow(Tr("Timeout"), m_timeout);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_checkAll);
    buttons->addWidget(m_clearAll);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lan);
    layout->addWidget(admin);
    layout->addWidget(misc);
    layout->addLayout(buttons);
    layout->addStretch();
    ProtocolClicked();
}

bool CProSystemPage::OwnsKey(const QString &key)
{
    static const QStringList keys = {QStringLiteral("mask"), QStringLiteral("gateway"), QStringLiteral("username"),
                                     QStringLiteral("password"), QStringLiteral("telnet_option"),
                                     QStringLiteral("telnet_timeout")};
    return keys.contains(key);
}

void CProSystemPage::ProtocolClicked()
{
    m_timeout->setEnabled(m_telnet->isChecked());
}

bool CProSystemPage::OnKillActive()
{
    return !Checking() || ValidateAddresses();
}

bool CProSystemPage::ValidateAddresses()
{
    if (!m_lan->isChecked())
        return true;
    if (!IsPageSubnetMask(m_mask->IsBlank() ? QString() : m_mask->Address())) {
        Say(Tr("Please input valid Subnet Mask."));
        return false;
    }
    if (m_gateway->IsBlank() || IsPageHostAddress(m_gateway->Address()))
        return true;
    Say(Tr("Please input valid Gateway."));
    return false;
}

bool CProSystemPage::WriteToSheet(COptionSheet *sheet)
{
    QStringList &lines = sheet->Lines();
    if (m_lan->isChecked()) {
        lines << QStringLiteral("mask=%1").arg(m_mask->IsBlank() ? QString() : m_mask->Address());
        lines << QStringLiteral("gateway=%1").arg(m_gateway->IsBlank() ? QString() : m_gateway->Address());
    }
    if (m_admin->isChecked()) {
        lines << QStringLiteral("username=%1").arg(m_user->text());
        lines << QStringLiteral("password=%1").arg(m_password->text());
    }
    if (m_misc->isChecked()) {
        if (m_telnet->isChecked()) {
            lines << QStringLiteral("telnet_option=Enable");
            lines << QStringLiteral("telnet_timeout=%1").arg(m_timeout->currentText());
        } else {
            lines << QStringLiteral("telnet_option=Disable");
        }
    }
    return true;
}

bool CProSystemPage::ReadFromSheet(bool isNew, COptionSheet *source)
{
    if (isNew)
        return true;
    COptionSheet *sheet = ReadSource(source);
    if (!sheet)
        return false;
    ForEachLine(sheet, [this](const QString &key, const QString &value) {
        if (key == QLatin1String("mask")) {
            m_lan->setChecked(true);
            m_mask->SetAddress(value);
        } else if (key == QLatin1String("gateway")) {
            m_lan->setChecked(true);
            m_gateway->SetAddress(value);
        } else if (key == QLatin1String("username")) {
            m_admin->setChecked(true);
            m_user->setText(value);
        } else if (key == QLatin1String("password")) {
            m_admin->setChecked(true);
            m_password->setText(value);
        } else if (key == QLatin1String("telnet_option")) {
            m_misc->setChecked(true);
            (value == QLatin1String("Disable") ? m_none : m_telnet)->setChecked(true);
        } else if (key == QLatin1String("telnet_timeout")) {
            m_misc->setChecked(true);
            SelectText(m_timeout, value);
        }
    });
    ProtocolClicked();
    return true;
}
