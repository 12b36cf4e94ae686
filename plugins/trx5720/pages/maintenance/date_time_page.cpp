/*
 * Builds the page that shows and sets the device's clock, either through an NTP server or from a
 * date and time entered by hand. Three tables carry its values: the mode, the time and the
 * daylight-saving dates. The NTP box decides which controls are live, what OnApplyClicked
 * prepares, whether Check tests the server and which entries MarkEntries lets a write carry. After
 * a read, OnLoaded brings the controls in line and loads the per-zone daylight flags that
 * OnZoneChanged works from. The daylight box in turn governs the start and end fields.
 */
#include "plugins/trx5720/pages/maintenance/date_time_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/page_binder.h"
#include "common/ipv4_address.h"
#include "plugins/shell/model_identity.h"
#include "plugins/shell/plugin_module.h"
#include "plugins/shell/sntp_page.h"
#include "plugins/trx5720/controls/image_button.h"
#include "plugins/trx5720/core/mib_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>

namespace Trx5720 {

namespace {

using namespace TrxMib;

// Hundredths of a second.
constexpr int kDateTimeTimeout = 1000;
// Stands for "no server" on the device, while the page shows a blank field: OnApplyClicked turns
// blank into this text, Check lets it through and OnLoaded turns it back into blank.
constexpr char kNoTimeServer[] = "0.0.0.0";
constexpr char kTimeServersFile[] = "TimeServers.txt";
// Public time services the choice lists when no settings file names others.
const char *const kBuiltInTimeServers[] = {"pool.ntp.org", "time.nist.gov", "time.google.com",
                                           "time.cloudflare.com", "ntp.ubuntu.com"};

// The last argument of a field is its entry's position in the table it is bound to, the same index
// MarkEntries uses with GetAt, so these lists must stay in step with the tables.
constexpr PageField kDateTimeZoneFields[] = {
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Time"), "timeOfDay", FieldKind::Value, SntpTimeOfDay}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Time Configuration"), "timeConfiguration"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Time Zone"), "timeZone", FieldKind::Combo, SntpZone}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Time Configuration"), "timeConfiguration"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Enable Daylight Saving"), "daylightSaving",
              FieldKind::Check, SntpDaylight}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Time Configuration"), "timeConfiguration"),
};

// Listed in the order of the page, not of the table: the offset comes first here but is entry 8,
// while the start fields are entries 0 to 3 and the end fields 4 to 7.
constexpr PageField kDateTimeDstFields[] = {
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Offset"), "dstOffset", FieldKind::Combo, 8}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Dates"), "daylightDates"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "DST Start Month"), "dstStartMonth", FieldKind::Combo, 0}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Dates"), "daylightDates"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "DST Start Week"), "dstStartWeek", FieldKind::Combo, 1}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Dates"), "daylightDates"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "DST Start Day of Week"), "dstStartDay", FieldKind::Combo, 2}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Dates"), "daylightDates"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "DST Start Current Time"), "dstStartTime", FieldKind::Combo, 3}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Dates"), "daylightDates"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "DST End Month"), "dstEndMonth", FieldKind::Combo, 4}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Dates"), "daylightDates"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "DST End Week"), "dstEndWeek", FieldKind::Combo, 5}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Dates"), "daylightDates"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "DST End Day of Week"), "dstEndDay", FieldKind::Combo, 6}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Dates"), "daylightDates"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "DST End Current Time"), "dstEndTime", FieldKind::Combo, 7}
        .In(QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Daylight Saving Dates"), "daylightDates"),
};

// Used both by the field that opens the group and by the constructor's Section lookup. Sharing one
// constant keeps the two from drifting apart.
constexpr char kDateTimeAutomaticTitle[] = QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Automatic Time Configuration");

