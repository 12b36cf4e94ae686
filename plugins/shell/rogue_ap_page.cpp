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

namespace {

enum FilterEntry { BssType, BandType, SecurityType };

// The security filter's bits, in the order the page shows the boxes.
struct SecurityBit
{
    const char *name;
    const char *label;
    int bit;
};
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
};
const BandBit kBands[] = {{"band11a", "11a", 1}, {"band11b", "11b", 4}, {"band11g", "11g", 8}};
const char *const kBssNames[] = {"bssAp", "bssAdHoc", "bssBoth"};
const char *const kBssLabels[] = {QT_TRANSLATE_NOOP("CRogueApSettingsPage", "AP BSS"),
                                  QT_TRANSLATE_NOOP("CRogueApSettingsPage", "Ad Hoc"),
                                  QT_TRANSLATE_NOOP("CRogueApSettingsPage", "Both")};
constexpr int kAdHoc = 1;
constexpr int kRefresh = 1;
const char *const kButtons[] = {"detect", "add", "deleteDetected", "deleteRecord", "rogueApply"};

} // namespace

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
        connect(button, &QRadioButton::clicked, this, &CRogueApSettingsPage::ApplyBssRule);
    }
    auto *bands = new QHBoxLayout(group(tr("Band")));
    for (const BandBit &band : kBands) {
        auto *box = new QCheckBox(QLatin1String(band.label), bands->parentWidget());
        box->setObjectName(QLatin1String(band.name));
        bands->addWidget(box);
    }
    auto *security = new QGridLayout(group(tr("Security")));
    for (int i = 0; i < int(std::size(kSecurity)); ++i) {
        auto *box = new QCheckBox(QLatin1String(kSecurity[i].label), security->parentWidget());
        box->setObjectName(QLatin1String(kSecurity[i].name));
        security->addWidget(box, i / 4, i % 4);
    }
    const auto listGroup = [&](const QString &title, const char *listName, QStringList buttons) {
        auto *box = group(title);
        auto *layout = new QGridLayout(box);
        auto *list = new CNotifyListCtrl(box);
        list->setObjectName(QLatin1String(listName));
        list->setMinimumHeight(140);
        layout->addWidget(list, 0, 0, 1, 4);
        for (int i = 0; i < buttons.size(); i += 2) {
            auto *button = new QPushButton(buttons[i + 1], box);
            button->setObjectName(buttons[i]);
            layout->addWidget(button, 1, i / 2);
        }
        return list;
    };
    CNotifyListCtrl *detected = listGroup(tr("Rogue AP List"), "detectedList",
                                          {QStringLiteral("detect"), tr("Detect"), QStringLiteral("add"), tr("Add"),
                                           QStringLiteral("deleteDetected"), tr("Del")});
    CNotifyListCtrl *apList = listGroup(tr("AP List"), "apList", {QStringLiteral("deleteRecord"), tr("Del")});
    if (model.hide11aBand)
        Field("band11a")->hide();
    if (model.protection)
        AddProtectionRow();
    auto *apply = new QPushButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("rogueApply"));
    Form()->addRow(apply);

    // Value holders between the binders and the controls.
    for (const char *holder : {"bssHolder", "bandHolder", "securityHolder", "addHolder", "deleteHolder",
                               "recordHolder"}) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(holder));
        edit->hide();
    }
    auto *refresh = new CNotifyComboBox(this);
    refresh->setObjectName(QStringLiteral("refreshHolder"));
    refresh->hide();

    m_ready = Guard([&] {
        m_filter = AddBinder(model.filters, SVT_SV, 0, QStringLiteral("Rogue AP Filter"));
        m_filter->SetMode(CPageBinderBase::Synchronous);
        m_detectBinder = OwnBinder(model.surveyRefresh, SVT_SV, 0, QStringLiteral("Rogue AP Detect"));
        m_add = OwnBinder(model.add, SVT_SV, 0, QStringLiteral("Rogue AP Add"));
        m_deleteDetected = OwnBinder(model.deleteDetected, SVT_SV, 0, QStringLiteral("Rogue AP Delete"));
        m_detected = OwnBinder(model.detectedList, MVT_UMV, 1, QStringLiteral("Rogue AP List"));
        m_deleteRecord = OwnBinder(model.deleteListed, SVT_SV, 0, QStringLiteral("AP List Delete"));
        m_apList = OwnBinder(model.apList, MVT_UMV, 1, QStringLiteral("AP List"));
        m_filter->Bind(BssType, Field("bssHolder"));
        m_filter->Bind(BandType, Field("bandHolder"));
        m_filter->Bind(SecurityType, Field("securityHolder"));
        m_detectBinder->Bind(0, refresh);
        m_add->Bind(0, Field("addHolder"));
        m_deleteDetected->Bind(0, Field("deleteHolder"));
        m_deleteRecord->Bind(0, Field("recordHolder"));
        // The lists' own columns (pixel widths; the index is kept, not shown).
        const std::pair<const char *, int> columns[] = {{"Index", 0},     {"Type", 50},     {"CH", 50},
                                                        {"BSSID", 120},   {"Security", 130}, {"Mode", 80},
                                                        {"SSID", 150}};
        for (CNotifyListCtrl *list : {detected, apList}) {
            for (int column = 0; column < int(std::size(columns)); ++column)
                list->InsertColumn(column, QLatin1String(columns[column].first), columns[column].second);
        }
        m_detected->SetListCtrl(detected, true);
        m_apList->SetListCtrl(apList, true);
    });
    if (!m_ready) {
        for (QWidget *w : findChildren<QWidget *>())
            w->setEnabled(false);
        return;
    }
    m_surveyPause = new QTimer(this);
    m_surveyPause->setSingleShot(true);
    m_surveyPause->setInterval(kSurveyPauseMs);
    // The survey runs on the device; its list is read a moment later, with
    // the window answering meanwhile.
    connect(m_surveyPause, &QTimer::timeout, this, [this] {
        ShowStatus(tr("Refresh..."));
        LoadList(m_detected);
        NoteBusyChange();
    });
    connect(m_detectBinder, &CPageBinderBase::Applied, this, [this](const SnmpResult &result) {
        if (result.code != 0) {
            ButtonsBack();
            ShowStatus(result.message);
        } else {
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
        ButtonsBack();
        ShowStatus(result.message);
        NoteBusyChange();
    });
    connect(m_apList, &CPageBinderBase::Loaded, this, [this](const SnmpResult &result) {
        Field("deleteRecord")->setEnabled(true);
        Field("rogueApply")->setEnabled(true);
        ShowStatus(result.message);
        NoteBusyChange();
    });
    connect(FieldAs<QPushButton>("rogueApply"), &QPushButton::clicked, this, &CRogueApSettingsPage::WriteFilters);
    connect(FieldAs<QPushButton>("detect"), &QPushButton::clicked, this, &CRogueApSettingsPage::OnDetect);
    connect(FieldAs<QPushButton>("add"), &QPushButton::clicked, this, &CRogueApSettingsPage::OnAdd);
    connect(FieldAs<QPushButton>("deleteDetected"), &QPushButton::clicked, this,
            &CRogueApSettingsPage::OnDeleteDetected);
    connect(FieldAs<QPushButton>("deleteRecord"), &QPushButton::clicked, this, &CRogueApSettingsPage::OnDeleteRecord);
}

