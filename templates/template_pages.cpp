/*
 * Builds the pages of the template editor and carries their settings between the widgets and the
 * option sheet. ReadFromSheet fills a page and WriteToSheet puts its settings back. General,
 * Device and Schedule work on fields of the sheet's TemplateRecord, while System, Security,
 * Wireless and Filter exchange "key=value" lines, the band pages under a prefix such as "80211a_".
 * The ticks on General decide which content pages the sheet shows, and Schedule offers its run
 * modes only when Device has stored a selection. OnKillActive takes over or checks a page's input
 * when the user leaves it, with the full checks mostly reserved for the time the sheet is
 * validating.
 */
#include "templates/template_pages.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/ipv4_address.h"
#include "platform/ado_exception.h"
#include "templates/moldwork_state.h"
#include "templates/template_apply.h"
#include "templates/template_editor.h"
#include "templates/template_schedule.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using TemplateText::Tr;

// Shared by the template name, the creator and the login name. As a field's maximum length it
// counts UTF-16 units, while ValidateLogin applies the same number to UTF-8 octets.
constexpr int kMaxNameLength = 64;
constexpr int kMaxPasswordLength = 12;
constexpr int kMaxSecretLength = 64;
// The administrator account a new template offers.
constexpr char kDefaultAdminName[] = "admin";
// ReadFromSheet compares this text untranslated with the stored name and locks the name field on
// an exact match, so the two must agree letter for letter.
constexpr char kDefaultTemplateName[] = "Default Template";

// The General page's boxes and the content-selection bits they stand for.
constexpr int kContentBits[CProDlgGeneral::BoxCount] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512};

// A content row of the General page: its box, its 11A and 11G boxes and the
// page kinds of its bands.
struct ContentRow
{
    // The three box fields are indexes into both m_boxes and kContentBits, so one number finds the
    // widget and its bit in the stored selection.
    int box;
    int box11a;
    int box11g;
    // The two kinds are what ShowContentPage takes to show or hide the band's page.
    int kind11a;
    int kind11g;
};
// System has no bands and therefore no row here; OnContentClicked and WriteToSheet handle it apart
// from this table.
constexpr ContentRow kContentRows[] = {
    {CProDlgGeneral::Wireless, CProDlgGeneral::Wireless11a, CProDlgGeneral::Wireless11g, TemplatePageOrder::Wireless11a,
     TemplatePageOrder::Wireless11g},
    {CProDlgGeneral::Security, CProDlgGeneral::Security11a, CProDlgGeneral::Security11g, TemplatePageOrder::Security11a,
     TemplatePageOrder::Security11g},
    {CProDlgGeneral::Filter, CProDlgGeneral::Filter11a, CProDlgGeneral::Filter11g, TemplatePageOrder::Filter11a,
     TemplatePageOrder::Filter11g},
};

// The stored timeout is the entry's text and is found again by that text. Entries may therefore
// move without upsetting stored templates, but a changed wording no longer matches them. The
// constructor preselects index 2, "5 Mins".
constexpr const char *kTimeouts[] = {"1 Min", "3 Mins", "5 Mins", "10 Mins", "15 Mins", "Never"};
// The position of a day is its bit in the record's weekDay: Monday is bit 0 (1) and Sunday bit 6
// (64). Reordering the names would change the meaning of stored masks.
constexpr const char *kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Makes a flat list of several columns. The widget has no parent yet; the layout it is added to
// gives it one, and with it an owner.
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

// "Check All" and "Clear All" at the right under a page's settings.
QHBoxLayout *ButtonRow(QPushButton *checkAll, QPushButton *clearAll)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(checkAll);
    buttons->addWidget(clearAll);
    return buttons;
}

} // namespace

// ---------------------------------------------------------------------------
// The base

CProPageTemplet::CProPageTemplet(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    setObjectName(caption);
}

// The defaults for reading and writing succeed without doing anything, so a page that overrides
// neither does not count as a failure.
bool CProPageTemplet::ReadFromSheet(bool, COptionSheet *)
{
    return true;
}

bool CProPageTemplet::WriteToSheet(COptionSheet *)
{
    return true;
}

// A sheet passed in by the caller wins over the page's own. Without one, the own sheet serves only
// if it contains this page; otherwise the result is null, which ReadLines reports as false.
COptionSheet *CProPageTemplet::ReadSource(COptionSheet *source) const
{
    if (source)
        return source;
    return m_sheet && m_sheet->Contains(this) ? m_sheet : nullptr;
}

// Hands every line of the sheet to `take`, split into key and value and in stored order, including
// lines that belong to other pages; the callback has to pick its own keys. For a new template it
// succeeds without a single call, so the constructor's defaults stay. The callback must not change
// the sheet's lines, because the loop is walking that very list.
bool CProPageTemplet::ReadLines(bool isNew, COptionSheet *source,
                                const std::function<void(const QString &, const QString &)> &take) const
{
    if (isNew)
        return true;
    COptionSheet *sheet = ReadSource(source);
    if (!sheet)
        return false;
    for (const QString &line : std::as_const(sheet->Lines()))
        take(TemplateText::KeyOf(line), TemplateText::ValueOf(line));
    return true;
}

// The match ignores letter case. A text the list does not hold gives index -1, which leaves the
// box with no choice and an empty current text. A combo box sends `activated` only for a choice of
// the user's, so readers that use this must refresh dependent controls themselves.
void CProPageTemplet::SelectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
}

// False without a sheet and during ordinary page changes, when a half-filled page may be left.
// Pages put their complete checks behind this.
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
    // The creation time is taken once here and kept in m_created. WriteToSheet stores this member
    // and not the disabled field, which only displays it.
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
        // `clicked` comes from the user alone, not from setChecked, so the corrections
        // OnContentClicked makes to the band boxes do not call it again. For the same reason
        // ReadFromSheet has to call it by hand.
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