// The manual time is a hidden line edit: the user works in the date and clock editors, and
// OnApplyClicked puts their combined text here for the mode table to send.
constexpr PageField kDateTimeModeFields[] = {
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Enable NTP Server"), "ntpEnable", FieldKind::Check,
              SntpStatus}
        .In(kDateTimeAutomaticTitle, "automaticTime"),
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "Interval"), "ntpInterval", FieldKind::Combo, SntpInterval}
        .Hidden(),
    PageField{"", "manualTime", FieldKind::Edit, SntpManualTime}.Hidden(),
};

// Kept apart from the mode's fields because the server is an entry of the time table, although the
// user sees it beside the NTP switch.
constexpr PageField kDateTimeServerFields[] = {
    // Laid out in the automatic group the mode's fields open.
    PageField{QT_TRANSLATE_NOOP("Trx5720::CDateTimePage", "NTP Server Used"), "ntpServer", FieldKind::IpAddress,
              SntpServer},
};

// Each handle finds its field by the object name in the table, so renaming a field there means
// changing it here too. The widget type has to suit the field's kind, as QComboBox does for Combo.
constexpr auto kDateTimeZone = FieldHandle<QComboBox>::Of(kDateTimeZoneFields, "timeZone");
constexpr auto kDateTimeDaylight = FieldHandle<QCheckBox>::Of(kDateTimeZoneFields, "daylightSaving");
constexpr auto kDateTimeDstOffset = FieldHandle<QComboBox>::Of(kDateTimeDstFields, "dstOffset");
// The dates the daylight-saving box enables.
constexpr FieldHandle<QComboBox> kDateTimeDstDates[] = {
    FieldHandle<QComboBox>::Of(kDateTimeDstFields, "dstStartMonth"),
    FieldHandle<QComboBox>::Of(kDateTimeDstFields, "dstStartWeek"),
    FieldHandle<QComboBox>::Of(kDateTimeDstFields, "dstStartDay"),
    FieldHandle<QComboBox>::Of(kDateTimeDstFields, "dstStartTime"),
    FieldHandle<QComboBox>::Of(kDateTimeDstFields, "dstEndMonth"),
    FieldHandle<QComboBox>::Of(kDateTimeDstFields, "dstEndWeek"),
    FieldHandle<QComboBox>::Of(kDateTimeDstFields, "dstEndDay"),
    FieldHandle<QComboBox>::Of(kDateTimeDstFields, "dstEndTime"),
};
constexpr auto kDateTimeNtpEnable = FieldHandle<QCheckBox>::Of(kDateTimeModeFields, "ntpEnable");
constexpr auto kDateTimeManual = FieldHandle<QLineEdit>::Of(kDateTimeModeFields, "manualTime");
constexpr auto kDateTimeServer = FieldHandle<CNotifyIPAddressCtrl>::Of(kDateTimeServerFields, "ntpServer");

} // namespace

