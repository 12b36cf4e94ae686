/*
 * Builds the controls of the VLAN page's four tabs and holds their state; reading and writing the
 * device is left to the users of the getters. The two list tabs each pair a hidden copy of a
 * device table with a visible list, and FillList rebuilds the visible one, so it has to run after
 * the hidden rows change. The editor keeps each port's membership as the checked id of a button
 * group, and the PVID tab keeps its mode in a hidden check box that the radio buttons mirror. Port
 * numbers index the names, table columns, button groups and PVID fields alike, so the port order
 * must stay the same everywhere.
 */
#include "plugins/trx5720/pages/vlan/vlan_tabs.h"

#include "common/controls/notify_list_ctrl.h"
#include "plugins/trx5720/controls/image_button.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace Trx5720 {

namespace {

constexpr int kVlanVidDigits = 4;     // 1 to 4094
constexpr int kVlanNameLength = 32;
constexpr int kVlanChoices = 3;       // Untag, Tag, Not Member
constexpr int kVlanChoiceTag = 1;
const char *const kVlanChoiceLabels[kVlanChoices] = {"Untag", "Tag", "Not Member"};
// Indexed by port number. The extra element is the first SSID port, which has a name of its own
// instead of an S- number.
const char *const kVlanFixedPortNames[kVlanFirstSsidPort + 1] = {"Mgmt", "LAN", "Primary"};

// Digits only: the checks refuse what the device cannot hold.
QLineEdit *VlanNumberEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(kVlanVidDigits);
    // The pattern also accepts an empty text and numbers such as 0 or 9999, so a field's content
    // still needs a range check before use. The edit owns the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// A list over the whole tab, as the device's other lists show.
CNotifyListCtrl *VlanVisibleList(QWidget *tab, const QString &name, const QList<QPair<QString, int>> &columns)
{
    auto *list = new CNotifyListCtrl(tab);
    list->setObjectName(name);
    for (const auto &[title, width] : columns)
        list->InsertColumn(list->ColumnCount(), title, width);
    return list;
}

// The binder's copy of a device table, never shown.
CNotifyListCtrl *VlanHiddenRows(QWidget *tab, const QString &name)
{
    auto *rows = new CNotifyListCtrl(tab);
    rows->setObjectName(name);
    rows->hide();
    return rows;
}

// Covers ports 2 to 9, the primary SSID included; the upper bound is the first WDS port and is
// itself outside.
bool VlanSsidPort(int port)
{
    return port >= kVlanFirstSsidPort && port < kVlanFirstWdsPort;
}

} // namespace

// The port must not be negative, as it indexes the fixed names directly. Port 2 is still a fixed
// name, port 3 gives S-1 (3 - 2), port 9 S-7, port 10 W-1 (10 - 10 + 1) and port 17 W-8.
QString VlanPortName(int port)
{
    if (port <= kVlanFirstSsidPort)
        return QLatin1String(kVlanFixedPortNames[port]);
    if (port < kVlanFirstWdsPort)
        return QStringLiteral("S-%1").arg(port - kVlanFirstSsidPort);
    return QStringLiteral("W-%1").arg(port - kVlanFirstWdsPort + 1);
}

// The editor's order runs opposite to the device's values: choice 0 becomes 2, 1 stays 1 and 2
// becomes 0. Any other number, such as the -1 of a group with nothing checked, counts as untagged.
int VlanMembershipFromChoice(int choice)
{
    switch (choice) {
    case 1:
        return VlanTagged;
    case 2:
        return VlanNotMember;
    default:
        return VlanUntagged;
    }
}

QString VlanMembershipText(int membership)
{
    switch (membership) {
    case VlanNotMember:
        return QStringLiteral("none");
    case VlanTagged:
        return QStringLiteral("tag");
    default:
        return QStringLiteral("untag");
    }
}

// Text that is empty, not a number or too large for an int gives 0, the same result as a typed
// "0", so callers cannot tell these apart.
int VlanParseNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

