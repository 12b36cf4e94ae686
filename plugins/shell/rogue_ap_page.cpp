/*
 * Shows and writes the rogue AP filters, and runs the survey, addition and deletion commands on
 * two lists. Hidden holders stand between controls and binders: a value is put in its holder, then
 * the binder's Apply sends it. Once the filters are read, OnLoaded sets the controls and starts
 * reading both lists. A command switches buttons off and writes; its Applied signal leads to a new
 * read of the lists it changes, and their Loaded signals give the buttons back. PrepareRequests
 * has to come before a write, and the handlers do nothing while m_ready is false.
 */
#include "plugins/shell/rogue_ap_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace {

// Positions of the entries in the model's filter table, as passed to Bind; the order here must
// stay that of the table.
enum FilterEntry { BssType, BandType, SecurityType };

// The security filter's bits, in the order the page shows the boxes.
struct SecurityBit
{
    const char *name;
    const char *label;
    int bit;
};
// The boxes in m_securityBoxes have the same indexes as these rows. The bits do not rise with the
// index (32 stands before 8), so code must use `bit` and not work it out from the position.
const SecurityBit kSecurity[] = {
    {"secOff", "OFF", 1},
    {"secWep", "WEP", 2},
    {"secWpaEnterprise", "WPA-Enterprise", 4},
    {"secWpa2Personal", "WPA2-Personal", 32},
    {"secWpaPersonal", "WPA-Personal", 8},
    {"secWpaAutoEnterprise", "WPA-Auto-Enterprise", 64},
    {"secWpa2Enterprise", "WPA2-Enterprise", 16},
    {"secWpaAutoPersonal", "WPA-Auto-Personal", 128},
};
// Under "Ad Hoc" only OFF and WEP count.
constexpr int kAdHocSecurity = 1 | 2;
struct BandBit
{
    const char *name;
    const char *label;
    int bit;
    bool secondRadio; // the band of the second radio (else of the first)
};
// The order is shared with m_bandBoxes. The bits add up to the filter's value: 9 is 1 + 8, so 11a
// and 11g.
const BandBit kBands[] = {{"band11a", "11a", 1, false}, {"band11b", "11b", 4, true}, {"band11g", "11g", 8, true}};
// An index into kBands, not a bit; it must follow if the rows are reordered.
constexpr int kBand11a = 0;
const char *const kBssNames[] = {"bssAp", "bssAdHoc", "bssBoth"};
const char *const kBssLabels[] = {QT_TRANSLATE_NOOP("CRogueApSettingsPage", "AP BSS"),
                                  QT_TRANSLATE_NOOP("CRogueApSettingsPage", "Ad Hoc"),
                                  QT_TRANSLATE_NOOP("CRogueApSettingsPage", "Both")};
// The button's index. The value in the filter is one higher, so "Ad Hoc" is written as 2.
constexpr int kAdHoc = 1;
constexpr int kRefresh = 1;

} // namespace