CDateTimePage::CDateTimePage(QWidget *parent) : CTrxPage(QStringLiteral("Date and Time"), parent)
{
    // The mode (synchronous) is written first, then the time and the dates.
    m_mode = AddTimedBinder(kSntpMode, SVT_SV, 0, kDateTimeTimeout, QStringLiteral("Time Mode"));
    m_mode->SetMode(CPageBinderBase::Synchronous);
    m_time = AddTimedBinder(kSntpTime, SVT_SV, 0, kDateTimeTimeout, QStringLiteral("Time"));
    m_dst = AddTimedBinder(kSntpDst, SVT_SV, 0, kDateTimeTimeout, QStringLiteral("Daylight Saving"));
    AddFields(kDateTimeZoneFields, m_time);
    AddFields(kDateTimeDstFields, m_dst);
    // The mode's fields have to be added before the server's, because they create the group whose
    // form layout takes the server row and, further down, the row of default servers.
    QGroupBox *automatic = AddFields(kDateTimeModeFields, m_mode).Section(kDateTimeAutomaticTitle);
    AddFields(kDateTimeServerFields, m_time, qobject_cast<QFormLayout *>(automatic->layout()), automatic);
    Field(kDateTimeDstOffset)->setEnabled(false);
    // The time refresh table is made with the page and counts towards its
    // busy state, but neither a refresh nor an apply sends it: the manual
    // time goes through the mode table.
    m_timeRefresh = OwnBinder(kSntpTimeRefresh, SVT_SV, 0, kDateTimeTimeout);
    Guard([this] { m_timeRefresh->Bind(0, Field(kDateTimeManual)); });

    // "<<" and the default servers below the server address.
    auto *serverRow = new QHBoxLayout;
    m_copyServer = new CImageButton(QStringLiteral("<<"), automatic);
    m_copyServer->setObjectName(QStringLiteral("copyServer"));
    m_servers = new QComboBox(automatic);
    m_servers->setObjectName(QStringLiteral("defaultServers"));
    // Index 0 is this prompt and not a host name; OnCopyServer relies on that and ignores it.
    m_servers->addItem(tr("Select NTP Server"));
    m_servers->addItems(DefaultServers());
    serverRow->addWidget(m_copyServer);
    serverRow->addWidget(m_servers, 1);
    qobject_cast<QFormLayout *>(automatic->layout())->addRow(QString(), serverRow);

    auto *manual = new QGroupBox(tr("Set the Date and Time Manually"), this);
    manual->setObjectName(QStringLiteral("manualTimeGroup"));
    auto *manualForm = new QFormLayout(manual);
    auto *when = new QHBoxLayout;
    m_date = new QDateEdit(manual);
    m_date->setObjectName(QStringLiteral("manualDate"));
    m_date->setDateRange(FirstDate(), LastDate());
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setCalendarPopup(true);
    m_clock = new QTimeEdit(manual);
    m_clock->setObjectName(QStringLiteral("manualClock"));
    m_clock->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    when->addWidget(m_date);
    when->addWidget(m_clock);
    manualForm->addRow(tr("Date And Time "), when);
    m_copyPcTime = new CImageButton(tr("Copy Your Computer's Time Settings"), manual);
    m_copyPcTime->setObjectName(QStringLiteral("copyPcTime"));
    manualForm->addRow(QString(), m_copyPcTime);
    Form()->addRow(manual);
    auto *apply = new CImageButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("dateTimeApply"));
    Form()->addRow(apply);

    SetStatusTexts({tr("Get OK."), tr("Setting Success"), tr("Setting Error")});
    connect(Field(kDateTimeZone), &QComboBox::currentIndexChanged, this, &CDateTimePage::OnZoneChanged);
    connect(Field(kDateTimeDaylight), &QCheckBox::toggled, this, &CDateTimePage::OnDaylightChanged);
    connect(Field(kDateTimeNtpEnable), &QCheckBox::toggled, this, &CDateTimePage::OnNtpChanged);
    connect(m_copyServer, &QPushButton::clicked, this, &CDateTimePage::OnCopyServer);
    connect(m_copyPcTime, &QPushButton::clicked, this, &CDateTimePage::OnCopyPcTime);
    connect(apply, &QPushButton::clicked, this, &CDateTimePage::OnApplyClicked);
    // The signals connected above fire only on a change, so the starting state is set by hand.
    // These calls need every control they touch, so they stay at the end of the constructor.
    OnCopyPcTime();
    OnNtpChanged();
    OnDaylightChanged();
}

QString CDateTimePage::ManualTimeText(const QDateTime &when)
{
    // Month first, unlike the date editor's own year-first display: 5 March 2024, 14:07:09 becomes
    // "03-05-2024 14:07:09".
    return when.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"));
}