CRogueApSettingsPage::~CRogueApSettingsPage() = default;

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

CPageBinder *CRogueApSettingsPage::OwnBinder(const SnmpVarEntry *table, int listType, int keyCount,
                                             const QString &name)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(table, listType, keyCount, name);
    return binder;
}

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
    return FieldAs<CNotifyListCtrl>("detectedList");
}

CNotifyListCtrl *CRogueApSettingsPage::ApList() const
{
    return FieldAs<CNotifyListCtrl>("apList");
}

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
    EnableButtons(false);
    for (const BandBit &band : kBands)
        Field(band.name)->setEnabled(true);
    FiltersToControls();
    if (!Guard([&] {
            m_detected->Load();
            m_apList->Load();
        }))
        ButtonsBack();
    if (m_protection)
        Guard([&] { m_protection->Load(); });
    NoteBusyChange();
    LoadRadioState();
    ApplyBssRule();
}

void CRogueApSettingsPage::FiltersToControls()
{
    const auto number = [this](const char *holder) { return FieldAs<QLineEdit>(holder)->text().toInt(); };
    const int bands = number("bandHolder");
    for (const BandBit &band : kBands)
        FieldAs<QCheckBox>(band.name)->setChecked(bands & band.bit);
    const int bss = std::max(0, number("bssHolder") - 1);
    if (bss < 3)
        FieldAs<QRadioButton>(kBssNames[bss])->setChecked(true);
    const int security = number("securityHolder");
    for (const SecurityBit &bit : kSecurity)
        FieldAs<QCheckBox>(bit.name)->setChecked(security & bit.bit);
}

