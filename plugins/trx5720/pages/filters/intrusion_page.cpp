/*
 * Builds the page that lists surveyed access points and sends the commands that reclassify them.
 * Every button ends in SendCommand, which switches the buttons off, fills m_command's variable
 * list and applies it. The reply reaches OnCommandDone: a failure shows its message and switches
 * the buttons on again, a success starts m_survey's read into the hidden m_rows. OnListLoaded then
 * copies those rows into the visible list and closes the cycle. Rows and cells are matched by
 * position, so the survey table, the Column enum, the Command enum and the command table must keep
 * the same order.
 */
#include "plugins/trx5720/pages/filters/intrusion_page.h"

#include "common/controls/check_list_ctrl.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trx5720/controls/image_button.h"
#include "plugins/trx5720/core/value_maps.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

// A macro, because the tables below join it to each object's number as adjacent string literals.
// The final dot belongs to it.
#define TRX_INTRUSION "1.3.6.1.4.1.38517.10.37.36.3.4.1."

namespace Trx5720 {

namespace {

// The survey table; the hidden list takes one column per entry, labels shown.
const SnmpVarEntry kIntrusionSurvey[] = {
    {TRX_INTRUSION "8.1.1", "dot11RogueApSurveyIndex", SyntaxInteger, AccessNotAccessible},
    // The device's survey table holds the type as its name ("Rogue"), as the
    // host's survey command reads it; a number is labelled all the same.
    {TRX_INTRUSION "8.1.7", "dot11RogueApSurveyType", SyntaxDisplayString, AccessReadOnly,
     &TrxMaps::dot11RogueApSurveyTypeOptions},
    {TRX_INTRUSION "8.1.4", "dot11RogueApSurveyMode", SyntaxInteger, AccessReadOnly,
     &TrxMaps::dot11RogueApSurveyModeOptions},
    {TRX_INTRUSION "8.1.2", "dot11RogueApSurveyChannel", SyntaxInteger, AccessReadOnly},
    {TRX_INTRUSION "8.1.5", "dot11RogueApSurveySsid", SyntaxDisplayString, AccessReadOnly},
    {TRX_INTRUSION "8.1.3", "dot11RogueApSurveyBssid", SyntaxMacAddress, AccessReadOnly},
    {TRX_INTRUSION "8.1.6", "dot11RogueApSurveyLastseem", SyntaxDisplayString, AccessReadOnly},
    {TRX_INTRUSION "8.1.8", "dot11RogueApSurveyStatus", SyntaxInteger, AccessReadOnly,
     &TrxMaps::dot11RogueApSurveyStatusOptions},
    {},
};
// Must equal the entries above without the empty one at the end. FillApList stops its copy at this
// number: with 7 the status text would be dropped and the index would land in its column.
constexpr int kIntrusionSurveyColumns = 8;

// The base of every command: the refresh object, sent by Detect alone.
const SnmpVarEntry kIntrusionRefresh[] = {
    {TRX_INTRUSION "1", "dot11RogueApSurveyRefresh", SyntaxInteger, AccessInvalid},
    {},
};

// Per command (Detect has none): the object a command names, its name and
// the status shown while it runs.
struct IntrusionCommandRow
{
    const char *oid;
    const char *name;
    const char *status;
};
// Indexed by the Command enum, so the rows keep its order: SetRogue is 3 and finds the object
// ending in 4. Detect's row holds only a status; its variable comes from kIntrusionRefresh.
const IntrusionCommandRow kIntrusionCommands[] = {
    {nullptr, nullptr, "Detecting, please wait..."},
    {TRX_INTRUSION "2", "dot11RogueApAddtoValid", "Set as Valid, please wait..."},
    {TRX_INTRUSION "3", "dot11RogueApAddtoNeighbor", "Set as Neighborhood, please wait..."},
    {TRX_INTRUSION "4", "dot11RogueApAddtoRouge", "Set as Rogue, please wait..."},
    {TRX_INTRUSION "5", "dot11RogueApAddtoNew", "Set as New, please wait..."},
    {TRX_INTRUSION "6", "dot11RogueApAddtoNew", " Mark All New Access Points as Valid Access Points, please wait..."},
    {TRX_INTRUSION "7", "dot11RogueApAddtoNew", " Mark Unknown Access Points as Rogue Access Points, please wait..."},
};

constexpr int kIntrusionSurveyTimeout = 1000;
constexpr int kIntrusionCommandTimeout = 4000;
constexpr char kIntrusionAll[] = "All";

} // namespace

CIntrusionPage::CIntrusionPage(const QString &title, QWidget *parent) : CTrxPage(title, parent)
{
    m_survey = OwnBinder(kIntrusionSurvey, MVT_UMV, 1, kIntrusionSurveyTimeout);
    m_command = OwnBinder(kIntrusionRefresh, MVT_SV, 0, kIntrusionCommandTimeout);
    BuildControls();
    // Comes after BuildControls, which creates m_rows.
    Guard([this] { m_survey->SetListCtrl(m_rows, true); });
    connect(m_survey, &CPageBinderBase::Loaded, this, &CIntrusionPage::OnListLoaded);
    connect(m_command, &CPageBinderBase::Applied, this, &CIntrusionPage::OnCommandDone);
}

CIntrusionPage::~CIntrusionPage() = default;

void CIntrusionPage::BuildControls()
{
    auto *frame = new QGroupBox(tr("Wireless Intrusion Protection"), this);
    auto *frameLayout = new QVBoxLayout(frame);
    m_detect = new CImageButton(tr("Detect"), frame);
    m_detect->setObjectName(QStringLiteral("intrusionDetect"));
    auto *detectRow = new QHBoxLayout;
    detectRow->addWidget(m_detect);
    detectRow->addStretch();
    frameLayout->addLayout(detectRow);

    auto *listFrame = new QGroupBox(tr("AP List"), frame);
    auto *listLayout = new QVBoxLayout(listFrame);
    m_filter = new CNotifyComboBox(listFrame);
    m_filter->setObjectName(QStringLiteral("intrusionFilter"));
    m_filter->addItems({tr(kIntrusionAll), tr("Valid"), tr("Neighborhood"), tr("Rogue"), tr("New")});
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(m_filter);
    filterRow->addStretch();
    listLayout->addLayout(filterRow);
    m_list = new CCheckListCtrl(listFrame);
    m_list->setObjectName(QStringLiteral("intrusionList"));
    m_list->InsertColumn(TickColumn, QString(), 25);
    m_list->InsertColumn(TypeColumn, tr("Type"), 90);
    m_list->InsertColumn(BandColumn, tr("Band"), 50, Qt::AlignCenter);
    m_list->InsertColumn(ChannelColumn, tr("CH"), 50, Qt::AlignCenter);
    m_list->InsertColumn(SsidColumn, tr("SSID"), 130, Qt::AlignCenter);
    m_list->InsertColumn(BssidColumn, tr("BSSID"), 105, Qt::AlignCenter);
    m_list->InsertColumn(LastSeenColumn, tr("Last Seen"), 70, Qt::AlignCenter);
    m_list->InsertColumn(StatusColumn, tr("Status"), 60, Qt::AlignCenter);
    // Zero width keeps the index out of sight, yet SendCommand reads it from here to tell the
    // device which row is meant.
    m_list->InsertColumn(IndexColumn, tr("Index"), 0);
    listLayout->addWidget(m_list);
    auto *setRow = new QHBoxLayout;
    // Both arrays follow the Command enum from SetValid to SetNew. The click sends SetValid + i,
    // so i = 2 is SetRogue; reordering the names or texts alone would put a button's label on
    // another's command.
    const char *setNames[] = {"intrusionSetValid", "intrusionSetNeighborhood", "intrusionSetRogue", "intrusionSetNew"};
    const char *setTexts[] = {"Set as Valid", "Set as Neighborhood", "Set as Rogue", "Set as New"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new CImageButton(tr(setTexts[i]), listFrame);
        button->setObjectName(QLatin1String(setNames[i]));
        setRow->addWidget(button);
        m_setAs << button;
        const auto command = static_cast<Command>(SetValid + i);
        connect(button, &QPushButton::clicked, this, [this, command] { SendCommand(command); });
    }
    setRow->addStretch();
    listLayout->addLayout(setRow);
    frameLayout->addWidget(listFrame, 1);

    m_markValid = new QRadioButton(tr("Mark All New Access Points as Valid Access Points "), frame);
    m_markValid->setObjectName(QStringLiteral("intrusionMarkValid"));
    m_markRogue = new QRadioButton(tr("Mark All New Access Points as Rogue Access Points "), frame);
    m_markRogue->setObjectName(QStringLiteral("intrusionMarkRogue"));
    // The group makes the two choices exclusive, so OnApply needs to ask only one of them.
    auto *markGroup = new QButtonGroup(frame);
    markGroup->addButton(m_markValid);
    markGroup->addButton(m_markRogue);
    m_markValid->setChecked(true);
    frameLayout->addWidget(m_markValid);
    frameLayout->addWidget(m_markRogue);
    m_apply = new CImageButton(tr("Apply"), frame);
    m_apply->setObjectName(QStringLiteral("intrusionApply"));
    auto *applyRow = new QHBoxLayout;
    applyRow->addWidget(m_apply);
    applyRow->addStretch();
    frameLayout->addLayout(applyRow);
    Form()->addRow(frame);
    GrowRow(frame);

    // The rows read, as the survey table holds them; the list shows them.
    m_rows = new CNotifyListCtrl(this);
    m_rows->setObjectName(QStringLiteral("intrusionRows"));
    // One column per survey entry, up to the empty entry whose oid is null. This puts the index in
    // column 0 and the type in column 1, the order FillApList counts on.
    for (const SnmpVarEntry *entry = kIntrusionSurvey; entry->oid; ++entry)
        m_rows->InsertColumn(m_rows->ColumnCount(), QLatin1String(entry->name), 60);
    m_rows->hide();

    connect(m_detect, &QPushButton::clicked, this, [this] { SendCommand(Detect); });
    connect(m_apply, &QPushButton::clicked, this, &CIntrusionPage::OnApply);
    // Connected only now: the first item added to the box changes its current index, which would
    // have called ApplyFilter before m_list was built.
    connect(m_filter, qOverload<int>(&QComboBox::currentIndexChanged), this, &CIntrusionPage::ApplyFilter);
}

void CIntrusionPage::OnLoaded(const SnmpResult &result)
{
    Q_UNUSED(result);
    m_markValid->setChecked(true);
}

// Called with false as a command starts and with true wherever the cycle ends: a command that
// could not start, one that failed, a read that could not start, or the end of the read. The
// filter, the list and the two mark choices are left alone.
void CIntrusionPage::EnableButtons(bool enabled)
{
    m_detect->setEnabled(enabled);
    m_apply->setEnabled(enabled);
    for (CImageButton *button : std::as_const(m_setAs))
        button->setEnabled(enabled);
}

void CIntrusionPage::FillApList()
{
    // Painting is held back so that emptying and refilling the list shows as one change.
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllItems();
    for (int row = 0; row < m_rows->RowCount(); ++row) {
        // Cells go in by position: a blank for the tick, hidden columns 1 to 7 into Type to
        // Status, then hidden column 0 into the Index column, nine cells in all.
        QStringList cells{QString()};
        for (int column = 1; column < kIntrusionSurveyColumns; ++column)
            cells << m_rows->ItemText(row, column);
        cells << m_rows->ItemText(row, 0);
        m_list->AppendRow(cells);
    }
    m_list->setUpdatesEnabled(true);
}

void CIntrusionPage::ApplyFilter()
{
    // "All" is item 0 and gives an empty type; so does -1, a box without a current item.
    const QString type = m_filter->currentIndex() <= 0 ? QString() : m_filter->currentText();
    m_list->SetRowFilter(TypeColumn, type);
}

// Adds one integer variable for the command's object to what the list already holds, so
// SendCommand empties the list first and can call this several times. Detect must not come here,
// as its row has no object.
void CIntrusionPage::AddCommandVariable(int command, const QString &value)
{
    const IntrusionCommandRow &row = kIntrusionCommands[command];
    m_command->VarList().Add(QLatin1String(row.oid), QLatin1String(row.name), SyntaxInteger, AccessReadWrite)->value =
        value;
}

// Refuses, without a message, a "Set as" command with no ticked row and any command while the page
// is busy. Otherwise it only starts the set; the outcome comes to OnCommandDone. The variable list
// is rebuilt on each call because all seven commands share m_command.
bool CIntrusionPage::SendCommand(Command command)
{
    // Relies on the four "Set as" commands standing together in the enum.
    const bool classifies = command >= SetValid && command <= SetNew;
    // With the rows of index 4 and 9 ticked, SetRogue sends its object twice, with the values 4
    // and 9.
    const QList<int> checked = m_list->CheckedRows();
    if ((classifies && checked.isEmpty()) || IsBusy())
        return false;
    EnableButtons(false);
    const bool started = Guard([&] {
        AimAt(m_command);
        CSnmpVarList &vars = m_command->VarList();
        vars.RemoveAll();
        vars.SetSuffix(QString());
        if (command == Detect) {
            vars.Add(QLatin1String(kIntrusionRefresh[0].oid), QLatin1String(kIntrusionRefresh[0].name), SyntaxInteger,
                     AccessReadWrite)->value = QStringLiteral("1");
            // Back to "All", so that a type chosen earlier does not hide what the new survey
            // finds. A change of index runs ApplyFilter through the signal.
            m_filter->setCurrentIndex(0);
        } else if (classifies) {
            // One set for every ticked row: the type's object once per row,
            // each holding that row's survey index.
            for (const int row : checked)
                AddCommandVariable(command, m_list->ItemText(row, IndexColumn));
        } else {
            // The mark-all commands name no row; the value 1 just sets them off.
            AddCommandVariable(command, QStringLiteral("1"));
        }
        // Shown before the set goes out, so that the message of the reply comes after it.
        SendText(QLatin1String(kIntrusionCommands[command].status));
        m_command->Apply(false, false);
    });
    // Without a start there is no reply to wait for, and nothing else would switch the buttons on
    // again.
    if (!started)
        EnableButtons(true);
    return started;
}

// Second stage of the cycle. After a success the buttons stay off during the read that follows, so
// no new command starts between the change and the list that shows it.
void CIntrusionPage::OnCommandDone(const SnmpResult &result)
{
    if (result.code != 0) {
        SendText(result.message);
        EnableButtons(true);
        return;
    }
    const bool reading = Guard([this] {
        AimAt(m_survey);
        m_survey->Load();
    });
    if (!reading)
        EnableButtons(true);
}

void CIntrusionPage::OnListLoaded(const SnmpResult &result)
{
    // A failed read lists what the hidden list still holds.
    FillApList();
    // Last stage, reached with either outcome of the read, so the buttons are freed without
    // looking at the result's code.
    EnableButtons(true);
    SendText(result.message);
}

// The radio buttons choose which of the two mark-all commands goes out; ticked rows play no part
// in it.
void CIntrusionPage::OnApply()
{
    SendCommand(m_markRogue->isChecked() ? MarkAllRogue : MarkAllValid);
}

} // namespace Trx5720