QStringList CDateTimePage::DefaultServers()
{
    // Resolved from the plug-in's own location, so the result does not depend on the directory the
    // program was started in.
    const QDir plugins = QFileInfo(PluginModule::FilePath()).absoluteDir();
    QFile file(plugins.filePath(ThisModelIdentity().FolderName() + u'/' + QLatin1String(kTimeServersFile)));
    QStringList names;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            // Trimming drops the line end and stray blanks, so a line of spaces counts as empty. A
            // "#" marks a comment only at the start of the trimmed line; after a name it stays
            // part of that name.
            const QString name = QString::fromUtf8(file.readLine()).trimmed();
            if (!name.isEmpty() && !name.startsWith(u'#'))
                names << name;
        }
    }
    // Tests the names and not the file, so a file holding nothing but comments also gives the
    // built-in list. One usable name is enough to replace that list entirely.
    if (names.isEmpty()) {
        for (const char *name : kBuiltInTimeServers)
            names << QLatin1String(name);
    }
    return names;
}

bool CDateTimePage::Automatic() const
{
    // Reads the box as it stands now, not the mode last read from the device, so the checks and
    // the write follow a choice the user has not applied yet.
    return Field(kDateTimeNtpEnable)->isChecked();
}

PageCheck CDateTimePage::Check()
{
    // By hand the server entry is left out of the write, so a half-typed address there must not
    // block setting the time.
    if (!Automatic())
        return PageCheck::Pass();
    // A blank server has become 0.0.0.0 (no server) by now.
    auto *server = Field(kDateTimeServer);
    const QString address = server->Address();
    // The "no server" value is accepted ahead of the host test, so switching NTP on without a
    // server passes whatever that test makes of 0.0.0.0.
    if (address != QLatin1String(kNoTimeServer) && !IsIpv4HostAddress(address, Ipv4Syntax::AtoiField)) {
        server->ClearAddress();
        return {tr("Please input valid IP address"), server};
    }
    return PageCheck::Pass();
}

void CDateTimePage::MarkEntries(Request request)
{
    CSnmpVarList &time = m_time->VarList();
    CSnmpVarList &mode = m_mode->VarList();
    if (request == Request::Read) {
        // An earlier write may have marked some of these entries invalid. Opening all three again
        // lets a read fetch both the automatic and the manual values, whichever mode was applied
        // last.
        time.GetAt(SntpServer)->access = AccessReadWrite;
        mode.GetAt(SntpInterval)->access = AccessReadWrite;
        mode.GetAt(SntpManualTime)->access = AccessReadWrite;
        return;
    }
    // Automatic: the server and the interval; by hand: the time text. The
    // zone, daylight saving, the NTP switch and the dates go either way.
    const bool automatic = Automatic();
    // Exactly one side is sent. With NTP on, the server and interval go and the manual text stays
    // behind; with it off, the reverse, so a stale manual time cannot be written along with the
    // automatic settings.
    time.GetAt(SntpServer)->access = automatic ? AccessReadWrite : AccessInvalid;
    mode.GetAt(SntpInterval)->access = automatic ? AccessReadWrite : AccessInvalid;
    mode.GetAt(SntpManualTime)->access = automatic ? AccessInvalid : AccessReadWrite;
}

void CDateTimePage::OnApplyClicked()
{
    // The hidden and blank fields are completed before RunApply, since the tables are bound to the
    // fields and send what these hold at that point.
    auto *server = Field(kDateTimeServer);
    if (Automatic() && server->IsBlank())
        server->SetAddress(QLatin1String(kNoTimeServer));
    if (!Automatic()) {
        // The text is taken from the editors first, because OnCopyPcTime then moves both to the
        // computer's current time; in the other order the user's entry would be lost.
        Field(kDateTimeManual)->setText(ManualTimeText(QDateTime(m_date->date(), m_clock->time())));
        OnCopyPcTime();
    }
    SendText(tr("Set..."));
    RunApply();
}