void CRogueApSettingsPage::ApplyBssRule()
{
    const bool adHoc = FieldAs<QRadioButton>(kBssNames[kAdHoc])->isChecked();
    for (const SecurityBit &bit : kSecurity) {
        if (bit.bit & kAdHocSecurity)
            continue;
        auto *box = FieldAs<QCheckBox>(bit.name);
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
    Field("detect")->setEnabled(m_detect && Field("add")->isEnabled());
    const auto bands = [this](std::initializer_list<const char *> names, bool on) {
        for (const char *name : names) {
            auto *box = FieldAs<QCheckBox>(name);
            if (!on)
                box->setChecked(false);
            box->setEnabled(on);
        }
    };
    bands({"band11a"}, firstRadio != 0);
    bands({"band11b", "band11g"}, secondRadio != 0);
    if (!m_detect)
        ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           tr("Radio has been turn off,the Rogue AP Detection will be invalid!"));
}

void CRogueApSettingsPage::EnableButtons(bool enable)
{
    for (const char *name : kButtons)
        Field(name)->setEnabled(enable);
}

void CRogueApSettingsPage::ButtonsBack()
{
    EnableButtons(true);
    Field("detect")->setEnabled(m_detect);
}

bool CRogueApSettingsPage::WriteFilters()
{
    if (!m_ready || IsBusy())
        return false;
    const bool adHoc = FieldAs<QRadioButton>(kBssNames[kAdHoc])->isChecked();
    int security = 0;
    for (const SecurityBit &bit : kSecurity) {
        const bool counts = !adHoc || !m_model.adHocClearsWpa || (bit.bit & kAdHocSecurity);
        if (FieldAs<QCheckBox>(bit.name)->isChecked() && counts)
            security |= bit.bit;
    }
    int bands = 0;
    for (const BandBit &band : kBands) {
        if (FieldAs<QCheckBox>(band.name)->isChecked())
            bands |= band.bit;
    }
    int bss = 0;
    for (int i = 0; i < 3; ++i) {
        if (FieldAs<QRadioButton>(kBssNames[i])->isChecked())
            bss = i;
    }
    PrepareRequests();
    if (!PassesConnectionTest())
        return false;
    FieldAs<QLineEdit>("securityHolder")->setText(QString::number(security));
    FieldAs<QLineEdit>("bandHolder")->setText(QString::number(bands));
    FieldAs<QLineEdit>("bssHolder")->setText(QString::number(bss + 1));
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
    if (m_model.detectWritesFilters && !WriteFilters())
        return;
    EnableButtons(false);
    PrepareRequests();
    FieldAs<QComboBox>("refreshHolder")->setCurrentIndex(kRefresh);
    ShowStatus(tr("Detecting..."));
    // A survey that cannot start gives the buttons back at once.
    if (!Guard([&] { m_detectBinder->Apply(true, true); }))
        ButtonsBack();
    NoteBusyChange();
}

QString CRogueApSettingsPage::RowIndex(const CNotifyListCtrl *list, int row)
{
    for (int column = 0; column < list->ColumnCount(); ++column) {
        if (list->ColumnTitle(column) == QLatin1String("Index"))
            return list->ItemText(row, column);
    }
    return QString();
}

void CRogueApSettingsPage::WriteIndex(CPageBinder *binder, const char *holder, const QString &index,
                                      const QString &text)
{
    FieldAs<QLineEdit>(holder)->setText(index);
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
    if (!m_ready || row < 0)
        return;
    EnableButtons(false);
    if (ApList()->RowCount() >= kMaxApList) {
        ButtonsBack();
        ModalSeam::Message(this, ModalSeam::Icon::Warning, tr("Maximum number of AP list is 30!"));
        return;
    }
    WriteIndex(m_add, "addHolder", RowIndex(DetectedList(), row), tr("Adding..."));
}

void CRogueApSettingsPage::OnDeleteDetected()
{
    const int row = DetectedList()->SelectedRow();
    if (!m_ready || row < 0)
        return;
    EnableButtons(false);
    WriteIndex(m_deleteDetected, "deleteHolder", RowIndex(DetectedList(), row), tr("Deleting..."));
}

void CRogueApSettingsPage::OnDeleteRecord()
{
    const int row = ApList()->SelectedRow();
    if (!m_ready || row < 0)
        return;
    Field("deleteRecord")->setEnabled(false);
    Field("rogueApply")->setEnabled(false);
    WriteIndex(m_deleteRecord, "recordHolder", RowIndex(ApList(), row), tr("Deleting..."));
}

bool CRogueApSettingsPage::LoadList(CPageBinder *binder)
{
    if (Guard([&] { binder->Load(); }))
        return true;
    ButtonsBack();
    return false;
}

void CRogueApSettingsPage::AfterWrite(const SnmpResult &result, bool detected, bool apList)
{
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
    if (apList)
        LoadList(m_apList);
    NoteBusyChange();
}