CVlanListTab::CVlanListTab(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The columns fit the tab as the window opens, and a little narrower:
    // the port columns hold a few ports' names (longer lists end in "...",
    // the whole list in the cell's tip), the two empty columns close it.
    m_list = VlanVisibleList(this, QStringLiteral("vlanList"),
                             {{tr("VID"), 60},
                              {tr("VLAN Name"), 160},
                              {tr("Untag VLAN Ports"), 160},
                              {tr("Tag VLAN Ports"), 160},
                              {QString(), 50},
                              {QString(), 50}});
    layout->addWidget(m_list);
    m_rows = VlanHiddenRows(this, QStringLiteral("vlanRows"));
}

void CVlanListTab::FillList()
{
    m_list->DeleteAllItems();
    for (int row = 0; row < m_rows->RowCount(); ++row) {
        const QString vid = m_rows->ItemValue(row, VlanRowVid);
        // A free row has VID 0, and unreadable text parses to 0 too. Skipping such rows means that
        // a row number in the visible list need not match the one in the hidden rows.
        if (VlanParseNumber(vid) == 0)
            continue;
        QStringList untagged, tagged;
        for (int port = 0; port < kVlanPorts; ++port) {
            // Port 0 is in column 3 and port 17 in column 20. Text that does not parse gives 0,
            // which equals VlanNotMember, so the port then appears in neither list.
            const int membership = VlanParseNumber(m_rows->ItemValue(row, VlanRowFirstPort + port));
            if (membership == VlanUntagged)
                untagged << VlanPortName(port);
            else if (membership == VlanTagged)
                tagged << VlanPortName(port);
        }
        m_list->AppendRow({vid, m_rows->ItemValue(row, VlanRowName), untagged.join(QStringLiteral(", ")),
                           tagged.join(QStringLiteral(", "))});
    }
}

CVlanPortTab::CVlanPortTab(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = VlanVisibleList(this, QStringLiteral("vlanPortList"),
                             {{tr("Port Name"), 160}, {tr("Tag VID"), 160}, {tr("Untag VID"), 160}, {tr("PVID"), 80}});
    layout->addWidget(m_list);
    m_rows = VlanHiddenRows(this, QStringLiteral("vlanPortRows"));
}

void CVlanPortTab::FillList(const QStringList &pvids)
{
    m_list->DeleteAllItems();
    // The device lists its ports in port order: the PVIDs go by position,
    // and rows beyond the ports have none.
    for (int row = 0; row < m_rows->RowCount(); ++row) {
        // The hidden columns are in the device's order, with the name last, and are rearranged
        // here to match the visible headings. value() yields an empty text past the end of the
        // PVIDs, where plain indexing would be out of range.
        m_list->AppendRow({m_rows->ItemValue(row, VlanPortNameColumn), m_rows->ItemValue(row, VlanPortTagVids),
                           m_rows->ItemValue(row, VlanPortUntagVids), pvids.value(row)});
    }
}

CVlanEditTab::CVlanEditTab(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    auto *form = new QFormLayout;
    m_vid = VlanNumberEdit(this, QStringLiteral("vlanVid"));
    m_vid->setMaximumWidth(80);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("vlanName"));
    m_name->setMaxLength(kVlanNameLength);
    m_name->setMinimumWidth(200);
    form->addRow(tr("VID"), m_vid);
    form->addRow(tr("VLAN Name"), m_name);
    // The groups must exist before AddPortGroup, which looks them up by port. They also make the
    // three radio buttons of one port exclusive among themselves; without them all radio buttons
    // sharing a box would exclude each other, leaving one choice for the whole box.
    for (int port = 0; port < kVlanPorts; ++port) {
        auto *group = new QButtonGroup(this);
        group->setObjectName(QStringLiteral("vlanMembers%1").arg(port));
        m_groups << group;
    }
    // The VID and name beside the two fixed ports keep the tab within the
    // page without scrolling.
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    grid->addLayout(form, 0, 0);
    // The names are in choice order, since AddPortGroup picks them by choice number.
    const char *portAll[3] = {"vlanPortUntagAll", "vlanPortTagAll", "vlanPortNotMemberAll"};
    const char *ssidAll[3] = {"vlanSsidUntagAll", "vlanSsidTagAll", "vlanSsidNotMemberAll"};
    const char *wdsAll[3] = {"vlanWdsUntagAll", "vlanWdsTagAll", "vlanWdsNotMemberAll"};
    // Ports 0 to 1, 2 to 9 and 10 to 17, both ends included. The first box goes beside the form in
    // row 0; each later one takes the next free row across both columns, so the order of the calls
    // is the order on screen.
    AddPortGroup(grid, tr("Port  "), 0, kVlanFirstSsidPort - 1, portAll);
    AddPortGroup(grid, tr("MSSID Port"), kVlanFirstSsidPort, kVlanFirstWdsPort - 1, ssidAll);
    AddPortGroup(grid, tr("WDS Port"), kVlanFirstWdsPort, kVlanPorts - 1, wdsAll);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    m_apply = new CImageButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("vlanEditApply"));
    m_add = new CImageButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("vlanAdd"));
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);
    layout->addStretch();
    // Has to come after the port groups are filled, because it looks up each port's radio button.
    // It also gives every port a checked choice from the start.
    Clear();
}