// Controls and holders are made first, because the guarded block binds to them. Only when that
// block succeeds are the survey timer made and the commands connected.
CRogueApSettingsPage::CRogueApSettingsPage(const RogueApModel &model, QWidget *parent)
    : CPluginPage(QStringLiteral("Rogue AP"), parent), m_model(model)
{
    const auto group = [this](const QString &title) {
        auto *box = new QGroupBox(title, this);
        Form()->addRow(box);
        return box;
    };
    auto *bss = new QHBoxLayout(group(tr("BSS Type")));
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(tr(kBssLabels[i]), bss->parentWidget());
        button->setObjectName(QLatin1String(kBssNames[i]));
        bss->addWidget(button);
        m_bssButtons << button;
        connect(button, &QRadioButton::clicked, this, &CRogueApSettingsPage::ApplyBssRule);
    }
    auto *bands = new QHBoxLayout(group(tr("Band")));
    for (const BandBit &band : kBands) {
        auto *box = new QCheckBox(QLatin1String(band.label), bands->parentWidget());
        box->setObjectName(QLatin1String(band.name));
        bands->addWidget(box);
        m_bandBoxes << box;
    }
    auto *security = new QGridLayout(group(tr("Security")));
    for (int i = 0; i < int(std::size(kSecurity)); ++i) {
        auto *box = new QCheckBox(QLatin1String(kSecurity[i].label), security->parentWidget());
        box->setObjectName(QLatin1String(kSecurity[i].name));
        // Four boxes to a row: the box with index 5 lands in row 1, column 1.
        security->addWidget(box, i / 4, i % 4);
        m_securityBoxes << box;
    }
    // A list across its group, its buttons in a row under it.
    const auto listGroup = [&](const QString &title, const char *listName) {
        auto *layout = new QGridLayout(group(title));
        auto *list = new CNotifyListCtrl(layout->parentWidget());
        list->setObjectName(QLatin1String(listName));
        list->setMinimumHeight(140);
        layout->addWidget(list, 0, 0, 1, 4);
        return std::make_pair(list, layout);
    };
    const auto listButton = [](QGridLayout *layout, int column, const char *name, const QString &text) {
        auto *button = CPluginPage::MakeButton(text, layout->parentWidget());
        button->setObjectName(QLatin1String(name));
        layout->addWidget(button, 1, column);
        return button;
    };
    // Holds the layout of the list group made last. The second listGroup call replaces it, so the
    // first list's three buttons must be made before that.
    QGridLayout *buttons = nullptr;
    std::tie(m_detectedListCtrl, buttons) = listGroup(tr("Rogue AP List"), "detectedList");
    m_detectButton = listButton(buttons, 0, "detect", tr("Detect"));
    m_addButton = listButton(buttons, 1, "add", tr("Add"));
    m_deleteDetectedButton = listButton(buttons, 2, "deleteDetected", tr("Del"));
    std::tie(m_apListCtrl, buttons) = listGroup(tr("AP List"), "apList");
    m_deleteRecordButton = listButton(buttons, 0, "deleteRecord", tr("Del"));
    // Hidden, not removed, so the indexes still match kBands. The hidden box also keeps carrying
    // its bit from the filters read to the filters written.
    if (model.hide11aBand)
        m_bandBoxes[kBand11a]->hide();
    if (model.protection)
        AddProtectionRow();
    m_applyButton = CPluginPage::MakeButton(tr("Apply"), this);
    m_applyButton->setObjectName(QStringLiteral("rogueApply"));
    Form()->addRow(m_applyButton);

    // Value holders between the binders and the controls.
    const std::pair<QLineEdit **, const char *> holders[] = {
        {&m_bssHolder, "bssHolder"}, {&m_bandHolder, "bandHolder"}, {&m_securityHolder, "securityHolder"},
        {&m_addHolder, "addHolder"}, {&m_deleteHolder, "deleteHolder"}, {&m_recordHolder, "recordHolder"}};
    for (const auto &[holder, name] : holders) {
        *holder = new QLineEdit(this);
        (*holder)->setObjectName(QLatin1String(name));
        (*holder)->hide();
    }
    m_refreshHolder = new CNotifyComboBox(this);
    m_refreshHolder->setObjectName(QStringLiteral("refreshHolder"));
    m_refreshHolder->hide();

    m_ready = Guard([&] {
        // The filters' binder is added through the base class, whose load ends in OnLoaded. The
        // binders made with OwnBinder are loaded and aimed by this class itself.
        m_filter = AddBinder(model.filters, SVT_SV, 0, QStringLiteral("Rogue AP Filter"));
        // OnDetect may write the filters and start the survey straight after, so the write has to
        // be over when Apply returns.
        m_filter->SetMode(CPageBinderBase::Synchronous);
        m_detectBinder = OwnBinder(model.surveyRefresh, SVT_SV, 0, QStringLiteral("Rogue AP Detect"));
        m_add = OwnBinder(model.add, SVT_SV, 0, QStringLiteral("Rogue AP Add"));
        m_deleteDetected = OwnBinder(model.deleteDetected, SVT_SV, 0, QStringLiteral("Rogue AP Delete"));
        m_detected = OwnBinder(model.detectedList, MVT_UMV, 1, QStringLiteral("Rogue AP List"));
        m_deleteRecord = OwnBinder(model.deleteListed, SVT_SV, 0, QStringLiteral("AP List Delete"));
        m_apList = OwnBinder(model.apList, MVT_UMV, 1, QStringLiteral("AP List"));
        m_filter->Bind(BssType, m_bssHolder);
        m_filter->Bind(BandType, m_bandHolder);
        m_filter->Bind(SecurityType, m_securityHolder);
        m_detectBinder->Bind(0, m_refreshHolder);
        m_add->Bind(0, m_addHolder);
        m_deleteDetected->Bind(0, m_deleteHolder);
        m_deleteRecord->Bind(0, m_recordHolder);
        // The lists' own columns (pixel widths; the index is kept, not shown).
        const std::pair<const char *, int> columns[] = {{"Index", 0},     {"Type", 50},     {"CH", 50},
                                                        {"BSSID", 120},   {"Security", 130}, {"Mode", 80},
                                                        {"SSID", 150}};
        // Both lists get the same columns. RowIndex looks for the title "Index", so changing that
        // title here would leave the commands without a row's index.
        for (CNotifyListCtrl *list : {m_detectedListCtrl, m_apListCtrl}) {
            for (int column = 0; column < int(std::size(columns)); ++column)
                list->InsertColumn(column, QLatin1String(columns[column].first), columns[column].second);
        }
        m_detected->SetListCtrl(m_detectedListCtrl, true);
        m_apList->SetListCtrl(m_apListCtrl, true);
    });
    if (!m_ready) {
        // The page stays visible but takes no input. Returning here leaves the timer unmade, which
        // is why OwnRequestsBusy tests the pointer.
        for (QWidget *w : findChildren<QWidget *>())
            w->setEnabled(false);
        return;
    }
    // Single shot: each survey that was accepted leads to one read of the detected list.
    m_surveyPause = new QTimer(this);
    m_surveyPause->setSingleShot(true);
    m_surveyPause->setInterval(kSurveyPauseMs);
    // The survey runs on the device; its list is read a moment later, with
    // the window answering meanwhile.
    connect(m_surveyPause, &QTimer::timeout, this, [this] {
        ShowStatus(tr("Refresh..."));
        // The buttons are still off here. The list's Loaded signal gives them back, or LoadList
        // itself if the read cannot start.
        LoadList(m_detected);
        NoteBusyChange();
    });
    connect(m_detectBinder, &CPageBinderBase::Applied, this, [this](const SnmpResult &result) {
        if (result.code != 0) {
            ButtonsBack();
            ShowStatus(result.message);
        } else {
            // Started before NoteBusyChange below, so that the page still counts as busy although
            // no binder is working between the survey and the read.
            m_surveyPause->start();
        }
        NoteBusyChange();
    });
    connect(m_add, &CPageBinderBase::Applied, this,
            [this](const SnmpResult &result) { AfterWrite(result, true, true); });
    connect(m_deleteDetected, &CPageBinderBase::Applied, this,
            [this](const SnmpResult &result) { AfterWrite(result, true, false); });
    connect(m_deleteRecord, &CPageBinderBase::Applied, this,
            [this](const SnmpResult &result) { AfterWrite(result, false, true); });
    connect(m_detected, &CPageBinderBase::Loaded, this, [this](const SnmpResult &result) {
        // Done on failure as well as on success, or a failed read would leave the page locked.
        ButtonsBack();
        ShowStatus(result.message);
        NoteBusyChange();
    });
    connect(m_apList, &CPageBinderBase::Loaded, this, [this](const SnmpResult &result) {
        // Only the two buttons that OnDeleteRecord switches off. The others wait for the detected
        // list, whose read may still be running.
        m_deleteRecordButton->setEnabled(true);
        m_applyButton->setEnabled(true);
        ShowStatus(result.message);
        NoteBusyChange();
    });
    connect(m_applyButton, &QPushButton::clicked, this, &CRogueApSettingsPage::WriteFilters);
    connect(m_detectButton, &QPushButton::clicked, this, &CRogueApSettingsPage::OnDetect);
    connect(m_addButton, &QPushButton::clicked, this, &CRogueApSettingsPage::OnAdd);
    connect(m_deleteDetectedButton, &QPushButton::clicked, this, &CRogueApSettingsPage::OnDeleteDetected);
    connect(m_deleteRecordButton, &QPushButton::clicked, this, &CRogueApSettingsPage::OnDeleteRecord);
}

