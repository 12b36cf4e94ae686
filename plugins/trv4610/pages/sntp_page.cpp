#include "plugins/trv4610/pages/sntp_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/trv4610/option_lists.h"
#include "plugins/trv4610/revision_profile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#define TRV "1.3.6.1.4.1.38517.10.37.25."

namespace {

enum Entry { Server, TimeZone, DaylightSaving, TimeOfDay };

const SnmpVarEntry kSntp[] = {
    {TRV "4.8.1", "sntpServerIpAddress", SyntaxIpAddress, AccessReadWrite},
    {TRV "4.8.2", "sntpTimeZoneIndex", SyntaxInteger, AccessReadWrite, &TrvLists::Page::SntpTimeZoneIndex},
    {TRV "4.8.3", "sntpDayLightSaving", SyntaxInteger, AccessReadWrite, &TrvLists::Page::SntpDayLightSaving},
    {TRV "4.8.4", "sntpTimeofDay", SyntaxDisplayString, AccessReadOnly},
    {},
};

const PageField kInformation[] = {
    {QT_TRANSLATE_NOOP("CSntpPage", "SNTP/NTP Server IP"), "serverShown", FieldKind::Value},
    {QT_TRANSLATE_NOOP("CSntpPage", "SNTP/NTP Time Zone"), "timeZoneShown", FieldKind::Value},
    {QT_TRANSLATE_NOOP("CSntpPage", "Local Time"), "time", FieldKind::Value, TimeOfDay},
};

const PageField kSettings[] = {
    {QT_TRANSLATE_NOOP("CSntpPage", "SNTP/NTP Server IP"), "timeServer", FieldKind::IpAddress, Server},
    {QT_TRANSLATE_NOOP("CSntpPage", "SNTP/NTP Time Zone"), "timeZone", FieldKind::Combo, TimeZone},
    {QT_TRANSLATE_NOOP("CSntpPage", "Daylight Saving Time"), "daylightSaving", FieldKind::Check, DaylightSaving},
    {QT_TRANSLATE_NOOP("CSntpPage", "Apply"), "sntpApply", FieldKind::Button},
};

constexpr char kFileName[] = "SNTPFile.RD";
constexpr int kZones = 75;
constexpr char kNoAddress[] = "0.0.0.0";

} // namespace

CSntpPage::CSntpPage(QWidget *parent) : CPluginPage(QStringLiteral("SNTP"), parent)
{
    CPageBinder *binder = AddBinder(kSntp, SVT_SV, 0, QStringLiteral("SNTP"));
    const auto group = [this](const QString &title) {
        auto *box = new QGroupBox(title, this);
        Form()->addRow(box);
        return std::make_pair(box, new QFormLayout(box));
    };
    const auto [information, informationForm] = group(tr("SNTP/NTP Information "));
    AddFields(kInformation, binder, informationForm, information);
    const auto [settings, settingsForm] = group(tr("SNTP/NTP Setting "));
    AddFields(kSettings, binder, settingsForm, settings);
    FieldAs<QCheckBox>("daylightSaving")->setText(tr("Enable "));
    SetStatusTexts({tr("Get OK."), tr("Setting Success"), tr("Setting Error")});
    connect(FieldAs<CNotifyComboBox>("timeZone"), &CNotifyComboBox::SelectionChanged, this,
            &CSntpPage::UpdateDaylightSaving);
    connect(FieldAs<QPushButton>("sntpApply"), &QPushButton::clicked, this, &CSntpPage::OnApplyClicked);
}

QString CSntpPage::DaylightFilePath()
{
    const QDir folder = QFileInfo(PluginModule::FilePath()).absoluteDir();
    return folder.filePath(QLatin1String(Trv4610::ThisRevision().modelName) + QLatin1Char('/')
                           + QLatin1String(kFileName));
}

bool CSntpPage::ReadDaylightTable(const QString &path, int zones, QList<int> *table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    table->clear();
    while (table->size() < zones && !file.atEnd()) {
        const QByteArray line = file.readLine();
        // The first character's value, as atoi reads one digit.
        table->append(!line.isEmpty() && line[0] >= '0' && line[0] <= '9' ? line[0] - '0' : 0);
    }
    return true;
}

void CSntpPage::UpdateDaylightSaving()
{
    const int zone = FieldAs<CNotifyComboBox>("timeZone")->currentIndex();
    if (zone < 0)
        return;
    auto *box = FieldAs<QCheckBox>("daylightSaving");
    const bool kept = zone < m_daylight.size() && m_daylight[zone] != 0;
    if (!kept)
        box->setChecked(false);
    box->setEnabled(kept);
}

void CSntpPage::OnApplyClicked()
{
    auto *server = FieldAs<CNotifyIPAddressCtrl>("timeServer");
    if (!server->IsBlank() && !PluginPages::IsValidIpAddress(server->Address())) {
        server->ClearAddress();
        Refuse({tr("Please input valid IP address"), server});
        return;
    }
    // No server is written as 0.0.0.0.
    if (server->IsBlank())
        server->SetAddress(QLatin1String(kNoAddress));
    ShowStatus(tr("Set..."));
    Apply();
}

void CSntpPage::OnLoaded(const SnmpResult &result)
{
    auto *server = FieldAs<CNotifyIPAddressCtrl>("timeServer");
    if (server->Address() == QLatin1String(kNoAddress))
        server->ClearAddress();
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    FieldAs<QLabel>("serverShown")->setText(server->Address());
    FieldAs<QLabel>("timeZoneShown")->setText(FieldAs<CNotifyComboBox>("timeZone")->currentText());
    const QString path = DaylightFilePath();
    if (!ReadDaylightTable(path, kZones, &m_daylight))
        ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           tr("The file %1 could not be read.").arg(QDir::toNativeSeparators(path)));
    UpdateDaylightSaving();
}