void CVlanEditTab::AddPortGroup(QGridLayout *grid, const QString &title, int first, int last, const char *allNames[3])
{
    auto *box = new QGroupBox(title, this);
    auto *boxGrid = new QGridLayout(box);
    boxGrid->setHorizontalSpacing(4);
    boxGrid->setVerticalSpacing(0);
    boxGrid->setContentsMargins(6, 2, 6, 2);
    for (int port = first; port <= last; ++port)
        boxGrid->addWidget(new QLabel(VlanPortName(port), box), 0, port - first + 1, Qt::AlignHCenter);
    // Column 0 holds the choice labels and the ports start at column 1, so this is the column
    // after the last port: for ports 10 to 17 the ports take columns 1 to 8 and the ALL buttons
    // column 9.
    const int allColumn = last - first + 2;
    boxGrid->addWidget(new QLabel(tr("Select All"), box), 0, allColumn, Qt::AlignHCenter);
    for (int choice = 0; choice < kVlanChoices; ++choice) {
        boxGrid->addWidget(new QLabel(tr(kVlanChoiceLabels[choice]), box), choice + 1, 0);
        for (int port = first; port <= last; ++port) {
            auto *radio = new QRadioButton(box);
            radio->setObjectName(QStringLiteral("vlanMember%1_%2").arg(port).arg(choice));
            // The choice number serves as the button's id, so the group's checked id is the port's
            // choice without any translation.
            m_groups[port]->addButton(radio, choice);
            boxGrid->addWidget(radio, choice + 1, port - first + 1, Qt::AlignHCenter);
        }
        auto *all = new CImageButton(tr("ALL"), box);
        all->setObjectName(QLatin1String(allNames[choice]));
        boxGrid->addWidget(all, choice + 1, allColumn);
        connect(all, &QPushButton::clicked, this, [this, first, last, choice] { ChooseAll(first, last, choice); });
        // The SSID ports' Tag button is kept out of m_allButtons, because UpdateEnabling turns
        // that whole list on when the tab is live.
        if (first == kVlanFirstSsidPort && choice == kVlanChoiceTag)
            m_ssidTagAll = all;
        else
            m_allButtons << all;
    }
    // The fixed ports' group sits beside the VID and name.
    if (first == 0)
        grid->addWidget(box, 0, 1);
    else
        grid->addWidget(box, grid->rowCount(), 0, 1, 2);
}

// Both ends are included. Checking one button releases the port's other two through the exclusive
// group. It works on disabled radio buttons as well, so Clear can reset the tab while it is not
// live.
void CVlanEditTab::ChooseAll(int first, int last, int choice)
{
    for (int port = first; port <= last; ++port)
        m_groups[port]->button(choice)->setChecked(true);
}

int CVlanEditTab::Choice(int port) const
{
    return m_groups[port]->checkedId();
}

void CVlanEditTab::Clear()
{
    ChooseAll(0, kVlanPorts - 1, 0);
    m_name->clear();
    m_vid->clear();
}