CRogueApSettingsPage::~CRogueApSettingsPage() = default;

// Called only for models that have a protection table; for the others m_protection stays null and
// its users test for that.
void CRogueApSettingsPage::AddProtectionRow()
{
    auto *protection = new CNotifyComboBox(this);
    protection->setObjectName(QStringLiteral("rogueProtection"));
    Form()->addRow(tr("Rogue AP Protection"), protection);
    // Written right after the filters, in their order: synchronous too.
    Guard([&] {
        m_protection = OwnBinder(m_model.protection, SVT_SV, 0, QStringLiteral("Rogue AP Protection"));
        m_protection->SetMode(CPageBinderBase::Synchronous);
        m_protection->Bind(0, protection);
    });
}

// Makes a binder as a child of the page, so Qt deletes it along with the page.
CPageBinder *CRogueApSettingsPage::OwnBinder(const SnmpVarEntry *table, int listType, int keyCount,
                                             const QString &name)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, listType, keyCount, name);
    return binder;
}

// Built anew at each call, leaving out binders that were not made, such as the protection's on a
// model without it. A new binder must be added here, or it is neither aimed nor counted as busy.
QList<CPageBinder *> CRogueApSettingsPage::OwnBinders() const
{
    QList<CPageBinder *> binders;
    for (CPageBinder *binder :
         {m_detectBinder, m_add, m_deleteDetected, m_detected, m_deleteRecord, m_apList, m_protection}) {
        if (binder)
            binders << binder;
    }
    return binders;
}