// Brings the sheet's pages in line with the ticks after a click. Any of a row's three boxes leads
// to the same row, which is then worked out as a whole, so it does not matter which of them
// changed. The row is left with at least one band while its main box is ticked.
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
        // Without the main tick both band pages go, but the band boxes keep their ticks, so
        // ticking the main box again brings back the earlier bands. WriteToSheet leaves those
        // leftover ticks out of the stored bits.
        if (!m_boxes[row.box]->isChecked()) {
            m_sheet->ShowContentPage(row.kind11a, false);
            m_sheet->ShowContentPage(row.kind11g, false);
            return;
        }
        // One band stays ticked: the last ticked band cannot be unticked.
        if (!a->isChecked() && !g->isChecked())
            g->setChecked(true);
        // A band is greyed while it is the only one ticked. With 11A on and 11G off, 11A is
        // disabled and 11G is free; ticking 11G as well frees both, and either may then be
        // unticked.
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
    // Each box takes its own bit. A selection of 11, which is 1 + 2 + 8, ticks "System",
    // "Wireless" and the "11G" box of the Wireless row.
    for (int i = 0; i < BoxCount; ++i)
        m_boxes[i]->setChecked(record.contentSel & kContentBits[i]);
    // That template keeps its name.
    if (record.name == QLatin1String(kDefaultTemplateName))
        m_name->setEnabled(false);
    // setChecked above sent no `clicked`, so the pages are shown or hidden here. All ticks must be
    // set before this, since a row's call reads its band boxes too; that is also why one call for
    // each main box is enough.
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
    // The selection is built afresh from the ticks. Band bits count only under a ticked main box:
    // with Filter unticked and its 11A still ticked, the row adds nothing.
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
    // An unchanged name is accepted before the database is asked; otherwise an existing template
    // would be refused because of its own row.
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
        // Ticks count only while the list is enabled, that is in By IP mode. The test of the
        // column also stops the nested signal that setData on column 1 sends from this very
        // handler.
        if (!m_devices->isEnabled() || column != 0)
            return;
        const int state = item->checkState(0) == Qt::Checked;
        if (item->data(1, Qt::UserRole + 1).toInt() == state)
            return;
        // Column 1 remembers the last tick state seen and must be updated before the mark in
        // column 0. Setting the mark sends itemChanged for column 0 again, and that nested call
        // returns only because the remembered state already equals the tick. In the other order
        // the mark would go on flipping. A device unticked and then ticked again goes from 0 to 1
        // and back to 0.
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

// Replaces the record's groups and devices with all the choices on offer. Which of them the
// template has selected is filled in afterwards by ReadFromSheet, so calling this alone loses the
// selection held in the record.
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
        // This comes after both lists are assigned, so an error here is reported but costs neither
        // of them.
        store.RemoveOrphanDeviceRows();
    } catch (const CADOException &error) {
        // When the group query failed, each plugin model still becomes a choice of the model sort,
        // so a template can be aimed at models without the stored groups. If only a later step
        // failed, the groups already read are kept.
        if (record.groups.isEmpty())
            for (const QString &model : std::as_const(models))
                record.groups << GroupSelection{QLatin1String(kSortModel), model, 0};
        Say(error.GetErrorText());
    }
}