void CDateTimePage::OnLoaded(const SnmpResult &result)
{
    CTrxPage::OnLoaded(result);
    auto *server = Field(kDateTimeServer);
    if (server->Address() == QLatin1String(kNoTimeServer))
        server->ClearAddress();
    // Called directly because a read that leaves a box as it was emits no toggled signal. They
    // come before the result test, so the enabled states match the boxes after a failed read as
    // well.
    OnNtpChanged();
    OnDaylightChanged();
    if (result.code != 0)
        return;
    // Every zone's flag, all 75 of them; a zone the file does not reach
    // keeps no daylight saving.
    const QString path = CSntpSettingsPage::DaylightFilePath(ThisModelIdentity().FolderName());
    if (!CSntpSettingsPage::ReadDaylightTable(path, CSntpSettingsPage::kZones, &m_daylight)) {
        // With the table empty, OnZoneChanged finds no flag for any zone, so the daylight box ends
        // up cleared and disabled until a later load succeeds.
        m_daylight.clear();
        SendText(tr("The file %1 could not be read.").arg(QDir::toNativeSeparators(path)));
    }
    // The zone may have been set while the flags were still missing or old, so its rule is applied
    // again now that they are up to date.
    OnZoneChanged();
}

void CDateTimePage::OnZoneChanged()
{
    // The combo's index doubles as the position in m_daylight, so its items must keep the order of
    // the file's flags. An index of -1 means no zone is selected, and the box is left alone.
    const int zone = Field(kDateTimeZone)->currentIndex();
    if (zone < 0)
        return;
    auto *box = Field(kDateTimeDaylight);
    const bool kept = zone < m_daylight.size() && m_daylight[zone] != 0;
    // Clearing a ticked box emits toggled, which runs OnDaylightChanged and disables the dates
    // too. Going back to a zone with daylight saving enables the box again but does not restore
    // the tick.
    if (!kept)
        box->setChecked(false);
    box->setEnabled(kept);
}

void CDateTimePage::OnDaylightChanged()
{
    const bool on = Field(kDateTimeDaylight)->isChecked();
    // The offset is not in this list, so it keeps the disabled state the constructor gave it
    // whatever the box says.
    for (const auto &date : kDateTimeDstDates)
        Field(date)->setEnabled(on);
}

void CDateTimePage::OnNtpChanged()
{
    // The two groups of controls are opposites: whatever sets the server is live only with NTP on,
    // and whatever sets the manual time only with it off.
    const bool automatic = Automatic();
    Field(kDateTimeServer)->setEnabled(automatic);
    m_copyServer->setEnabled(automatic);
    m_servers->setEnabled(automatic);
    m_date->setEnabled(!automatic);
    m_clock->setEnabled(!automatic);
    m_copyPcTime->setEnabled(!automatic);
}

void CDateTimePage::OnCopyServer()
{
    QComboBox *servers = m_servers;
    if (servers->currentIndex() <= 0)
        return;
    const QString name = servers->currentText();
    // The lookup blocks until it has finished, so the answer is complete when the loop runs, and
    // the window does not respond in the meantime.
    const QHostInfo info = QHostInfo::fromName(name);
    for (const QHostAddress &address : info.addresses()) {
        // The address field takes IPv4 only, so IPv6 results are passed over and the first IPv4
        // address wins.
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            Field(kDateTimeServer)->SetAddress(address.toString());
            return;
        }
    }
    // A name with only IPv6 addresses resolves without an error, and errorString would not explain
    // the refusal, so that case gets a text of its own.
    Refuse({tr("The time server %1 has no IPv4 address here (%2).")
                .arg(name, info.error() == QHostInfo::NoError ? tr("no IPv4 address") : info.errorString()),
            servers});
}

void CDateTimePage::OnCopyPcTime()
{
    // One reading serves both editors. Two separate ones could straddle midnight and pair the old
    // date with 00:00:00, almost a day off.
    const QDateTime now = QDateTime::currentDateTime();
    m_date->setDate(now.date());
    m_clock->setTime(now.time());
}

} // namespace Trx5720