CNotifyListCtrl *CRogueApSettingsPage::DetectedList() const
{
    return m_detectedListCtrl;
}

CNotifyListCtrl *CRogueApSettingsPage::ApList() const
{
    return m_apListCtrl;
}

// The pause after a survey counts as busy too: no request is under way then, but the command is
// not finished, and another one must not start.
bool CRogueApSettingsPage::OwnRequestsBusy() const
{
    if (m_surveyPause && m_surveyPause->isActive())
        return true;
    const QList<CPageBinder *> binders = OwnBinders();
    return std::any_of(binders.begin(), binders.end(), [](const CPageBinder *b) { return b->IsBusy(); });
}

void CRogueApSettingsPage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    for (CPageBinder *binder : OwnBinders())
        AimAtModuleAgent(binder);
}

// The filters have been read (the page's one synchronous read, after the
// connection test): the lists and the radio state follow.
void CRogueApSettingsPage::OnLoaded(const SnmpResult &result)
{
    if (!m_ready || result.code != 0)
        return;
    // Off until the lists arrive; ButtonsBack also runs if the reads cannot be started.
    EnableButtons(false);
    for (QCheckBox *box : std::as_const(m_bandBoxes))
        box->setEnabled(true);
    // Must come before ApplyBssRule at the end, which goes by the BSS button chosen here.
    FiltersToControls();
    if (!Guard([&] {
            m_detected->Load();
            m_apList->Load();
        }))
        ButtonsBack();
    // Guarded apart from the lists, so a failure here does not touch their reads or the buttons.
    if (m_protection)
        Guard([&] { m_protection->Load(); });
    NoteBusyChange();
    LoadRadioState();
    ApplyBssRule();
}

void CRogueApSettingsPage::FiltersToControls()
{
    // An empty or unreadable text counts as 0 and clears all the bands.
    const int bands = m_bandHolder->text().toInt();
    for (int i = 0; i < int(std::size(kBands)); ++i)
        m_bandBoxes[i]->setChecked(bands & kBands[i].bit);
    // The filter counts from 1 and the buttons from 0: 2 gives index 1, "Ad Hoc". An empty text or
    // 0 is raised to index 0, "AP BSS"; a value beyond the last button, such as 7, leaves the
    // choice as it was.
    const int bss = std::max(0, m_bssHolder->text().toInt() - 1);
    if (bss < m_bssButtons.size())
        m_bssButtons[bss]->setChecked(true);
    // For example 33 is 1 + 32 and ticks OFF and WPA2-Personal.
    const int security = m_securityHolder->text().toInt();
    for (int i = 0; i < int(std::size(kSecurity)); ++i)
        m_securityBoxes[i]->setChecked(security & kSecurity[i].bit);
}