// Unlike the other pages, this one also works for a new template, because its lists have to be
// offered before anything can be selected. For a stored template it then asks the database about
// each choice in turn.
bool CProDlgDeviceSel::ReadFromSheet(bool isNew, COptionSheet *source)
{
    COptionSheet *sheet = source ? source : m_sheet;
    if (!sheet)
        return false;
    BuildLists(sheet);
    TemplateRecord &record = sheet->Template();
    if (!isNew) {
        TemplateStore store(ModuleState().database);
        // The selection is stored under the name the template was loaded with, which the user may
        // have changed on the General page since.
        const QString loaded = sheet->LoadedName();
        for (GroupSelection &group : record.groups) {
            // The `try` stands inside the loop so that one failed query is reported and leaves
            // that entry as it was, while the remaining entries are still looked up.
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

// Row n of each list shows element n of the record's list, and StoreSelection writes back by that
// position. Sorting or filtering the widgets would therefore store ticks for the wrong entries.
void CProDlgDeviceSel::ShowLists()
{
    const TemplateRecord &record = m_sheet->Template();
    // Filling the list sets ticks, which the itemChanged handler would take for the user's and
    // count as changes.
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
        // The mark is carried over from the record, so showing the lists again does not forget a
        // change made earlier. The next line sets the remembered tick state that the handler
        // compares with.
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

// Copies the ticks into the record, for the list of the chosen mode only; the flags of the other
// list stay as they were. It runs when the page is left, when the sheet is written, and when
// Schedule opens, so the last of these sees ticks even if Device has not been left in the usual
// way. The second bound in each loop guards against a record list shorter than the widget's.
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
    // The button ids 0 to 3 are the run status values stored in the record, so the order of these
    // texts must follow the kRun constants.
    for (int i = 0; i < 4; ++i)
        m_modes->addButton(new QRadioButton(Tr(modes[i])), i);
    m_modes->button(kRunDisabled)->setChecked(true);
    for (int i = 0; i < 7; ++i)
        m_days[i] = new QCheckBox(Tr(kDays[i]));
    m_interval = new QSpinBox;
    m_interval->setRange(TemplateSchedule::kMinIntervalDays, TemplateSchedule::kMaxIntervalDays);
    m_interval->setValue(1);
    m_interval->setAlignment(Qt::AlignCenter);
    m_intervalNote = new QLabel;
    m_intervalNote->setWordWrap(true);
    m_intervalNote->hide();
    connect(m_interval, &QSpinBox::valueChanged, this, &CProSchdulePage::OnIntervalChanged);
    // Keeps a whole date and time although only the time is edited in most modes; WriteToSheet
    // takes the date from here unless the run is a single one on a chosen date.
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
    // Four days to a line: Monday to Thursday fill the first, and Friday, with i = 4, starts the
    // second at column 0.
    for (int i = 0; i < 7; ++i)
        days->addWidget(m_days[i], i / 4, i % 4);
    layout->addLayout(days, 1, 1);
    layout->addWidget(m_modes->button(kRunInterval), 2, 0);
    auto *every = new QHBoxLayout;
    every->addWidget(new QLabel(Tr("Every")));
    every->addWidget(m_interval);
    every->addWidget(new QLabel(Tr("Day(s)")));
    every->addStretch();
    auto *interval = new QVBoxLayout;
    interval->addLayout(every);
    interval->addWidget(m_intervalNote);
    layout->addLayout(interval, 2, 1);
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

// Shows an interval from the record, including one the range does not offer. For 45 days the spin
// box gets the range 0 to 30, stands on 0 and displays "45" as the special text of its minimum,
// while m_storedInterval keeps the real 45 for WriteToSheet. For 7 days the range is 1 to 30, the
// value is 7, and m_storedInterval is empty.
void CProSchdulePage::ShowInterval(int days)
{
    using TemplateSchedule::kMaxIntervalDays;
    using TemplateSchedule::kMinIntervalDays;
    const bool offered = days >= kMinIntervalDays && days <= kMaxIntervalDays;
    m_storedInterval = offered ? std::nullopt : std::optional<int>(days);
    const QSignalBlocker quiet(m_interval);
    // The stored number shows as itself, on a step below the range that no
    // choice of the user's reaches.
    m_interval->setRange(offered ? kMinIntervalDays : kMinIntervalDays - 1, kMaxIntervalDays);
    m_interval->setSpecialValueText(offered ? QString() : QString::number(days));
    m_interval->setValue(offered ? days : kMinIntervalDays - 1);
    m_intervalNote->setText(offered ? QString()
                                    : Tr("The stored interval of %1 day(s) is outside 1 to 30 days; it stays as "
                                         "stored until you choose another.")
                                          .arg(days));
    m_intervalNote->setVisible(!offered);
}

// Ends the special display of an out-of-range interval. With 45 stored the box stands on 0; one
// step up gives 1, so the 45 is dropped and the range shrinks to 1 to 30, after which the old
// number cannot be reached again. The new value already lies in the smaller range, so narrowing
// does not alter it.
void CProSchdulePage::OnIntervalChanged(int value)
{
    if (!m_storedInterval || value < TemplateSchedule::kMinIntervalDays)
        return;
    // The user chose an interval of the range: the stored one goes.
    m_storedInterval.reset();
    const QSignalBlocker quiet(m_interval);
    m_interval->setSpecialValueText(QString());
    m_interval->setRange(TemplateSchedule::kMinIntervalDays, TemplateSchedule::kMaxIntervalDays);
    m_intervalNote->hide();
}

QRadioButton *CProSchdulePage::Mode(int runStatus) const
{
    return qobject_cast<QRadioButton *>(m_modes->button(runStatus));
}

// checkedId is -1 when no button is checked; that is taken as 0, the id of "Disable".
int CProSchdulePage::RunMode() const
{
    return std::max(m_modes->checkedId(), 0);
}

// A mode without a button leaves the present choice alone. Checking a button in code sends no
// idClicked, so callers follow this with UpdateControls.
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
    // The Device page's ticks must reach the record first, because HasSelection below judges the
    // record and not the widgets.
    m_sheet->Device()->StoreSelection();
    const TemplateRecord &record = m_sheet->Template();
    const bool targets = record.HasSelection();
    for (QAbstractButton *button : m_modes->buttons())
        button->setEnabled(targets);
    // With nothing selected there is nothing to run on, so the modes are greyed and "Disable" is
    // shown. Otherwise the mode comes from the record, where OnKillActive put it when the page was
    // last left.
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
    // A weekday schedule needs at least one day, or no occurrence could ever come. This is tested
    // on finishing only, so the page can be left with the days still open.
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
    // Without a selection the template is stored as disabled whatever the buttons say.
    // HasSelection reads the record, so the Device page must have stored its ticks before this
    // page is written.
    record.runStatus = record.HasSelection() ? mode : kRunDisabled;
    // Weekday and interval runs take the time from the field but keep the date that was loaded, or
    // the date the page was created on. Only a single run replaces the date by the chosen one.
    QDateTime runTime(m_runTime.date(), m_time->time());
    if (mode == kRunOnce)
        runTime = QDateTime(m_date->date(), m_time->time());
    record.runTime = runTime;
    // A stored interval outside the range stays until the user chose another.
    record.intervalDays = m_storedInterval.value_or(m_interval->value());
    // One bit for each ticked day. Tuesday and Sunday give 2 + 64 = 66, which ReadFromSheet takes
    // apart again with the same shift.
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
    // The full value is kept so that its date survives a later WriteToSheet, although the page
    // shows just the time in the weekday and interval modes.
    m_runTime = record.runTime;
    m_time->setTime(m_runTime.time());
    ShowInterval(record.intervalDays);
    for (int i = 0; i < 7; ++i)
        m_days[i]->setChecked(record.weekDay & (1 << i));
    // In the other modes the date field keeps the current day it was created with, as a starting
    // point should the user switch to a single run.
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
        // These three boxes decide which groups of lines WriteToSheet produces. The fields below a
        // box stay editable when it is unticked; their contents are just not stored.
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
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lan);
    layout->addWidget(admin);
    layout->addWidget(misc);
    layout->addLayout(ButtonRow(m_checkAll, m_clearAll));
    layout->addStretch();
    // Setting the Telnet button in code sent no `clicked`, so the timeout box is brought into line
    // here, as it is at the end of ReadFromSheet.
    ProtocolClicked();
}

void CProSystemPage::ProtocolClicked()
{
    m_timeout->setEnabled(m_telnet->isChecked());
}

bool CProSystemPage::OnKillActive()
{
    // The addresses come first and `&&` stops at the first failure, so the user sees one message
    // at a time.
    return !Checking() || (ValidateAddresses() && ValidateLogin());
}

bool CProSystemPage::ValidateLogin()
{
    // An unticked group is not written to the sheet, so its fields need no check.
    if (!m_admin->isChecked())
        return true;
    // The device counts the login's octets, and so does every model's
    // reader of the template: ten "é" are a password of 20.
    const struct
    {
        // The fields' own maximum lengths do not suffice, since they count characters as Qt stores
        // them. Twelve times "é" fits the password field but makes 24 octets and is refused here.
        QLineEdit *field;
        int limit;
        const char *message;
    } logins[] = {
        {m_user, kMaxNameLength,
         QT_TRANSLATE_NOOP("Moldwork", "The User Name can not be longer than %1 bytes in System Template.")},
        {m_password, kMaxPasswordLength,
         QT_TRANSLATE_NOOP("Moldwork", "The Password can not be longer than %1 bytes in System Template.")},
    };
    for (const auto &login : logins) {
        if (login.field->text().toUtf8().size() > login.limit) {
            Say(Tr(login.message).arg(login.limit));
            login.field->setFocus();
            return false;
        }
    }
    return true;
}

bool CProSystemPage::ValidateAddresses()
{
    if (!m_lan->isChecked())
        return true;
    // A blank mask is tested as an empty string and so gets no special treatment, while a blank
    // gateway is expressly allowed below.
    if (!IsPageSubnetMask(m_mask->IsBlank() ? QString() : m_mask->Address())) {
        Say(Tr("Please input valid Subnet Mask."));
        return false;
    }
    if (m_gateway->IsBlank() || IsPageHostAddress(m_gateway->Address()))
        return true;
    Say(Tr("Please input valid Gateway."));
    return false;
}

// Writes a group's lines only when its box is ticked. Blank addresses still give a line with
// nothing after the "=", and the presence of that line is what ticks the group again on reading.
// With the protocol set to None no timeout is written.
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
    // There is no line for the three group boxes themselves: any key of a group ticks its box.
    // Groups with no line in the sheet keep the state they had, which on a fresh page is unticked.
    const bool read = ReadLines(isNew, source, [this](const QString &key, const QString &value) {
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
    return read;
}

// ---------------------------------------------------------------------------
// Security 11a and 11g

namespace {

// Both the positions and the words matter. UpdateAuthControls goes by index: 0 to 2 use a key, 3
// to 8 are WPA kinds, with Personal at the odd and Enterprise at the even positions. CheckSettings
// and WriteToSheet look for "WPA", "Personal" and "Enterprise" in the text, and that text is what
// gets stored.
constexpr const char *kAuthKinds[] = {"Open System",    "Shared Key",      "Open System / Shared Key",
                                      "WPA-Personal",   "WPA-Enterprise",  "WPA2-Personal",
                                      "WPA2-Enterprise", "WPA-Auto-Personal", "WPA-Auto-Enterprise"};
constexpr const char *kKeySizes[] = {"64 Bits", "128 Bits", "152 Bits"};
// The key's characters by size (rows) and type (HEX, ASCII).
constexpr int kKeyLimits[3][2] = {{10, 5}, {26, 13}, {32, 16}};

// The first text becomes the current one, because adding to an empty combo box selects the entry.
// The order given by the caller therefore sets the default.
QComboBox *MakeList(std::initializer_list<const char *> texts)
{
    auto *box = new QComboBox;
    for (const char *text : texts)
        box->addItem(Tr(text));
    return box;
}

QLineEdit *MakeNumberEdit(int value)
{
    auto *edit = new QLineEdit(QString::number(value));
    // The pattern lets through an empty field and any number of digits, so blank, oversized and
    // out-of-range input is left to TakeNumber and the range checks. The edit owns the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// The key type list's ASCII entry (HEX is the first).
constexpr int kAsciiKeyType = 1;

// An ASCII key is stored as the hexadecimal codes of its characters, one
// octet each, and a device takes printable ASCII: any other character would
// be stored as "?" or reach the device as more octets than the key's length.
bool IsAsciiKey(const QString &key)
{
    return std::all_of(key.begin(), key.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// A number field as the page takes it: false for a blank or an overlong one.
bool TakeNumber(QLineEdit *edit, int *value)
{
    bool ok = false;
    const int number = edit->text().toInt(&ok);
    // On failure the caller's number stays untouched, so members such as m_portValue go on holding
    // the last good one. Apart from a blank field, a number too large for an int, such as
    // 99999999999, also fails.
    if (ok)
        *value = number;
    return ok;
}

} // namespace

CSecurityTemplatePage::CSecurityTemplatePage(const QString &caption, char band, QWidget *parent)
    : CProPageTemplet(caption, parent), m_band(band), m_prefix(QStringLiteral("80211%1_").arg(QLatin1Char(band)))
{
    m_auth = new QComboBox;
    for (const char *text : kAuthKinds)
        m_auth->addItem(Tr(text));
    m_encryption = MakeList({"Disable", "Enable"});
    m_keySize = MakeList({"64 Bits", "128 Bits", "152 Bits"});
    m_keyType = MakeList({"HEX", "ASCII"});
    m_validKey = MakeList({"First", "Second", "Third", "Fourth"});
    m_key = new QLineEdit;
    m_key->setEchoMode(QLineEdit::Password);
    m_cipher = MakeList({"AUTO", "AES", "TKIP"});
    m_interval = MakeNumberEdit(m_intervalValue);
    m_passPhrase = new QLineEdit;
    m_passPhrase->setEchoMode(QLineEdit::Password);
    m_passPhrase->setMaxLength(63);
    m_server = new CNotifyIPAddressCtrl;
    m_port = MakeNumberEdit(m_portValue);
    m_secret = new QLineEdit;
    m_secret->setEchoMode(QLineEdit::Password);
    m_secret->setMaxLength(kMaxSecretLength);
    // `activated` reports the user's choices only. Wherever code sets one of these boxes, the
    // matching Update method has to be called as well.
    connect(m_auth, &QComboBox::activated, this, &CSecurityTemplatePage::UpdateAuthControls);
    connect(m_encryption, &QComboBox::activated, this, &CSecurityTemplatePage::UpdateKeyControls);
    connect(m_keySize, &QComboBox::activated, this, &CSecurityTemplatePage::UpdateKeyLimit);
    connect(m_keyType, &QComboBox::activated, this, &CSecurityTemplatePage::UpdateKeyLimit);
    if (m_band == 'a') {
        m_interval->installEventFilter(this);
        m_port->installEventFilter(this);
    }

    auto *keys = new QGroupBox(Tr("Key Settings"));
    auto *keyForm = new QFormLayout(keys);
    keyForm->addRow(Tr("Authentication"), m_auth);
    keyForm->addRow(Tr("Encryption"), m_encryption);
    keyForm->addRow(Tr("Key Size"), m_keySize);
    keyForm->addRow(Tr("Key Type"), m_keyType);
    keyForm->addRow(Tr("Valid Key"), m_validKey);
    keyForm->addRow(Tr("Key Value"), m_key);
    auto *wpa = new QGroupBox(Tr("WPA"));
    auto *wpaForm = new QFormLayout(wpa);
    wpaForm->addRow(Tr("Cipher Type"), m_cipher);
    wpaForm->addRow(Tr("Group Key Update interval"), m_interval);
    wpaForm->addRow(Tr("PassPhrase"), m_passPhrase);
    wpaForm->addRow(Tr("Radius Server"), m_server);
    wpaForm->addRow(Tr("Port"), m_port);
    wpaForm->addRow(Tr("Radius Secret"), m_secret);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(keys);
    layout->addWidget(wpa);
    layout->addStretch();
    UpdateAuthControls();
}

CProSecurityPageA::CProSecurityPageA(QWidget *parent) : CSecurityTemplatePage(Tr("Security 11a"), 'a', parent) {}

CProSecPageG::CProSecPageG(QWidget *parent) : CSecurityTemplatePage(Tr("Security 11g"), 'g', parent) {}

QString CSecurityTemplatePage::Key(const char *name) const
{
    return m_prefix + QLatin1String(name);
}

bool CSecurityTemplatePage::eventFilter(QObject *watched, QEvent *event)
{
    // The 11a page puts the stored number back into an emptied field.
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_interval && m_interval->text().isEmpty())
            m_interval->setText(QString::number(m_intervalValue));
        else if (watched == m_port && m_port->text().isEmpty())
            m_port->setText(QString::number(m_portValue));
    }
    // The event is passed on in every case, since the field still needs its focus-out for its own
    // work.
    return CProPageTemplet::eventFilter(watched, event);
}

// Enables the fields the chosen authentication uses. This is more than looks: CheckSettings
// decides by isEnabled whether the key, the port and the interval are checked at all. Index -1,
// left by a stored text that is not in the list, changes nothing.
void CSecurityTemplatePage::UpdateAuthControls()
{
    const int kind = m_auth->currentIndex();
    if (kind < 0 || kind > 8)
        return;
    const bool wpa = kind >= 3;
    if (wpa) {
        // Kinds 3, 5 and 7 take a passphrase; 4, 6 and 8 take a Radius server, port and secret.
        // Cipher and update interval belong to both.
        const bool personal = kind == 3 || kind == 5 || kind == 7;
        for (QWidget *w : std::initializer_list<QWidget *>{m_encryption, m_keySize, m_keyType, m_validKey, m_key})
            w->setEnabled(false);
        m_cipher->setEnabled(true);
        m_interval->setEnabled(true);
        m_passPhrase->setEnabled(personal);
        m_server->setEnabled(!personal);
        m_port->setEnabled(!personal);
        m_secret->setEnabled(!personal);
        m_encryption->setCurrentIndex(1);
        return;
    }
    // Kinds with a shared key cannot do without encryption, so it is set to Enable and locked;
    // plain Open System leaves the choice free. The index must be settled before
    // UpdateKeyControls, which enables the key fields by it.
    if (kind == 1 || kind == 2) {
        m_encryption->setCurrentIndex(1);
        m_encryption->setEnabled(false);
    } else {
        m_encryption->setEnabled(true);
    }
    UpdateKeyControls();
    for (QWidget *w : std::initializer_list<QWidget *>{m_cipher, m_interval, m_passPhrase, m_server, m_port, m_secret})
        w->setEnabled(false);
}

void CSecurityTemplatePage::UpdateKeyControls()
{
    const int encryption = m_encryption->currentIndex();
    if (encryption != 0 && encryption != 1)
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{m_keySize, m_keyType, m_validKey, m_key})
        w->setEnabled(encryption == 1);
    if (encryption == 1)
        UpdateKeyLimit();
}

void CSecurityTemplatePage::UpdateKeyLimit()
{
    const int size = m_keySize->currentIndex();
    const int type = m_keyType->currentIndex();
    if (size < 0 || size > 2 || type < 0 || type > 1)
        return;
    // A longer text already typed stays; the length check refuses it.
    const QString text = m_key->text();
    // A line edit cuts its text when the maximum falls below the present length. With 26
    // characters typed and a change from 128 Bits HEX to ASCII, the maximum therefore stays at 26
    // although 13 are wanted.
    m_key->setMaxLength(std::max(kKeyLimits[size][type], int(text.size())));
    // The wanted length is kept apart from maxLength, which may be larger, so that CheckSettings
    // has the true number: 13 in that case.
    m_key->setProperty("keyLimit", kKeyLimits[size][type]);
}

// Checks the fields in use and stops at the first failure with a message. Numbers are taken first,
// because the later range checks read the members and not the fields.
bool CSecurityTemplatePage::CheckSettings()
{
    const bool a = m_band == 'a';
    if ((m_interval->isEnabled() && !TakeNumber(m_interval, &m_intervalValue))
        || (m_port->isEnabled() && !TakeNumber(m_port, &m_portValue))) {
        Say(Tr("Please enter an integer."));
        return false;
    }
    // Takes both numbers again without regard to the result: a disabled field may be blank, and
    // its member then keeps the last good number.
    TakeNumber(m_interval, &m_intervalValue);
    TakeNumber(m_port, &m_portValue);
    if (m_key->isEnabled()) {
        // The key must have exactly this length, not merely stay within it: 10 hexadecimal digits
        // for 64 Bits HEX, 5 characters for ASCII.
        const int limit = m_key->property("keyLimit").toInt();
        if (m_key->text().size() != limit) {
            Say(Tr("The Length of  Key Value must be %1 !").arg(limit));
            m_key->setFocus();
            return false;
        }
        if (m_keyType->currentIndex() == kAsciiKeyType && !IsAsciiKey(m_key->text())) {
            Say(Tr("Please input ASCII characters!"));
            m_key->setFocus();
            return false;
        }
    }
    const QString auth = m_auth->currentText();
    if (auth.contains(QLatin1String("Personal"))) {
        const QString phrase = m_passPhrase->text();
        if (phrase.isEmpty()) {
            Say(a ? Tr("Please input passphrase in Security 11a Template.")
                  : Tr("Please input passphrase in Security 11g Template."));
            m_passPhrase->setFocus();
            return false;
        }
        const qsizetype octets = phrase.toUtf8().size();   // as the device counts it
        // The field's maximum of 63 counts characters, so it can let through more octets than
        // that. At the other end, four times "é" is 8 octets and passes.
        if (octets < 8 || octets > 63) {
            Say(Tr("Valid passphrase length is 8-63 in Security Template."));
            m_passPhrase->setFocus();
            return false;
        }
    } else if (auth.indexOf(QLatin1String("Enterprise"), 1) > 0) {
        if (m_server->IsBlank() || !IsPageHostAddress(m_server->Address())) {
            Say(Tr("Please input valid Radius Server in Security Template."));
            return false;
        }
        if (m_portValue < 1 || m_portValue > 65535) {
            Say(Tr("The range of Radius port is 1-65535 in Security Template."));
            return false;
        }
        if (m_secret->text().toUtf8().size() > kMaxSecretLength) {
            Say(Tr("The Radius Secret can not be longer than %1 bytes in Security Template.").arg(kMaxSecretLength));
            m_secret->setFocus();
            return false;
        }
    } else if (m_keyType->currentIndex() == 0 && m_key->isEnabled()) {
        // Reached only for the kinds without WPA and with the HEX type. An ASCII key has been
        // through IsAsciiKey above.
        if (TemplateText::CheckHexDigits(m_key) != TemplateText::HexDigits)
            return false;
    }
    // The interval is enabled for the WPA kinds alone, so a leftover number outside the range does
    // not block a template that uses a key.
    if (m_interval->isEnabled() && (m_intervalValue < 300 || m_intervalValue > 18000)) {
        Say(a ? Tr("The range of 11a Group Key Update Interval is 300-18000 in Security Template.")
              : Tr("The range of 11g Group Key Update Interval is 300-18000 in Security Template."));
        return false;
    }
    return true;
}

bool CSecurityTemplatePage::OnKillActive()
{
    return !Checking() || CheckSettings();
}

// Writes only what the chosen authentication needs. The order counts: the key type must stand
// before the key, because ReadFromSheet decides how to decode a key by the type it has read so
// far.
bool CSecurityTemplatePage::WriteToSheet(COptionSheet *sheet)
{
    QStringList &lines = sheet->Lines();
    const QString auth = m_auth->currentText();
    TakeNumber(m_interval, &m_intervalValue);
    TakeNumber(m_port, &m_portValue);
    lines << Key("auth_type=") + auth;
    if (!auth.contains(QLatin1String("WPA"))) {
        lines << Key("wep_status=") + m_encryption->currentText();
        if (m_encryption->currentIndex() == 1) {
            lines << Key("keysize=") + m_keySize->currentText();
            lines << Key("keytype=") + m_keyType->currentText();
            lines << Key("active_key_index=") + m_validKey->currentText();
            const QString key = m_keyType->currentIndex() == 1 ? TemplateText::TextToHex(m_key->text()) : m_key->text();
            // Just the key chosen under "Valid Key" is stored, numbered from 1: with "Second"
            // chosen on the 11g page the line begins "80211g_key2=".
            lines << QStringLiteral("%1key%2=%3").arg(m_prefix).arg(m_validKey->currentIndex() + 1).arg(key);
        }
        return true;
    }
    lines << Key("cipher_type=") + m_cipher->currentText();
    lines << Key("group_key_update_interval=") + QString::number(m_intervalValue);
    if (auth.contains(QLatin1String("Personal"))) {
        lines << Key("passphrase=") + m_passPhrase->text();
    } else {
        lines << Key("radius_server=") + (m_server->IsBlank() ? QString() : m_server->Address());
        lines << Key("radius_port=") + QString::number(m_portValue);
        lines << Key("radius_secret=") + m_secret->text();
    }
    // UpdateAuthControls shows encryption as enabled for these kinds, and the stored status says
    // the same.
    lines << Key("wep_status=Enable");
    return true;
}

bool CSecurityTemplatePage::ReadFromSheet(bool isNew, COptionSheet *source)
{
    const bool read = ReadLines(isNew, source, [this](const QString &key, const QString &value) {
        if (!key.startsWith(m_prefix))
            return;
        const QString name = key.mid(m_prefix.size());
        if (name == QLatin1String("auth_type")) {
            SelectText(m_auth, value);
        } else if (name == QLatin1String("wep_status")) {
            SelectText(m_encryption, value);
        } else if (name == QLatin1String("keysize")) {
            SelectText(m_keySize, value);
        } else if (name == QLatin1String("keytype")) {
            SelectText(m_keyType, value);
        } else if (name == QLatin1String("active_key_index")) {
            SelectText(m_validKey, value);
        } else if (name.size() == 4 && name.startsWith(QLatin1String("key"))) {
            // A key of the ASCII type is stored in hexadecimal.
            m_key->setMaxLength(32767);
            m_key->setText(m_keyType->currentIndex() == 0 ? value : TemplateText::HexTextToAscii(value));
        } else if (name == QLatin1String("cipher_type")) {
            SelectText(m_cipher, value);
        } else if (name == QLatin1String("group_key_update_interval")) {
            m_intervalValue = TemplateText::ParseNumber(value, 0);
            m_interval->setText(QString::number(m_intervalValue));
        } else if (name == QLatin1String("passphrase")) {
            m_passPhrase->setText(value);
        } else if (name == QLatin1String("radius_server")) {
            // A value that reads as the number 0 (no digit other than 0)
            // leaves the field blank.
            if (!value.contains(QRegularExpression(QStringLiteral("[1-9]"))))
                m_server->ClearAddress();
            else
                m_server->SetAddress(value);
        } else if (name == QLatin1String("radius_port")) {
            m_portValue = TemplateText::ParseNumber(value, 0);
            m_port->setText(QString::number(m_portValue));
        } else if (name == QLatin1String("radius_secret")) {
            m_secret->setText(value);
        }
    });
    // SelectText does not trigger the `activated` handlers, so the controls are brought into line
    // once, after all lines are in.
    UpdateAuthControls();
    return read;
}

// ---------------------------------------------------------------------------
// Wireless 11a and 11g

namespace {

// This table, kWirelessKeys, the widgets placed in the constructor and the values in WriteToSheet
// are all indexed by the same setting number. A new setting must go into the same position in
// each.
constexpr const char *kWirelessBoxes[CWirelessTemplatePage::SettingCount] = {
    "SSID", "Channel", "SSID Broadcast", "Data Rate", "RTS Length (256-2346)", "Beacon Interval (20-1000)",
    "Fragment Length (256-2346)", "DTIM (1-255)", "Radio"};
constexpr const char *kWirelessKeys[CWirelessTemplatePage::SettingCount] = {
    "ssid", "channel", "ssid_broadcast", "rate", "rts_threshold", "beacon_interval", "frag_threshold", "dtim", "radio_wave"};
constexpr const char *kChannels11a[] = {"Auto", "36", "40", "44", "48", "52", "56", "60", "64", "149", "153", "157", "161", "165"};
constexpr const char *kChannels11g[] = {"Auto", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"};
// The unit is for display only: "54 Mb" is stored as "54" and gets its " Mb" back on reading,
// while "Auto" is stored as it stands.
constexpr const char *kRates[] = {"Auto", "6 Mb", "9 Mb", "12 Mb", "18 Mb", "24 Mb", "36 Mb", "48 Mb", "54 Mb"};
constexpr int kMaxSsidLength = 32;

// A number field of the page: its setting, its digits, its range and the
// band's message when it is out of range.
struct WirelessNumber
{
    int setting;
    // The most characters the field accepts, enough for the upper bound: 4 for 2346, 3 for 255.
    int digits;
    int low, high;
    const char *message11a;
    const char *message11g;
};
// The entries must run in the order of the settings from Rts to Dtim, because m_numbers and
// m_values are indexed here by table position and elsewhere by the setting less Rts.
constexpr WirelessNumber kWirelessNumbers[] = {
    {CWirelessTemplatePage::Rts, 4, 256, 2346, "Valid value of 11a RTS Length is 256-2346 in Wireless Template.",
     "Valid value of 11g RTS Length is 256-2346 in Wireless Template."},
    {CWirelessTemplatePage::Beacon, 4, 20, 1000, "Valid value of 11a Beacon Interval is 20-1000 in Wireless Template.",
     "Valid value of 11g Beacon Interval is 20-1000 in Wireless Template."},
    {CWirelessTemplatePage::Fragment, 4, 256, 2346, "Valid value of 11a Fragment Length is 256-2346 in Wireless Template.",
     "Valid value of 11g Fragment Length is 256-2346 in Wireless Template."},
    {CWirelessTemplatePage::Dtim, 3, 1, 255, "Valid value of 11a DTIM is 1-255 in Wireless Template.",
     "Valid value of 11g DTIM is 1-255 in Wireless Template."},
};

} // namespace

CWirelessTemplatePage::CWirelessTemplatePage(const QString &caption, char band, QWidget *parent)
    : CProPageTemplet(caption, parent), m_band(band), m_prefix(QStringLiteral("80211%1_").arg(QLatin1Char(band)))
{
    for (int i = 0; i < SettingCount; ++i)
        m_boxes[i] = new QCheckBox(Tr(kWirelessBoxes[i]));
    m_ssid = new QLineEdit(QStringLiteral("norvale"));
    m_ssid->setMaxLength(kMaxSsidLength);
    m_channel = new QComboBox;
    if (band == 'a') {
        for (const char *text : kChannels11a)
            m_channel->addItem(Tr(text));
    } else {
        for (const char *text : kChannels11g)
            m_channel->addItem(Tr(text));
    }
    m_broadcast = new QCheckBox(Tr("Enable"));
    m_broadcast->setChecked(true);
    m_rate = new QComboBox;
    for (const char *text : kRates)
        m_rate->addItem(Tr(text));
    for (int i = 0; i < 4; ++i) {
        m_numbers[i] = MakeNumberEdit(m_values[i]);
        m_numbers[i]->setMaxLength(kWirelessNumbers[i].digits);
    }
    m_radio = MakeList({"Off", "On"});
    m_radio->setCurrentIndex(1);
    m_checkAll = new QPushButton(Tr("Check All"));
    m_clearAll = new QPushButton(Tr("Clear All"));
    // The "Enable" box of the broadcast setting is not one of the nine.
    connect(m_checkAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox *box : m_boxes)
            box->setChecked(true);
    });
    connect(m_clearAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox *box : m_boxes)
            box->setChecked(false);
    });

    auto *settings = new QGroupBox(band == 'a' ? Tr("Wireless Settings (IEEE802.11a)") : Tr("Wireless Settings(IEEE802.11g)"));
    auto *grid = new QGridLayout(settings);
    QWidget *values[SettingCount] = {m_ssid, m_channel, m_broadcast, m_rate, m_numbers[0],
                                     m_numbers[1], m_numbers[2], m_numbers[3], m_radio};
    for (int i = 0; i < SettingCount; ++i) {
        grid->addWidget(m_boxes[i], i, 0);
        grid->addWidget(values[i], i, 1);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(settings);
    layout->addLayout(ButtonRow(m_checkAll, m_clearAll));
    layout->addStretch();
}

CProWirelessPageA::CProWirelessPageA(QWidget *parent) : CWirelessTemplatePage(Tr("Wireless 11a"), 'a', parent) {}

CProWirelessPageG::CProWirelessPageG(QWidget *parent) : CWirelessTemplatePage(Tr("Wireless 11g"), 'g', parent) {}

QLineEdit *CWirelessTemplatePage::Number(int setting) const
{
    // Relies on the four number settings being consecutive. Any other setting has no number field
    // and gives null, which callers must expect.
    return setting >= Rts && setting <= Dtim ? m_numbers[setting - Rts] : nullptr;
}

// Puts the last good number back into a blank field and then takes what the fields hold. A field
// that held 100 and was emptied shows 100 again.
void CWirelessTemplatePage::TakeNumbers()
{
    for (int i = 0; i < 4; ++i) {
        if (m_numbers[i]->text().isEmpty())
            m_numbers[i]->setText(QString::number(m_values[i]));
        TakeNumber(m_numbers[i], &m_values[i]);
    }
}

bool CWirelessTemplatePage::CheckSettings()
{
    const bool a = m_band == 'a';
    // Runs before the checks so that blank fields are already refilled and m_values is current for
    // the range tests below.
    TakeNumbers();
    for (QLineEdit *field : m_numbers) {
        bool ok = false;
        field->text().toInt(&ok);
        if (!ok) {
            Say(Tr("Please enter an integer."));
            field->setFocus();
            return false;
        }
    }
    // A longer name read from a file stays in the field until it is mended;
    // the device counts its octets (32 times "é" is 64).
    if (m_ssid->text().toUtf8().size() > kMaxSsidLength) {
        Say(Tr("Please enter no more than %1 characters.").arg(kMaxSsidLength));
        m_ssid->setFocus();
        return false;
    }
    // An empty SSID or a leading space matters only if the setting is ticked and will be written;
    // the length above is checked either way.
    if (m_boxes[Ssid]->isChecked()) {
        const QString ssid = m_ssid->text();
        if (ssid.isEmpty() || ssid.startsWith(QLatin1Char(' '))) {
            if (ssid.isEmpty())
                Say(a ? Tr("Please input SSID in Wireless 11a Template.") : Tr("Please input SSID in Wireless 11g Template."));
            else
                Say(a ? Tr("First character of SSID can't be blank in Wireless 11a Template.")
                      : Tr("First character of SSID can't be blank in Wireless 11g Template."));
            m_ssid->setFocus();
            return false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        const WirelessNumber &number = kWirelessNumbers[i];
        // Ranges apply to ticked settings only, as the others are left out of the sheet. Both
        // bounds are allowed: 256 and 2346 pass for the RTS length.
        if (m_boxes[number.setting]->isChecked() && (m_values[i] < number.low || m_values[i] > number.high)) {
            Say(Tr(a ? number.message11a : number.message11g));
            return false;
        }
    }
    return true;
}

bool CWirelessTemplatePage::OnKillActive()
{
    if (Checking())
        return CheckSettings();
    // Outside validation the page can be left with numbers out of range; blank fields are still
    // refilled.
    TakeNumbers();
    return true;
}

bool CWirelessTemplatePage::WriteToSheet(COptionSheet *sheet)
{
    QStringList &lines = sheet->Lines();
    // Unlike TakeNumbers this leaves a blank field blank on screen; the member's last good number
    // is what gets written.
    for (int i = 0; i < 4; ++i)
        TakeNumber(m_numbers[i], &m_values[i]);
    const QString values[SettingCount] = {
        m_ssid->text(),
        m_channel->currentText(),
        m_broadcast->isChecked() ? QStringLiteral("Enable") : QStringLiteral("Disable"),
        m_rate->currentText().remove(QLatin1String(" Mb")),
        QString::number(m_values[0]),
        QString::number(m_values[1]),
        QString::number(m_values[2]),
        QString::number(m_values[3]),
        m_radio->currentText(),
    };
    for (int i = 0; i < SettingCount; ++i) {
        if (m_boxes[i]->isChecked())
            lines << m_prefix + QLatin1String(kWirelessKeys[i]) + QLatin1Char('=') + values[i];
    }
    return true;
}

bool CWirelessTemplatePage::ReadFromSheet(bool isNew, COptionSheet *source)
{
    return ReadLines(isNew, source, [this](const QString &key, const QString &value) {
        if (!key.startsWith(m_prefix))
            return;
        const QString name = key.mid(m_prefix.size());
        // Finds the setting by its stored name; a key of this band that is not in the table is
        // ignored.
        int setting = 0;
        while (setting < SettingCount && name != QLatin1String(kWirelessKeys[setting]))
            ++setting;
        if (setting == SettingCount)
            return;
        // A line exists only for settings that were ticked, so meeting the key is enough to tick
        // the box, whatever its value.
        m_boxes[setting]->setChecked(true);
        switch (setting) {
        case Ssid:
            // Without the larger maximum a stored name of over 32 characters would be cut
            // silently; so it stays whole, and CheckSettings asks the user to shorten it.
            m_ssid->setMaxLength(std::max(kMaxSsidLength, int(value.size())));
            m_ssid->setText(value);
            break;
        case Channel:
            SelectText(m_channel, value);
            break;
        case SsidBroadcast:
            // Exactly "Enable" ticks the box; any other value, including a different letter case,
            // unticks it.
            m_broadcast->setChecked(value == QLatin1String("Enable"));
            break;
        case Rate:
            SelectText(m_rate, value == QLatin1String("Auto") ? value : value + QLatin1String(" Mb"));
            break;
        case Radio:
            SelectText(m_radio, value);
            break;
        // Takes the four number settings, Rts to Dtim. A setting added outside that run needs a
        // case of its own, or the index would leave the arrays.
        default:
            m_values[setting - Rts] = TemplateText::ParseNumber(value, 0);
            m_numbers[setting - Rts]->setText(QString::number(m_values[setting - Rts]));
            break;
        }
    });
}

// ---------------------------------------------------------------------------
// Filter 11a and 11g

CFilterTemplatePage::CFilterTemplatePage(const QString &caption, char band, QWidget *parent)
    : CProPageTemplet(caption, parent), m_band(band), m_prefix(QStringLiteral("80211%1_").arg(QLatin1Char(band)))
{
    m_acl = MakeList({"Disable", "Accept", "Reject"});
    m_mac = new CHexEdit;
    m_mac->setMaxLength(12);
    m_save = new QPushButton(Tr("Save"));
    m_list = new QListWidget;
    m_delete = new QPushButton(Tr("Del"));
    // currentIndexChanged also reports changes made in code, so reading a stored mode updates the
    // controls too.
    connect(m_acl, &QComboBox::currentIndexChanged, this, &CFilterTemplatePage::UpdateControls);
    connect(m_save, &QPushButton::clicked, this, &CFilterTemplatePage::OnSaveMac);
    connect(m_delete, &QPushButton::clicked, this, &CFilterTemplatePage::OnDeleteMac);

    auto *box = new QGroupBox(band == 'a' ? Tr("IEEE802.11a Wireless MAC ACL Setting") : Tr("IEEE802.11g Wireless MAC ACL Setting"));
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(Tr("Access Control")), 0, 0);
    grid->addWidget(m_acl, 0, 1);
    grid->addWidget(new QLabel(Tr("MAC Address")), 1, 0);
    grid->addWidget(m_mac, 1, 1);
    grid->addWidget(m_save, 1, 2);
    grid->addWidget(m_list, 2, 1);
    grid->addWidget(m_delete, 2, 2, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addStretch();
    UpdateControls();
}

CProFilterPageA::CProFilterPageA(QWidget *parent) : CFilterTemplatePage(Tr("Filter 11a"), 'a', parent) {}

CProFilterPageG::CProFilterPageG(QWidget *parent) : CFilterTemplatePage(Tr("Filter 11g"), 'g', parent) {}

void CFilterTemplatePage::UpdateControls()
{
    const bool on = m_acl->currentIndex() != 0;
    for (QWidget *w : std::initializer_list<QWidget *>{m_mac, m_save, m_delete})
        w->setEnabled(on);
}

QStringList CFilterTemplatePage::Addresses() const
{
    QStringList addresses;
    for (int i = 0; i < m_list->count(); ++i)
        addresses << m_list->item(i)->text();
    return addresses;
}

void CFilterTemplatePage::Refuse(const QString &text, bool focus)
{
    Say(text);
    if (focus)
        m_mac->setFocus();
}

void CFilterTemplatePage::OnSaveMac()
{
    const QString mac = m_mac->text();
    // The field takes at most 12 characters, so whatever passes this test has exactly 12.
    const bool tooShort = mac.size() < 12;
    const bool zero = mac == QLatin1String("000000000000");
    const bool full = m_list->count() >= kMaxAddresses;
    const QString fullText = m_band == 'a' ? Tr("11a MAC can't be exceed 256 items.") : Tr("11g MAC can't be exceed 256 items.");
    const QString invalid = Tr("Please input valid MAC Address.");
    // The bands check in their own order: an all-zero address for a full
    // list is invalid on 11a and too many on 11g.
    if (tooShort || (m_band == 'a' && zero))
        return Refuse(invalid, true);
    if (full)
        return Refuse(fullText, false);
    if (zero)
        return Refuse(invalid, true);
    if (!m_list->findItems(mac, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        return Refuse(Tr("This MAC Address already exists!"), true);
    AddAddress(mac);
}

// Serves both the Save button and ReadFromSheet, so an 11g list comes out sorted whatever the
// order of its stored lines, while 11a adds at the end. With entries "0A" and "0C", a new "0b"
// goes in at row 1; an equal entry would be placed after the one already there.
void CFilterTemplatePage::AddAddress(const QString &mac)
{
    int row = m_list->count();
    // The 11g list keeps its entries in ascending order, letter case aside.
    if (m_band == 'g') {
        row = 0;
        while (row < m_list->count() && QString::compare(m_list->item(row)->text(), mac, Qt::CaseInsensitive) <= 0)
            ++row;
    }
    m_list->insertItem(row, mac);
}

void CFilterTemplatePage::OnDeleteMac()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // takeItem removes the entry from the list and hands its ownership to the caller, so it has to
    // be deleted here.
    if (!selected.isEmpty())
        delete m_list->takeItem(m_list->row(selected.first()));
}

bool CFilterTemplatePage::WriteToSheet(COptionSheet *sheet)
{
    QStringList &lines = sheet->Lines();
    lines << m_prefix + QLatin1String("filter_mac_acl=") + m_acl->currentText();
    // With access control disabled the addresses are not stored, even if the list still shows
    // some.
    if (m_acl->currentIndex() == 0)
        return true;
    const QStringList addresses = Addresses();
    // Numbered from 1 without gaps in list order: two entries give "filter_mac_add1" and
    // "filter_mac_add2" after the band's prefix.
    for (int i = 0; i < addresses.size(); ++i)
        lines << QStringLiteral("%1filter_mac_add%2=%3").arg(m_prefix).arg(i + 1).arg(addresses[i]);
    return true;
}

bool CFilterTemplatePage::ReadFromSheet(bool isNew, COptionSheet *source)
{
    // Anchored at both ends, so only this band's numbered address keys match. The number itself is
    // not used; entries are added in the order of the lines.
    const QRegularExpression address(QStringLiteral("^%1filter_mac_add[0-9]+$").arg(QRegularExpression::escape(m_prefix)));
    const bool read = ReadLines(isNew, source, [&](const QString &key, const QString &value) {
        if (key == m_prefix + QLatin1String("filter_mac_acl")) {
            SelectText(m_acl, value);
        } else if (address.match(key).hasMatch()) {
            // Read back as written: no check of form, doubles or count.
            AddAddress(value);
        }
    });
    // Needed even with the signal connected, since a stored mode equal to the present one sends no
    // change.
    UpdateControls();
    return read;
}