void CVlanEditTab::UpdateEnabling(bool live)
{
    m_vid->setEnabled(live);
    m_name->setEnabled(live);
    for (CImageButton *all : std::as_const(m_allButtons))
        all->setEnabled(live);
    // Disabling the SSID ports' Tag radio buttons would not be enough, since ChooseAll checks
    // buttons whether or not they are enabled.
    m_ssidTagAll->setEnabled(false);
    // When live, port 1 offers all three choices while port 5, an SSID port, offers only Untag and
    // Not Member.
    for (int port = 0; port < kVlanPorts; ++port) {
        for (QAbstractButton *radio : m_groups[port]->buttons())
            radio->setEnabled(live && !(VlanSsidPort(port) && m_groups[port]->id(radio) == kVlanChoiceTag));
    }
}

CPvidTab::CPvidTab(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *autoRow = new QHBoxLayout;
    autoRow->addWidget(new QLabel(tr("PVID Auto Assign Status "), this));
    m_auto = new QCheckBox(tr("Enable"), this);
    m_auto->setObjectName(QStringLiteral("vlanAutoAssign"));
    // Holds the mode behind the two radio buttons; UpdateEnabling and ShowAutoMode read it from
    // here, not from them.
    m_auto->hide();
    m_disable = new QRadioButton(tr("Disable"), this);
    m_disable->setObjectName(QStringLiteral("vlanAutoDisable"));
    m_enable = new QRadioButton(tr("Enable"), this);
    m_enable->setObjectName(QStringLiteral("vlanAutoEnable"));
    m_disable->setChecked(true);
    autoRow->addWidget(m_disable);
    autoRow->addWidget(m_enable);
    autoRow->addStretch();
    layout->addLayout(autoRow);
    const struct
    {
        QString title;
        int first, last;
    } groups[] = {{tr("Port  "), 0, kVlanFirstSsidPort - 1},
                  {tr("MSSID Port"), kVlanFirstSsidPort, kVlanFirstWdsPort - 1},
                  {tr("WDS Port"), kVlanFirstWdsPort, kVlanPorts - 1}};
    // The groups run through the ports in ascending order without gaps, so each field's position
    // in m_pvids is its port number, which Pvid relies on.
    for (const auto &group : groups) {
        auto *box = new QGroupBox(group.title, this);
        auto *grid = new QGridLayout(box);
        grid->addWidget(new QLabel(tr("PVID"), box), 1, 0);
        for (int port = group.first; port <= group.last; ++port) {
            grid->addWidget(new QLabel(VlanPortName(port), box), 0, port - group.first + 1, Qt::AlignHCenter);
            QLineEdit *edit = VlanNumberEdit(box, QStringLiteral("vlanPvid%1").arg(port));
            edit->setMaximumWidth(44);
            grid->addWidget(edit, 1, port - group.first + 1);
            m_pvids << edit;
        }
        layout->addWidget(box);
    }
    auto *buttons = new QHBoxLayout;
    m_apply = new CImageButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("vlanPvidApply"));
    buttons->addStretch();
    buttons->addWidget(m_apply);
    layout->addLayout(buttons);
    layout->addStretch();
    for (QRadioButton *radio : {m_disable, m_enable}) {
        // The box is set before the signal goes out, so receivers already find the new mode in it.
        // Listening to clicked, which setChecked does not emit, keeps ShowAutoMode from announcing
        // a mode that was merely read as a user's change.
        connect(radio, &QRadioButton::clicked, this, [this] {
            m_auto->setChecked(m_enable->isChecked());
            emit AutoModeChanged();
        });
    }
}

void CPvidTab::ShowAutoMode()
{
    (m_auto->isChecked() ? m_enable : m_disable)->setChecked(true);
}

// The PVID fields can be edited only while automatic assignment is off. As this depends on the
// hidden box, it has to run again whenever the box changes; neither ShowAutoMode nor a click does
// so by itself.
void CPvidTab::UpdateEnabling(bool live)
{
    m_disable->setEnabled(live);
    m_enable->setEnabled(live);
    for (QLineEdit *edit : std::as_const(m_pvids))
        edit->setEnabled(live && !m_auto->isChecked());
}

} // namespace Trx5720