// Under "Ad Hoc" the boxes other than OFF and WEP are disabled, and cleared as well if the model
// says so.
void CRogueApSettingsPage::ApplyBssRule()
{
    const bool adHoc = m_bssButtons[kAdHoc]->isChecked();
    for (int i = 0; i < int(std::size(kSecurity)); ++i) {
        if (kSecurity[i].bit & kAdHocSecurity)
            continue;
        QCheckBox *box = m_securityBoxes[i];
        // Ticks cleared here do not come back when another BSS type is chosen. On a model without
        // this rule the disabled boxes keep their ticks, and WriteFilters still sends them.
        if (adHoc && m_model.adHocClearsWpa)
            box->setChecked(false);
        box->setEnabled(!adHoc);
    }
}

void CRogueApSettingsPage::ApplyRadioState(int firstRadio, int secondRadio)
{
    if (!m_ready)
        return;
    // Recomputed at every radio state: a radio that is on again brings
    // detection and its bands back.
    m_detect = firstRadio != 0 || secondRadio != 0;
    // While a command runs the buttons stay off; its end gives "Detect" back.
    m_detectButton->setEnabled(m_detect && m_addButton->isEnabled());
    for (int i = 0; i < int(std::size(kBands)); ++i) {
        // With the first radio off and the second on, 11a is cleared and disabled while 11b and
        // 11g are enabled.
        const bool on = (kBands[i].secondRadio ? secondRadio : firstRadio) != 0;
        QCheckBox *box = m_bandBoxes[i];
        // Clearing the tick keeps the band out of the next filters written. When the radio is on
        // again the box is enabled, but its tick is not restored.
        if (!on)
            box->setChecked(false);
        box->setEnabled(on);
    }
    if (!m_detect)
        ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           tr("Radio has been turn off,the Rogue AP Detection will be invalid!"));
}

void CRogueApSettingsPage::EnableButtons(bool enable)
{
    for (QPushButton *button :
         {m_detectButton, m_addButton, m_deleteDetectedButton, m_deleteRecordButton, m_applyButton})
        button->setEnabled(enable);
}

// Use this rather than EnableButtons(true) to end a command: that call also enables "Detect",
// which must stay off while both radios are off, so it is set again afterwards.
void CRogueApSettingsPage::ButtonsBack()
{
    EnableButtons(true);
    m_detectButton->setEnabled(m_detect);
}

// Gives false when the page is not ready, is busy, fails the connection test or the write fails in
// Guard; OnDetect stops on that.
bool CRogueApSettingsPage::WriteFilters()
{
    if (!m_ready || IsBusy())
        return false;
    const bool adHoc = m_bssButtons[kAdHoc]->isChecked();
    int security = 0;
    for (int i = 0; i < int(std::size(kSecurity)); ++i) {
        const int bit = kSecurity[i].bit;
        // With "Ad Hoc" on a model that clears WPA, ticks at OFF and WPA-Personal (1 + 8) are
        // written as 1. The bits are filtered here too, not left to the boxes' state alone.
        const bool counts = !adHoc || !m_model.adHocClearsWpa || (bit & kAdHocSecurity);
        if (m_securityBoxes[i]->isChecked() && counts)
            security |= bit;
    }
    int bands = 0;
    for (int i = 0; i < int(std::size(kBands)); ++i) {
        if (m_bandBoxes[i]->isChecked())
            bands |= kBands[i].bit;
    }
    // Stays 0 if no button is chosen, and is then written as 1, "AP BSS".
    int bss = 0;
    for (int i = 0; i < m_bssButtons.size(); ++i) {
        if (m_bssButtons[i]->isChecked())
            bss = i;
    }
    PrepareRequests();
    if (!PassesConnectionTest())
        return false;
    // Filled only after the connection test, so a failed test leaves the holders with their
    // earlier values.
    m_securityHolder->setText(QString::number(security));
    m_bandHolder->setText(QString::number(bands));
    m_bssHolder->setText(QString::number(bss + 1));
    return Guard([&] {
        m_filter->Apply(true, true);
        if (m_protection)
            m_protection->Apply(true, true);
    });
}

