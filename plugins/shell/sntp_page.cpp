/*
 * Builds a settings page in two groups, one showing the device's time server, zone and clock, the
 * other editing server, zone and daylight saving through the same binder. A load that succeeds
 * copies the server and zone from the editing controls into the display labels, then reads the
 * model's zone file again. The zone table from that file decides, for the selected zone, whether
 * the daylight-saving box can be used. The apply button checks the server address before the page
 * is written.
 */
#include "plugins/shell/sntp_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/plugin_module.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Positions in the table the model hands over, so the order must match its four entries.
enum Entry { Server, TimeZone, DaylightSaving, TimeOfDay };

// The first two rows name no entry: OnLoaded fills them from the controls of the other group. Only
// the time is tied to the table directly.
constexpr PageField kInformation[] = {
    {QT_TRANSLATE_NOOP("CSntpSettingsPage", "SNTP/NTP Server IP"), "serverShown", FieldKind::Value},
    {QT_TRANSLATE_NOOP("CSntpSettingsPage", "SNTP/NTP Time Zone"), "timeZoneShown", FieldKind::Value},
    {QT_TRANSLATE_NOOP("CSntpSettingsPage", "Local Time"), "time", FieldKind::Value, TimeOfDay},
};

constexpr PageField kSntpSettings[] = {
    {QT_TRANSLATE_NOOP("CSntpSettingsPage", "SNTP/NTP Server IP"), "timeServer", FieldKind::IpAddress, Server},
    {QT_TRANSLATE_NOOP("CSntpSettingsPage", "SNTP/NTP Time Zone"), "timeZone", FieldKind::Combo, TimeZone},
    {QT_TRANSLATE_NOOP("CSntpSettingsPage", "Daylight Saving Time"), "daylightSaving", FieldKind::Check,
     DaylightSaving},
    {QT_TRANSLATE_NOOP("CSntpSettingsPage", "Apply"), "sntpApply", FieldKind::Button},
};

// The page's fields, by their tables.
constexpr auto kSntpServerShownField = FieldHandle<QLabel>::Of(kInformation, "serverShown");
constexpr auto kSntpZoneShownField = FieldHandle<QLabel>::Of(kInformation, "timeZoneShown");
constexpr auto kSntpServerField = FieldHandle<CNotifyIPAddressCtrl>::Of(kSntpSettings, "timeServer");
constexpr auto kSntpZoneField = FieldHandle<CNotifyComboBox>::Of(kSntpSettings, "timeZone");
constexpr auto kSntpDaylightField = FieldHandle<QCheckBox>::Of(kSntpSettings, "daylightSaving");
constexpr auto kSntpApplyField = FieldHandle<QPushButton>::Of(kSntpSettings, "sntpApply");

constexpr char kFileName[] = "SNTPFile.RD";
using PluginPages::kNoAddress;

} // namespace

CSntpSettingsPage::CSntpSettingsPage(const SnmpVarEntry *table, const QString &modelFolder, QWidget *parent)
    : CPluginPage(QStringLiteral("SNTP"), parent), m_modelFolder(modelFolder)
{
    CPageBinder *binder = AddBinder(table, SVT_SV, 0, QStringLiteral("SNTP"));
    const auto group = [this](const QString &title) {
        auto *box = new QGroupBox(title, this);
        Form()->addRow(box);
        return std::make_pair(box, new QFormLayout(box));
    };
    const auto [information, informationForm] = group(tr("SNTP/NTP Information "));
    // Fields must be added before the Field() lookups and connections below can find their
    // controls.
    AddFields(kInformation, binder, informationForm, information);
    const auto [settings, settingsForm] = group(tr("SNTP/NTP Setting "));
    AddFields(kSntpSettings, binder, settingsForm, settings);
    Field(kSntpDaylightField)->setText(tr("Enable "));
    SetStatusTexts({tr("Get OK."), tr("Setting Success"), tr("Setting Error")});
    connect(Field(kSntpZoneField), &CNotifyComboBox::SelectionChanged, this,
            &CSntpSettingsPage::UpdateDaylightSaving);
    connect(Field(kSntpApplyField), &QPushButton::clicked, this, &CSntpSettingsPage::OnApplyClicked);
}

QString CSntpSettingsPage::DaylightFilePath(const QString &modelFolder)
{
    // Starts from the plug-in's own folder, so the result does not depend on the working
    // directory. A model folder "M1" gives "M1/SNTPFile.RD" beside the plug-in.
    const QDir folder = QFileInfo(PluginModule::FilePath()).absoluteDir();
    return folder.filePath(modelFolder + QLatin1Char('/') + QLatin1String(kFileName));
}

bool CSntpSettingsPage::ReadDaylightTable(const QString &path, int zones, QList<int> *table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Cleared only once the file is open, so a failed read leaves the caller's earlier table as it
    // was.
    table->clear();
    while (table->size() < zones && !file.atEnd()) {
        // Each line takes one slot, even a blank one, so the line number stays the zone index. "1"
        // gives 1, "12" also gives 1, and " 1" gives 0 because its first character is a space.
        const QByteArray line = file.readLine();
        // The first character's value, as atoi reads one digit.
        table->append(!line.isEmpty() && line[0] >= '0' && line[0] <= '9' ? line[0] - '0' : 0);
    }
    return true;
}

void CSntpSettingsPage::UpdateDaylightSaving()
{
    const int zone = Field(kSntpZoneField)->currentIndex();
    // With no zone selected the index is -1, and the box stays as it is.
    if (zone < 0)
        return;
    auto *box = Field(kSntpDaylightField);
    // Zones past the end of a short file keep no daylight saving.
    const bool kept = zone < m_daylight.size() && m_daylight[zone] != 0;
    // The tick goes before the box is disabled, so the user is not left with a tick that cannot be
    // removed.
    if (!kept)
        box->setChecked(false);
    box->setEnabled(kept);
}

bool CSntpSettingsPage::IsValidServer(const QString &address) const
{
    // A blank address does not get this far from OnApplyClicked, which tests for it first.
    return PluginPages::IsValidIpAddress(address);
}

void CSntpSettingsPage::OnApplyClicked()
{
    auto *server = Field(kSntpServerField);
    // A refused address is cleared and nothing is written.
    if (!server->IsBlank() && !IsValidServer(server->Address())) {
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

void CSntpSettingsPage::OnLoaded(const SnmpResult &result)
{
    auto *server = Field(kSntpServerField);
    if (server->Address() == QLatin1String(kNoAddress))
        server->ClearAddress();
    if (result.code != 0) {
        ShowStatus(result.message);
        return;
    }
    Field(kSntpServerShownField)->setText(server->IsBlank() ? QString() : server->Address());
    Field(kSntpZoneShownField)->setText(Field(kSntpZoneField)->currentText());
    const QString path = DaylightFilePath(m_modelFolder);
    if (!ReadDaylightTable(path, kZones, &m_daylight))
        ModalSeam::Message(this, ModalSeam::Icon::Warning,
                           tr("The file %1 could not be read.").arg(QDir::toNativeSeparators(path)));
    // If the file has never been read, the table is empty and this unticks and disables the box
    // for any selected zone.
    if (m_zoneRuleAfterRefresh)
        UpdateDaylightSaving();
}