void CRogueApSettingsPage::OnDetect()
{
    if (!m_ready || !m_detect || IsBusy())
        return;
    // Runs while the buttons are still on, so a refused write can simply return.
    if (m_model.detectWritesFilters && !WriteFilters())
        return;
    EnableButtons(false);
    PrepareRequests();
    m_refreshHolder->setCurrentIndex(kRefresh);
    ShowStatus(tr("Detecting..."));
    // A survey that cannot start gives the buttons back at once.
    if (!Guard([&] { m_detectBinder->Apply(true, true); }))
        ButtonsBack();
    NoteBusyChange();
}

// Goes by the column's title, not its position; without such a column the text is empty.
QString CRogueApSettingsPage::RowIndex(const CNotifyListCtrl *list, int row)
{
    for (int column = 0; column < list->ColumnCount(); ++column) {
        if (list->ColumnTitle(column) == QLatin1String("Index"))
            return list->ItemText(row, column);
    }
    return QString();
}

// Shared end of the three list commands. The callers have switched their buttons off already, so a
// write that cannot start must give them back here. The holder is filled before Apply, which sends
// its text.
void CRogueApSettingsPage::WriteIndex(CPageBinder *binder, QLineEdit *holder, const QString &index,
                                      const QString &text)
{
    holder->setText(index);
    PrepareRequests();
    if (!Guard([&] { binder->Apply(true, true); })) {
        ButtonsBack();
        return;
    }
    ShowStatus(text);
    NoteBusyChange();
}

void CRogueApSettingsPage::OnAdd()
{
    const int row = DetectedList()->SelectedRow();
    // A negative row means that nothing is selected.
    if (!m_ready || row < 0)
        return;
    EnableButtons(false);
    // A list that already holds kMaxApList rows takes no more. The buttons were switched off just
    // above, so they are given back before the message is shown.
    if (ApList()->RowCount() >= kMaxApList) {
        ButtonsBack();
        ModalSeam::Message(this, ModalSeam::Icon::Warning, tr("Maximum number of AP list is 30!"));
        return;
    }
    WriteIndex(m_add, m_addHolder, RowIndex(DetectedList(), row), tr("Adding..."));
}

void CRogueApSettingsPage::OnDeleteDetected()
{
    const int row = DetectedList()->SelectedRow();
    if (!m_ready || row < 0)
        return;
    EnableButtons(false);
    WriteIndex(m_deleteDetected, m_deleteHolder, RowIndex(DetectedList(), row), tr("Deleting..."));
}

void CRogueApSettingsPage::OnDeleteRecord()
{
    const int row = ApList()->SelectedRow();
    if (!m_ready || row < 0)
        return;
    // Only these two, matching what the AP list's Loaded signal enables again. "Add" stays on,
    // which ApplyRadioState reads as no command running on the detected list.
    m_deleteRecordButton->setEnabled(false);
    m_applyButton->setEnabled(false);
    WriteIndex(m_deleteRecord, m_recordHolder, RowIndex(ApList(), row), tr("Deleting..."));
}

// True means only that the read was started; its result comes with the Loaded signal.
bool CRogueApSettingsPage::LoadList(CPageBinder *binder)
{
    if (Guard([&] { binder->Load(); }))
        return true;
    ButtonsBack();
    return false;
}

void CRogueApSettingsPage::AfterWrite(const SnmpResult &result, bool detected, bool apList)
{
    // A failed write leaves both lists as shown and only reports the error.
    if (result.code != 0) {
        ButtonsBack();
        ShowStatus(result.message);
        NoteBusyChange();
        return;
    }
    ShowStatus(tr("Refresh..."));
    // An addition changes both lists; each deletion its own.
    if (detected && !LoadList(m_detected))
        apList = false;
    // Skipped when the detected list's read could not start: LoadList has given the buttons back
    // by then, and no second read follows.
    if (apList)
        LoadList(m_apList);
    NoteBusyChange();
}
