/*
 * Builds one sub-page of controls per radio from a single row table and moves their values to and
 * from the device over SNMP. Visible choices such as the channel, data rate and super mode are
 * kept apart from hidden holder rows: the binders fill the holders, the rule methods turn them
 * into choices, and the choices go back into the holders before a write. A load reads the main
 * table, then the steps of FollowingReads one after another, then runs UpdateRules; WriteOwn
 * prepares an apply, OrderedWrites lists its writes and OnApplied refreshes the page. MarkEntries
 * sets the access marks that decide which entries take part, and it has to run again whenever the
 * direction changes. The read flags (m_superModeRead, m_rateGroupRead, m_igmpRead) carry what the
 * device answered into the later writes.
 */
#include "plugins/shell/radio/performance_page.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/shell/page_helpers.h"
#include "plugins/shell/radio/radio_rules.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>

namespace {

using PerfGroup = RadioTables::Group;

// Every entry stays out of an exchange until the page marks it.
constexpr int kPerfOff = AccessInvalid;
// An index as ApModeIndex returns it; the two constants below are indexes of the wireless mode row
// as RateMode returns them. The zeros of the two scales are unrelated.
constexpr int kPerfAccessPoint = 0;
constexpr int kPerfBOnly = 0;
constexpr int kPerfMixed = 2;
constexpr int kPerfRtsFloor = 256;
constexpr int kPerfRtsLowest = 1;
// The fragment length's highest value too (BuildRadio).
constexpr int kPerfRtsMax = 2346;
// The index that ResetRates selects in the hidden rateDefault row before writing it.
constexpr int kPerfSetDefault = 1;
constexpr const char *kPerfRateSection = CRadioPerformancePage::kRateSection;
// The rates each kind of radio fixes or frees (by the selectors' "Mb" names).
constexpr char kPerfOfdmRates[] = "6 9 12 18 24 36 48 54";
// This list and kPerfBasicOfdmRates split kPerfOfdmRates between them: each OFDM rate stands in
// exactly one of the two, so UpdateRateRules sets the enabled state of every OFDM rate once.
constexpr char kPerfFreeOfdmRates[] = "9 18 36 48 54";
constexpr char kPerfBasicOfdmRates[] = "6 12 24";
// The rates 1 and 2 are not listed: UpdateRateRules keeps them disabled in every mode.
constexpr char kPerfCckRates[] = "5.5 11";

// Where a row's option list comes from in the record (null: none).
struct PerfRowList
{
    // Has to equal a row name in kRadioFields; a name that matches no row is passed over silently
    // and that row stays without its list.
    const char *field;
    // A pointer to member, so the table can be constexpr while the list itself is taken from the
    // current model's record in BuildRadio.
    NvOptionList *RadioOptionLists::*list;
};
// The wireless mode and the single rates are not here because their lists depend on the radio or
// on the rate's position; BuildRadio sets those itself.
constexpr PerfRowList kPerfRowLists[] = {
    {"txPower", &RadioOptionLists::transmitPower}, {"radio", &RadioOptionLists::radioWave},
    {"wmm", &RadioOptionLists::wmm},               {"antenna", &RadioOptionLists::antenna},
    {"preamble", &RadioOptionLists::preamble},     {"igmp", &RadioOptionLists::igmpSnooping},
    {"superModeValue", &RadioOptionLists::superMode}, {"rateDefault", &RadioOptionLists::dataRateSetDefault},
};

// "6 12 24" gives "6", "12" and "24". Keep single spaces between the names: a double one would
// yield an empty name, for which Rate finds no control.
QStringList PerfRates(const char *list)
{
    return QString::fromLatin1(list).split(u' ');
}

} // namespace

// Marks the text for translation and leaves it unchanged in the constexpr table; the lookup at run
// time has to use the same context, the class name given here.
#define PERF_LABEL(text) QT_TRANSLATE_NOOP("CRadioPerformancePage", text)

// One radio's rows: what the user sets, the value holders the binders fill
// (hidden rows), and the data-rate group. Entries are the first radio's in
// the main table; each radio's copy moves them to its own.
constexpr const PageField CRadioPerformancePage::kRadioFields[] = {
    {PERF_LABEL("Frequency"), "frequency", FieldKind::Value, RadioTables::PerfFrequency},
    PageField{PERF_LABEL("Data Rate"), "dataRate", FieldKind::Combo}.EnabledWhen("rateControl", 0b01),
    {PERF_LABEL("Beacon Interval (20 - 1000)"), "beacon", FieldKind::Edit, RadioTables::PerfBeacon},
    {PERF_LABEL("DTIM (1 - 255)"), "dtim", FieldKind::Edit, RadioTables::PerfDtim},
    {PERF_LABEL("Fragment Length (256 - 2346)"), "fragment", FieldKind::Edit, RadioTables::PerfFragment},
    {PERF_LABEL("RTS Length (256 - 2346)"), "rts", FieldKind::Edit, RadioTables::PerfRts},
    {PERF_LABEL("Transmit Power"), "txPower", FieldKind::Combo, RadioTables::PerfTransmitPower},
    {PERF_LABEL("Channel"), "channel", FieldKind::Combo},
    {PERF_LABEL("Radio"), "radio", FieldKind::Combo, RadioTables::PerfRadioWave},
    {PERF_LABEL("WMM"), "wmm", FieldKind::Combo, RadioTables::PerfWmm},
    {PERF_LABEL("Super Mode"), "superMode", FieldKind::Combo},
    {PERF_LABEL("Antenna Diversity"), "antenna", FieldKind::Combo},
    {PERF_LABEL("Wireless B/G Mode"), "wirelessMode", FieldKind::Combo, RadioTables::PerfWifiMode},
    // A model's rows (RadioPerformanceModel): bound where its record gives
    // their objects, hidden otherwise.
    {PERF_LABEL("Wireless Mode"), "otherBandMode", FieldKind::Combo},
    {PERF_LABEL("Preamble"), "preamble", FieldKind::Combo},
    {PERF_LABEL("IGMP Snooping"), "igmp", FieldKind::Combo},
    {PERF_LABEL("Short GI"), "shortGi", FieldKind::Combo},
    {PERF_LABEL("Ack Time Out"), "ackTimeout", FieldKind::Edit},
    {PERF_LABEL("Connection Limit"), "connectionLimit", FieldKind::Combo},
    PageField{PERF_LABEL("User Limit"), "userLimit", FieldKind::Edit}.EnabledWhen("connectionLimit", 0b10),
    {PERF_LABEL("Link Integrity"), "linkIntegrity", FieldKind::Combo},
    PageField{PERF_LABEL("Network Utilization"), "utilization", FieldKind::Combo}.EnabledWhen("connectionLimit", 0b10),
    // Value holders: what the device reports and what is written.
    {"", "channelValue", FieldKind::Edit, RadioTables::PerfChannel},
    {"", "channelList", FieldKind::Edit, RadioTables::PerfChannelList},
    {"", "wdsChannelList", FieldKind::Edit, RadioTables::PerfWdsChannelList},
    {"", "dataRateValue", FieldKind::Edit, RadioTables::PerfDataRate},
    {"", "superModeValue", FieldKind::Combo},
    {"", "rateList", FieldKind::Edit},
    {"", "bRateList", FieldKind::Edit},
    {"", "dynamicChannelList", FieldKind::Edit},
    {"", "staticChannelList", FieldKind::Edit},
    {"", "wdsDynamicChannelList", FieldKind::Edit},
    {"", "wdsStaticChannelList", FieldKind::Edit},
    {"", "rateDefault", FieldKind::Combo},
    {"", "bandValue", FieldKind::Edit},
    // The data-rate group, in the order of RadioTables::kDataRates.
    PageField{"", "rateControl", FieldKind::Check}.In(kPerfRateSection),
    PageField{PERF_LABEL("1Mb/sec"), "rate1", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("2Mb/sec"), "rate2", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("5.5Mb/sec"), "rate5.5", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("6Mb/sec"), "rate6", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("9Mb/sec"), "rate9", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("11Mb/sec"), "rate11", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("12Mb/sec"), "rate12", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("18Mb/sec"), "rate18", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("24Mb/sec"), "rate24", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("36Mb/sec"), "rate36", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("48Mb/sec"), "rate48", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("54Mb/sec"), "rate54", FieldKind::Combo}.In(kPerfRateSection),
    PageField{PERF_LABEL("Reset"), "reset", FieldKind::Button}.In(kPerfRateSection).EnabledWhen("rateControl", 0b10),
};

using PerfPage = CRadioPerformancePage;
// Each handle holds the row found by name in kRadioFields. Both radios' copies keep the table's
// row order, so one handle serves either radio's field set, and the widget type has to fit the
// row's FieldKind.
const FieldHandle<QLabel> PerfPage::kFrequency = FieldHandle<QLabel>::Of(kRadioFields, "frequency");
const FieldHandle<QComboBox> PerfPage::kDataRate = FieldHandle<QComboBox>::Of(kRadioFields, "dataRate");
const FieldHandle<QLineEdit> PerfPage::kBeacon = FieldHandle<QLineEdit>::Of(kRadioFields, "beacon");
const FieldHandle<QLineEdit> PerfPage::kDtim = FieldHandle<QLineEdit>::Of(kRadioFields, "dtim");
const FieldHandle<QLineEdit> PerfPage::kFragment = FieldHandle<QLineEdit>::Of(kRadioFields, "fragment");
const FieldHandle<QLineEdit> PerfPage::kRts = FieldHandle<QLineEdit>::Of(kRadioFields, "rts");
const FieldHandle<QComboBox> PerfPage::kTransmitPower = FieldHandle<QComboBox>::Of(kRadioFields, "txPower");
const FieldHandle<QComboBox> PerfPage::kChannel = FieldHandle<QComboBox>::Of(kRadioFields, "channel");
const FieldHandle<QComboBox> PerfPage::kRadioWave = FieldHandle<QComboBox>::Of(kRadioFields, "radio");
const FieldHandle<QComboBox> PerfPage::kWmm = FieldHandle<QComboBox>::Of(kRadioFields, "wmm");
const FieldHandle<QComboBox> PerfPage::kSuperMode = FieldHandle<QComboBox>::Of(kRadioFields, "superMode");
const FieldHandle<QComboBox> PerfPage::kAntenna = FieldHandle<QComboBox>::Of(kRadioFields, "antenna");
const FieldHandle<QComboBox> PerfPage::kWirelessMode = FieldHandle<QComboBox>::Of(kRadioFields, "wirelessMode");
const FieldHandle<QComboBox> PerfPage::kPreamble = FieldHandle<QComboBox>::Of(kRadioFields, "preamble");
const FieldHandle<QComboBox> PerfPage::kIgmp = FieldHandle<QComboBox>::Of(kRadioFields, "igmp");
const FieldHandle<QLineEdit> PerfPage::kChannelValue = FieldHandle<QLineEdit>::Of(kRadioFields, "channelValue");
const FieldHandle<QLineEdit> PerfPage::kChannelList = FieldHandle<QLineEdit>::Of(kRadioFields, "channelList");
const FieldHandle<QLineEdit> PerfPage::kWdsChannelList = FieldHandle<QLineEdit>::Of(kRadioFields, "wdsChannelList");
const FieldHandle<QLineEdit> PerfPage::kDataRateValue = FieldHandle<QLineEdit>::Of(kRadioFields, "dataRateValue");
const FieldHandle<QComboBox> PerfPage::kSuperModeValue = FieldHandle<QComboBox>::Of(kRadioFields, "superModeValue");
const FieldHandle<QLineEdit> PerfPage::kRateList = FieldHandle<QLineEdit>::Of(kRadioFields, "rateList");
const FieldHandle<QLineEdit> PerfPage::kBRateList = FieldHandle<QLineEdit>::Of(kRadioFields, "bRateList");
// The first of four consecutive list rows; TurboList reaches the other three by adding to this
// row, so their order in kRadioFields must not change.
const FieldHandle<QLineEdit> PerfPage::kDynamicChannelList =
    FieldHandle<QLineEdit>::Of(kRadioFields, "dynamicChannelList");
const FieldHandle<QComboBox> PerfPage::kRateDefault = FieldHandle<QComboBox>::Of(kRadioFields, "rateDefault");
const FieldHandle<QCheckBox> PerfPage::kRateControl = FieldHandle<QCheckBox>::Of(kRadioFields, "rateControl");
const FieldHandle<QPushButton> PerfPage::kReset = FieldHandle<QPushButton>::Of(kRadioFields, "reset");
const FieldHandle<QComboBox> PerfPage::kOtherBandMode = FieldHandle<QComboBox>::Of(kRadioFields, "otherBandMode");
const FieldHandle<QComboBox> PerfPage::kShortGi = FieldHandle<QComboBox>::Of(kRadioFields, "shortGi");
const FieldHandle<QComboBox> PerfPage::kConnectionLimit = FieldHandle<QComboBox>::Of(kRadioFields, "connectionLimit");
const FieldHandle<QComboBox> PerfPage::kLinkIntegrity = FieldHandle<QComboBox>::Of(kRadioFields, "linkIntegrity");
const FieldHandle<QComboBox> PerfPage::kUtilization = FieldHandle<QComboBox>::Of(kRadioFields, "utilization");
const FieldHandle<QLineEdit> PerfPage::kAckTimeout = FieldHandle<QLineEdit>::Of(kRadioFields, "ackTimeout");
const FieldHandle<QLineEdit> PerfPage::kUserLimit = FieldHandle<QLineEdit>::Of(kRadioFields, "userLimit");
// Read through Band(), which takes it from the first radio's fields.
const FieldHandle<QLineEdit> PerfPage::kBandValue = FieldHandle<QLineEdit>::Of(kRadioFields, "bandValue");

namespace {
// The first rate's row; the others follow in the order of kDataRates.
constexpr int kPerfFirstRateRow = FieldHandle<QComboBox>::Of(CRadioPerformancePage::kRadioFields, "rate1").row;
// The first row of the data-rate group, the first value holder.
constexpr int kPerfFirstHolderRow = FieldHandle<QLineEdit>::Of(CRadioPerformancePage::kRadioFields, "channelValue").row;
// ShowModelRows hides the rows from the first holder up to, but not including, this one. A new
// value holder therefore has to be placed between the two, or it shows on the page.
constexpr int kPerfRateGroupRow = FieldHandle<QCheckBox>::Of(CRadioPerformancePage::kRadioFields, "rateControl").row;

// The rows a model's record adds, by their optional objects.
struct PerfOptionalRow
{
    // The index into kRadioFields and into each radio's copy of it.
    int row;
    // PerformanceOptionalIndex turns this into an index of the main table, negative where the
    // model lacks the object.
    RadioTables::PerformanceOptional entry;
};
// QWidget serves as the type for edits and combos alike, because only the row number is taken from
// the handle.
#define PERF_ROW(name) FieldHandle<QWidget>::Of(CRadioPerformancePage::kRadioFields, name).row
// Drives three steps that must agree on the same rows: TakeModelRows gives them their entries,
// ShowOptionalRows hides the absent ones and MarkModelEntries marks the present ones.
constexpr PerfOptionalRow kPerfOptionalRows[] = {
    {PERF_ROW("bandValue"), RadioTables::PerfOptBand},
    {PERF_ROW("otherBandMode"), RadioTables::PerfOptOtherBandMode},
    {PERF_ROW("shortGi"), RadioTables::PerfOptShortGi},
    {PERF_ROW("ackTimeout"), RadioTables::PerfOptAckTimeout},
    {PERF_ROW("connectionLimit"), RadioTables::PerfOptConnectionLimit},
    {PERF_ROW("userLimit"), RadioTables::PerfOptUserLimit},
    {PERF_ROW("linkIntegrity"), RadioTables::PerfOptLinkIntegrity},
    {PERF_ROW("utilization"), RadioTables::PerfOptUtilization},
};
#undef PERF_ROW
// Compared with the number in the band holder; anything else there counts as 2.4 GHz.
constexpr int kPerfBand5GHz = 1;
// The AP modes where the radio serves stations itself: Access Point, WDS with AP.
constexpr int kPerfLastServingMode = 1;
// The index of the IGMP row that UpdateModelRules selects where the radio does not serve stations.
constexpr int kPerfIgmpOff = 0;
} // namespace

// A number edit of the page: digits only, as long as its highest value,
// raised or lowered into its range when the user leaves it.
class CRadioPerformancePage::NumberClamp : public QObject
{
public:
    // The edit is the parent, so the clamp is destroyed with it and m_edit cannot dangle. The
    // range goes through SetRange so that the length limit holds from the start.
    NumberClamp(QLineEdit *edit, int low, int high) : QObject(edit), m_edit(edit) { SetRange(low, high); }
    // Can be called again when the range moves, as UpdateRtsFloor does. A number already in the
    // edit is not checked here; it is brought into the new range the next time the edit loses
    // focus.
    void SetRange(int low, int high)
    {
        m_low = low;
        m_high = high;
        // The limit follows the digits of the highest value: 2346 allows four, 64 allows two.
        m_edit->setMaxLength(int(QString::number(high).size()));
    }
    // Corrects only when focus leaves, so that a number can pass through values below the range
    // while it is typed: 300 starts as 3, which is below 256.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // An empty edit stays empty instead of turning into the lowest value.
        if (event->type() == QEvent::FocusOut && !m_edit->text().isEmpty()) {
            const int value = PageHelpers::ParseNumber(m_edit->text(), m_low);
            // With the range 256 to 2346, 100 becomes 256 and 9000 becomes 2346; a value on a
            // bound is left alone.
            if (value < m_low || value > m_high)
                m_edit->setText(QString::number(value < m_low ? m_low : m_high));
        }
        // The event is watched, not consumed: the edit still needs its own FocusOut handling.
        return false;
    }

private:
    QLineEdit *m_edit;
    int m_low = 0;
    int m_high = 0;
};

// Returns the clamp so a caller whose range changes later can keep it, or null when clamped is
// false. In that case low and high go unused: neither the range nor the length is limited here,
// only the characters.
CRadioPerformancePage::NumberClamp *CRadioPerformancePage::NumberRow(QLineEdit *edit, int low, int high, bool clamped)
{
    // The expression accepts an empty text and any run of digits; the range is left to the clamp.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (!clamped)
        return nullptr;
    auto *clamp = new NumberClamp(edit, low, high);
    edit->installEventFilter(clamp);
    return clamp;
}

// A height of zero or less keeps the label's default font. Otherwise the font takes that pixel
// height and is stretched until its average letter is about letterWidth wide.
QLabel *CRadioPerformancePage::AddTitle(const QString &text, int height, int letterWidth)
{
    constexpr int kPerfPlainStretch = 100;
    constexpr int kPerfMostStretch = 4000;
    auto *title = new QLabel(text, this);
    title->setObjectName(QStringLiteral("performanceTitle"));
    // Row 0 puts the title above the rows the form already holds, so it can be added after the
    // constructor has filled the form.
    Form()->insertRow(0, title);
    if (height <= 0)
        return title;
    QFont font = title->font();
    font.setPixelSize(height);
    // Measured after the pixel size is set, because the stretch below is relative to the width at
    // this size.
    const int averageWidth = QFontMetrics(font).averageCharWidth();
    // Guards the division. A wanted width of 6 against a measured 8 gives 100 * 6 / 8 = 75
    // percent; the bounds 1 and 4000 are the limits QFont accepts.
    if (averageWidth > 0)
        font.setStretch(qBound(1, kPerfPlainStretch * letterWidth / averageWidth, kPerfMostStretch));
    title->setFont(font);
    return title;
}

// The order matters: the stack and the binders must exist before BuildRadio, which adds pages to
// the one and binds fields to the others, and the sub-pages must exist before the rate group and
// the first radio are shown.
CRadioPerformancePage::CRadioPerformancePage(const RadioTables &tables, const RadioPerformanceView &view,
                                             QWidget *parent, const QString &title)
    : CPluginPage(title, parent), m_tables(tables), m_view(view)
{
    // A view may ask for fewer radios than the model has, never for more: 1 of 2 gives 1, 2 of 1
    // gives 1. Zero or less takes the model's own number.
    m_radios = view.radios > 0 ? std::min(view.radios, tables.Model().radios) : tables.Model().radios;
    m_band = new CNotifyComboBox(this);
    m_band->setObjectName(QStringLiteral("band"));
    // With two radios the index in this list is the radio's index, 0 for 802.11a and 1 for
    // 802.11g, and ShowRadio passes it straight to the stack. One radio leaves nothing to choose,
    // so the list is disabled.
    if (m_radios == 2) {
        m_band->addItems({tr("IEEE 802.11a"), tr("IEEE 802.11g")});
    } else {
        m_band->addItem(tr("IEEE 802.11g"));
        m_band->setEnabled(false);
    }
    Form()->addRow(tr("Wireless Band"), m_band);
    m_stack = new QStackedWidget(this);
    Form()->addRow(m_stack);
    m_main = OwnBinder(PerfGroup::Performance, "Performance");
    m_superMode = OwnBinder(PerfGroup::SuperMode, "Super Mode");
    m_rateControl = OwnBinder(PerfGroup::DataRateControl, "Data Rate Control");
    m_rates = OwnBinder(PerfGroup::DataRates, "Data Rates");
    m_rateDefault = OwnBinder(PerfGroup::DataRateDefault, "Data Rate Default");
    m_igmp = OwnBinder(PerfGroup::IgmpSnooping, "IGMP Snooping");
    // The optional objects' reads say by their result whether the device
    // has them: their failures are no error of the page.
    for (CPageBinder *optional : {m_superMode, m_rateControl, m_rates, m_igmp})
        optional->SetReportsErrors(false);
    for (int radio = 0; radio < m_radios; ++radio)
        BuildRadio(radio);
    m_apply = CPluginPage::MakeButton(tr("Apply"), this);
    m_apply->setObjectName(QLatin1String(view.applyName));
    Form()->addRow(m_apply);
    // m_ownApply is up only during this call. Check reads it to tell an apply from this button
    // from one started elsewhere.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        m_ownApply = true;
        Apply();
        m_ownApply = false;
    });
    connect(this, &CSettingsPage::BusyChanged, m_apply, [this](bool busy) { m_apply->setEnabled(!busy); });
    connect(m_band, &QComboBox::currentIndexChanged, this, [this](int index) { ShowRadio(index); });
    // The second half of Reset: ResetRates writes the default and this slot reads the rates back.
    connect(m_rateDefault, &CPageBinderBase::Applied, this, &CRadioPerformancePage::OnRateDefaultSet);
    SetStatusTexts({QString(), tr("Setting Success!"), tr("Setting Error!")});
    // For a model with rateGroupAfterRead this depends on m_rateGroupRead; FollowingReads sets the
    // visibility again once the device has answered.
    SetRateGroupShown(HasRateGroup());
    ShowRadio(0);
}

CRadioPerformancePage::~CRadioPerformancePage() = default;

// The page owns the binder as its QObject parent. The marks come after SetTable because MarkAll
// walks the binder's own table.
CPageBinder *CRadioPerformancePage::OwnBinder(RadioTables::Group group, const char *name)
{
    auto *binder = new CPageBinder(this);
    binder->SetTable(m_tables.Table(group), MVT_SV, 0, QLatin1String(name));
    MarkAll(binder, kPerfOff);
    // Lets the page work out its busy state again, to which OwnRequestsBusy contributes all six
    // binders.
    connect(binder, &CPageBinderBase::BusyChanged, this, [this] { NoteBusyChange(); });
    return binder;
}

// Adjusts the radio's copy of the rows first, then creates the fields from it, then binds, hides
// and names them, and connects signals last. Changes to entries, labels or options have to happen
// before AddFields.
void CRadioPerformancePage::BuildRadio(int radio)
{
    auto *page = new QWidget(m_stack);
    // The view has to give a sub-page name for each radio that is built.
    page->setObjectName(QLatin1String(m_view.subPages[radio]));
    m_sub[radio] = page;
    m_stack->addWidget(page);
    m_forms[radio] = new QFormLayout(page);
    // The radio's copy of the rows: its entries in the main table, the
    // record's option lists.
    std::vector<PageField> &rows = m_rows[radio];
    // The copy lives in a member, so the pointer handed to AddFields stays valid after this method
    // returns, as long as the vector is not resized.
    rows.assign(std::begin(kRadioFields), std::end(kRadioFields));
    for (PageField &row : rows) {
        // A negative entry means the row has no object in the main table and must stay negative.
        // For radio 1, entry e becomes e + kPerformancePerRadio.
        if (row.entry >= 0)
            row.entry += radio * RadioTables::kPerformancePerRadio;
        for (const PerfRowList &list : kPerfRowLists) {
            if (PageFieldNames::Same(list.field, row.name))
                row.options = Model().lists.*list.list;
        }
    }
    // The same row shows either kind of mode, so its labels depend on the radio and cannot come
    // from kPerfRowLists.
    rows[kWirelessMode.row].options = IsARadio(radio) ? Model().lists.wifiModeA : Model().lists.wifiModeG;
    for (int k = 0; k < kRadioDataRates; ++k)
        rows[kPerfFirstRateRow + k].options = Model().lists.dataRates[k];
    // Has to follow the shift above: the optional objects' indexes are already final positions in
    // the table, and moving them by a radio's offset would bind the wrong entries.
    TakeModelRows(rows);
    m_fields[radio] = AddFields(rows.data(), int(rows.size()), m_main, m_forms[radio], page);
    const PageFieldSet &f = m_fields[radio];
    f[kRateControl]->setText(tr("Enable Data Rate Control"));
    ShowFrequencyUnit(radio);
    const RadioPerformanceModel &ranges = Model().performance;
    NumberRow(f[kBeacon], ranges.beaconLow, ranges.beaconHigh);
    // With dtimClampedWhenLeft false the DTIM edit gets only the digit filter, and the refusal is
    // left to Check.
    NumberRow(f[kDtim], 1, ranges.dtimHigh, ranges.dtimClampedWhenLeft);
    // The clamp takes the wide range on both bands. With the default values, 30 typed at 2.4 GHz
    // passes here and is raised to 48 when ShowAckRange next runs.
    NumberRow(f[kAckTimeout], ranges.ackLow, ranges.ackHigh);
    NumberRow(f[kUserLimit], 0, ranges.userLimitHigh);
    NumberRow(f[kFragment], 256, kPerfRtsMax);
    // The only clamp that is kept, because UpdateRtsFloor moves its range with the AP mode.
    m_rtsClamps[radio] = NumberRow(f[kRts], kPerfRtsFloor, kPerfRtsMax);
    BindRadio(radio);
    ShowModelRows(radio);
    NameControls(radio);

    // clicked comes from the user's action only, not from setChecked, so filling the box from the
    // device does not run the rules halfway through a read.
    connect(f[kRateControl], &QCheckBox::clicked, this, [this] { Guard([this] { UpdateRateRules(); }); });
    connect(f[kReset], &QPushButton::clicked, this, [this, radio] { ResetRates(radio); });
    for (const auto &mode : {kWirelessMode, kOtherBandMode}) {
        connect(qobject_cast<CNotifyComboBox *>(f[mode]), &CNotifyComboBox::SelectionChanged, this,
                [this] { Guard([this] { UpdateRules(); }); });
    }
    connect(qobject_cast<CNotifyComboBox *>(f[kSuperMode]), &CNotifyComboBox::SelectionChanged, this,
            [this, radio] {
                // The holder has to follow first, because FillChannelChoices picks the turbo list
                // by the holder's index, not by the visible row's.
                TakeSuperMode(radio);
                Guard([this] { UpdateRules(); });
            });
    // The antenna is one device-wide setting shown on both sub-pages, so a choice on one is copied
    // to the other. The same holds for IGMP snooping below.
    connect(qobject_cast<CNotifyComboBox *>(f[kAntenna]), &CNotifyComboBox::SelectionChanged, this,
            [this, radio] { MirrorShared(radio, kAntenna); });
    connect(qobject_cast<CNotifyComboBox *>(f[kIgmp]), &CNotifyComboBox::SelectionChanged, this,
            [this, radio] { MirrorShared(radio, kIgmp); });
}

void CRadioPerformancePage::ShowFrequencyUnit(int radio)
{
    // The frequency's unit beside its value, in the value's place in the form.
    QFormLayout *form = m_forms[radio];
    QLabel *frequency = m_fields[radio][kFrequency];
    int row = -1;
    QFormLayout::ItemRole role;
    // The place has to be noted before the label is taken out, since the form no longer knows it
    // afterwards.
    form->getWidgetPosition(frequency, &row, &role);
    form->removeWidget(frequency);
    auto *line = new QWidget(m_sub[radio]);
    auto *items = new QHBoxLayout(line);
    items->setContentsMargins(0, 0, 0, 0);
    // The label is now a child of this line widget. Whoever shows or hides the frequency row must
    // therefore address the parent widget, as ShowOptionalRows does.
    items->addWidget(frequency);
    items->addWidget(new QLabel(tr("GHz "), line));
    items->addStretch();
    form->setWidget(row, role, line);
}

// Connects the fields to table entries by index. Objects the record does not claim are left
// unbound here, and their rows are hidden by ShowModelRows or ShowOptionalRows.
void CRadioPerformancePage::BindRadio(int radio)
{
    const PageFieldSet &f = m_fields[radio];
    Guard([&] {
        // The objects one radio shares with the other: bound on the first.
        if (radio == 0 && m_radios == 2)
            m_main->Bind(m_tables.PerformanceIndex(RadioTables::PerfAntenna), f[kAntenna]);
        // The rate lists exist once per kind of radio rather than once per radio, so no radio
        // index is passed. An 802.11a radio has one list; the other kind has a G list and a B
        // list, between which UpdateRules chooses.
        const bool aRadio = IsARadio(radio);
        m_main->Bind(m_tables.PerformanceIndex(aRadio ? RadioTables::PerfARateList : RadioTables::PerfGRateList),
                     f[kRateList]);
        if (!aRadio)
            m_main->Bind(m_tables.PerformanceIndex(RadioTables::PerfBRateList), f[kBRateList]);
        if (Model().hasPreamble)
            m_main->Bind(m_tables.PerformanceIndex(RadioTables::PerfPreamble, radio), f[kPreamble]);
        // The flag stands in the loop condition, so a model without turbo lists makes no pass.
        // List k goes to the k-th row after kDynamicChannelList.
        for (int k = 0; Model().hasTurboChannelLists && k < RadioTables::kTurboChannelLists; ++k)
            m_main->Bind(m_tables.PerformanceIndex(RadioTables::PerfTurboChannelLists, radio) + k, TurboList(radio, k));
        if (HasSuperModeRow())
            m_superMode->Bind(radio, f[kSuperModeValue]);
        // This table, the super mode's, the IGMP table and the rate default's hold one entry per
        // radio, so the radio's index is the entry.
        m_rateControl->Bind(radio, f[kRateControl]);
        m_igmp->Bind(radio, f[kIgmp]);
        // A record without the data-rate lists (a model without the group)
        // has no rates to bind.
        if (!Model().lists.dataRateSetDefault)
            return;
        m_rateDefault->Bind(radio, f[kRateDefault]);
        for (int k = 0; k < kRadioDataRates; ++k) {
            // A rate that the radio lacks stays unbound; ShowModelRows hides its row by the same
            // test.
            if (m_tables.HasDataRate(radio, k))
                m_rates->Bind(m_tables.DataRateIndex(radio, k), Rate(radio, k));
        }
    });
}

// Sets the rows' first visibility from the record. Rows that depend on the device's answer or on
// the band are set again after the reads.
void CRadioPerformancePage::ShowModelRows(int radio)
{
    const PageFieldSet &f = m_fields[radio];
    QFormLayout *form = m_forms[radio];
    for (int row = kPerfFirstHolderRow; row < kPerfRateGroupRow; ++row)
        form->setRowVisible(f.At(row), false);
    const bool aRadio = IsARadio(radio);
    const RadioPerformanceModel &traits = Model().performance;
    form->setRowVisible(f[kSuperMode], HasSuperModeRow());
    form->setRowVisible(f[kAntenna], m_radios == 2 && traits.antennaRow);
    // An 802.11a radio has no B/G choice to make; RateMode accordingly does not read this row for
    // it.
    form->setRowVisible(f[kWirelessMode], !aRadio);
    form->setRowVisible(f[kPreamble], Model().hasPreamble && !aRadio);
    // Hidden until the device has answered the IGMP read; FollowingReads then shows it on every
    // sub-page.
    form->setRowVisible(f[kIgmp], false);
    // The super mode shows as the device holds it: the choices are the
    // holder's.
    QComboBox *choices = f[kSuperMode];
    // The items are appended, so this may run only once for a radio; a second run would double the
    // choices. Equal order in both combos is what lets ShowSuperMode and TakeSuperMode copy plain
    // indexes.
    for (int i = 0; i < f[kSuperModeValue]->count(); ++i)
        choices->addItem(f[kSuperModeValue]->itemText(i));
    QFormLayout *rateForm = qobject_cast<QFormLayout *>(f.Section(kPerfRateSection)->layout());
    for (int k = 0; k < kRadioDataRates; ++k)
        rateForm->setRowVisible(Rate(radio, k), m_tables.HasDataRate(radio, k));
    // Comes last because it only ever hides rows; the calls above could otherwise show a row again
    // whose object the model lacks.
    ShowOptionalRows(radio);
}

// The model's own rows and the labels it gives, in the radio's copy of the
// rows (a one-radio model's: the optional objects are device-wide).
void CRadioPerformancePage::TakeModelRows(std::vector<PageField> &rows) const
{
    // Both the hook and its answer may be null; either way the row keeps the label from
    // kRadioFields.
    for (PageField &row : rows) {
        if (const char *label = m_view.fieldLabel ? m_view.fieldLabel(row.name) : nullptr)
            row.label = label;
    }
    // A negative index is stored as well, and it keeps the row of an absent object without an
    // entry.
    for (const PerfOptionalRow &optional : kPerfOptionalRows)
        rows[size_t(optional.row)].entry = m_tables.PerformanceOptionalIndex(optional.entry);
}

void CRadioPerformancePage::ShowOptionalRows(int radio)
{
    const PageFieldSet &f = m_fields[radio];
    QFormLayout *form = m_forms[radio];
    const int base = radio * RadioTables::kPerformancePerRadio;
    // The kit's rows of objects the model lacks.
    for (int row = 0; row < kPerfFirstHolderRow; ++row) {
        // kRadioFields holds the first radio's entries, hence the base. The shifted copy in m_rows
        // is not used here.
        const int entry = kRadioFields[row].entry;
        // The frequency label sits inside the line widget built by ShowFrequencyUnit, so the form
        // knows that row only by the label's parent.
        if (entry >= 0 && !m_tables.HasPerformanceEntry(base + entry))
            form->setRowVisible(row == kFrequency.row ? f.At(row)->parentWidget() : f.At(row), false);
    }
    // The visible channel and data rate rows have no entry of their own, so the loop passes them
    // by. Their holders' entries decide instead.
    if (!m_tables.HasPerformanceEntry(base + RadioTables::PerfChannel))
        form->setRowVisible(f[kChannel], false);
    if (!m_tables.HasPerformanceEntry(base + RadioTables::PerfDataRate))
        form->setRowVisible(f[kDataRate], false);
    // The band is left out because its row is a value holder, which is hidden on every model.
    for (const PerfOptionalRow &optional : kPerfOptionalRows) {
        if (optional.entry != RadioTables::PerfOptBand && m_tables.PerformanceOptionalIndex(optional.entry) < 0)
            form->setRowVisible(f.At(optional.row), false);
    }
}

// Without a fieldName hook the controls take the names in kRadioFields, the same ones on both
// sub-pages. A hook gets the radio's index and can tell them apart.
void CRadioPerformancePage::NameControls(int radio)
{
    const PageFieldSet &f = m_fields[radio];
    const auto name = [this, radio](const char *kitName) {
        return m_view.fieldName ? m_view.fieldName(kitName, radio) : QLatin1String(kitName);
    };
    for (int row = 0; row < f.Count(); ++row)
        f.At(row)->setObjectName(name(kRadioFields[row].name));
    f.Section(kPerfRateSection)->setObjectName(name("rateGroup"));
}

// rate is a position in kDataRates, which the rate rows of kRadioFields follow in order.
QComboBox *CRadioPerformancePage::Rate(int radio, int rate) const
{
    return qobject_cast<QComboBox *>(m_fields[radio].At(kPerfFirstRateRow + rate));
}

// Finds a rate by its text, such as "5.5". A text that is not in kDataRates gives null, and
// UpdateRateRules uses the result untested, so its rate lists may name only rates from that table.
QComboBox *CRadioPerformancePage::Rate(int radio, const QString &mb) const
{
    for (int k = 0; k < kRadioDataRates; ++k) {
        if (mb == QLatin1String(RadioTables::kDataRates[k].mb))
            return Rate(radio, k);
    }
    return nullptr;
}

// k runs from 0 to 3: dynamic, static, WDS dynamic, WDS static.
QLineEdit *CRadioPerformancePage::TurboList(int radio, int k) const
{
    return qobject_cast<QLineEdit *>(m_fields[radio].At(kDynamicChannelList.row + k));
}

void CRadioPerformancePage::ShowRadio(int radio)
{
    // Any index but 1 on a two-radio page shows the first radio, so -1 from an empty selection is
    // harmless.
    const int shown = radio == 1 && m_radios == 2 ? 1 : 0;
    // Changing the list emits its signal and enters this method once more; the test ends that
    // there, since the index then agrees.
    if (m_band->currentIndex() != shown)
        m_band->setCurrentIndex(shown);
    m_stack->setCurrentIndex(shown);
}

void CRadioPerformancePage::SetRateGroupShown(bool shown)
{
    for (int radio = 0; radio < m_radios; ++radio)
        m_forms[radio]->setRowVisible(m_fields[radio].Section(kPerfRateSection), shown);
}

// Copies the index, not the text, so both sub-pages need the same choices in the same order. The
// fields come from the index 1 - from, which is why a one-radio page returns early.
void CRadioPerformancePage::MirrorShared(int from, const FieldHandle<QComboBox> &handle)
{
    if (m_radios < 2)
        return;
    QComboBox *other = m_fields[1 - from][handle];
    // Keeps the copied choice from being signalled by the other combo and mirrored back.
    const QSignalBlocker quiet(other);
    other->setCurrentIndex(m_fields[from][handle]->currentIndex());
}

// The plain answer is Access Point for every radio. The callers also handle others: a negative
// mode makes FillChannelChoices keep its choices, and one above 0 picks the WDS lists and the
// lower RTS floor.
int CRadioPerformancePage::ApModeIndex(int) const
{
    return kPerfAccessPoint;
}

// An answer of true would make FillChannelChoices disable the channel row.
bool CRadioPerformancePage::AutoChannelScan(int) const
{
    return false;
}

// An 802.11a radio counts as mixed, which keeps its OFDM rates visible; UpdateRateRules tests
// IsARadio separately so that this does not free its basic rates. A row with nothing chosen gives
// -1, which is neither B-only nor mixed.
int CRadioPerformancePage::RateMode(int radio) const
{
    return IsARadio(radio) ? kPerfMixed : m_fields[radio][kWirelessMode]->currentIndex();
}

// The mark stays on the entry until it is changed, so each exchange has to set the marks it needs.
// The entry must exist in the binder's table.
void CRadioPerformancePage::Mark(CPageBinder *binder, int entry, int access)
{
    binder->VarList().GetAt(entry)->access = access;
}

void CRadioPerformancePage::MarkAll(CPageBinder *binder, int access)
{
    for (int entry = 0; entry < binder->VarList().GetCount(); ++entry)
        Mark(binder, entry, access);
}

// Starts from everything off and then lets later marks overrule earlier ones, so the order of the
// steps decides the result. With write false the marks are for a load, with true for an apply.
void CRadioPerformancePage::MarkEntries(bool write)
{
    MarkAll(m_main, kPerfOff);
    for (CPageBinder *binder : {m_superMode, m_rateControl, m_rates, m_igmp, m_rateDefault})
        MarkAll(binder, kPerfOff);
    const RadioModel &model = Model();
    const int rw = AccessReadWrite, ro = AccessReadOnly;
    for (int radio = 0; radio < m_radios; ++radio) {
        const int base = radio * RadioTables::kPerformancePerRadio;
        // Opens the radio's whole block first; the lines below take the write access back from
        // what the device only reports.
        for (int e = 0; e < RadioTables::kPerformancePerRadio; ++e)
            Mark(m_main, base + e, rw);
        for (int e : {RadioTables::PerfFrequency, RadioTables::PerfChannelList, RadioTables::PerfWdsChannelList})
            Mark(m_main, base + e, ro);
        // The 802.11a radio's mode only shows.
        if (write && IsARadio(radio))
            Mark(m_main, base + RadioTables::PerfWifiMode, ro);
        const bool aRadio = IsARadio(radio);
        Mark(m_main, m_tables.PerformanceIndex(aRadio ? RadioTables::PerfARateList : RadioTables::PerfGRateList), ro);
        if (!aRadio) {
            Mark(m_main, m_tables.PerformanceIndex(RadioTables::PerfBRateList), ro);
            if (model.hasPreamble)
                Mark(m_main, m_tables.PerformanceIndex(RadioTables::PerfPreamble, radio), rw);
        }
        for (int k = 0; model.hasTurboChannelLists && k < RadioTables::kTurboChannelLists; ++k)
            Mark(m_main, m_tables.PerformanceIndex(RadioTables::PerfTurboChannelLists, radio) + k, ro);
        // A load always asks for the super mode where the page shows it; an apply includes it only
        // if WritesSuperMode allows it.
        if (HasSuperModeRow() && (!write || WritesSuperMode()))
            Mark(m_superMode, radio, rw);
        for (int k = 0; m_view.rateGroup && k < kRadioDataRates; ++k) {
            if (m_tables.HasDataRate(radio, k))
                Mark(m_rates, m_tables.DataRateIndex(radio, k), rw);
        }
        if (m_view.rateGroup)
            Mark(m_rateControl, radio, rw);
        Mark(m_igmp, radio, rw);
    }
    // The shared antenna lies outside the per-radio blocks, so it is marked once, after the loop.
    if (m_radios == 2 && model.performance.antennaRow)
        Mark(m_main, m_tables.PerformanceIndex(RadioTables::PerfAntenna), rw);
    // Has to be last: it withdraws the marks above for objects the model lacks.
    MarkModelEntries(write);
}

void CRadioPerformancePage::MarkModelEntries(bool write)
{
    // Goes over the whole main table, not over rows, so that value holders and shared entries are
    // covered too.
    for (int entry = 0; entry < m_main->VarList().GetCount(); ++entry) {
        if (!m_tables.HasPerformanceEntry(entry))
            Mark(m_main, entry, kPerfOff);
    }
    if (!m_tables.HasIgmpSnooping())
        MarkAll(m_igmp, kPerfOff);
    // Follows the sweep above, which therefore cannot switch these entries off again.
    for (const PerfOptionalRow &optional : kPerfOptionalRows) {
        if (const int entry = m_tables.PerformanceOptionalIndex(optional.entry); entry >= 0)
            Mark(m_main, entry, AccessReadWrite);
    }
    const int band = m_tables.PerformanceOptionalIndex(RadioTables::PerfOptBand);
    // What follows applies only to a model that reports its band; the others keep the marks set so
    // far.
    if (band < 0)
        return;
    // The band is read and never written.
    Mark(m_main, band, write ? kPerfOff : AccessReadOnly);
    // Both mode rows are read (each shows the one object in its band's
    // labels); a write sends the band's row and reads the other.
    const bool fiveGHz = Band() == kPerfBand5GHz;
    // At 5 GHz the otherBandMode entry is written and PerfWifiMode only read; at 2.4 GHz it is the
    // reverse. Both stand for one object, so marking both for writing would send two values for it
    // in one apply.
    if (write) {
        Mark(m_main, RadioTables::PerfWifiMode, fiveGHz ? AccessReadOnly : AccessReadWrite);
        Mark(m_main, m_tables.PerformanceOptionalIndex(RadioTables::PerfOptOtherBandMode),
             fiveGHz ? AccessReadWrite : AccessReadOnly);
    }
}

// Reads the first radio's holder, since the optional objects are device-wide. An empty or
// non-numeric text converts to 0, so before the first read the band counts as 2.4 GHz.
int CRadioPerformancePage::Band() const
{
    return m_fields[0][kBandValue]->text().toInt() == kPerfBand5GHz ? kPerfBand5GHz : 0;
}

// The mode row that is valid for the current band. Without an otherBandMode object the ordinary
// row serves at 5 GHz as well.
QComboBox *CRadioPerformancePage::BandMode(int radio) const
{
    const bool other = Band() == kPerfBand5GHz && m_tables.PerformanceOptionalIndex(RadioTables::PerfOptOtherBandMode) >= 0;
    return m_fields[radio][other ? kOtherBandMode : kWirelessMode];
}

void CRadioPerformancePage::PrepareRequests()
{
    CPluginPage::PrepareRequests();
    for (CPageBinder *binder : {m_main, m_superMode, m_rateControl, m_rates, m_rateDefault, m_igmp}) {
        AimAtModuleAgent(binder);
        if (m_view.statusLines)
            binder->SetStatusBar(StatusBar());
    }
    // Leaves the tables marked for reading; WriteOwn changes the marks when an apply begins.
    MarkEntries(false);
}

// The reads that follow the main table, in order. A failure does not stop the chain: its result is
// stored in a flag that decides which rows show and which writes are made. The conditions are
// lambdas so that a step can depend on a flag set by an earlier one, as the rates do on the rate
// control.
QList<PageStep> CRadioPerformancePage::FollowingReads()
{
    return {
        // The second radio's rates may all be basic: their choices are
        // back before the device's values show.
        PageStep::Call([this] {
            if (m_radios == 2)
                PageHelpers::UpdateBasicRates([this](int radio, const QString &mb) { return Rate(radio, mb); },
                                              RateMode(1), true);
        }),
        PageStep::Read(m_superMode).When([this] { return HasSuperModeRow(); }).ContinueOnFailure().OnResult(
            [this](const SnmpResult &result) { m_superModeRead = result.code == 0; }),
        PageStep::Read(m_rateControl).When([this] { return m_view.rateGroup; }).ContinueOnFailure().OnResult(
            [this](const SnmpResult &result) {
                m_rateGroupRead = result.code == 0;
                // For a model with rateGroupAfterRead this is where the group appears; for the
                // others the answer does not change what shows.
                SetRateGroupShown(HasRateGroup());
            }),
        PageStep::Read(m_rates).When([this] { return m_view.rateGroup && m_rateGroupRead; }).ContinueOnFailure(),
        PageStep::Read(m_igmp).When([this] { return m_tables.HasIgmpSnooping(); }).ContinueOnFailure().OnResult(
            [this](const SnmpResult &result) {
                // Also a condition in OrderedWrites: IGMP snooping is not written unless it was
                // read.
                m_igmpRead = result.code == 0;
                for (int radio = 0; radio < m_radios; ++radio)
                    m_forms[radio]->setRowVisible(m_fields[radio][kIgmp], m_igmpRead);
            }),
    };
}

void CRadioPerformancePage::OnLoaded(const SnmpResult &result)
{
    // Without a working connection nothing more is asked and the fields stay as they are.
    if (result.code != 0)
        return;
    // The connection test has passed: the main table, then the others one
    // after another (the device answers each before the next), then the
    // rules on what was read.
    QList<PageStep> steps{PageStep::Read(m_main)};
    steps << FollowingReads();
    // The final step does not look at its result, so the rules run on whatever could be read. The
    // super mode and the shared rows are shown before the rules go over the page.
    RunInOrder(steps, [this](const SnmpResult &) {
        for (int radio = 0; radio < m_radios; ++radio)
            ShowSuperMode(radio);
        ShowShared();
        Guard([this] { UpdateRules(); });
    });
}

// The antenna is bound on the first sub-page only, so the second gets its value by this copy after
// each load and apply.
void CRadioPerformancePage::ShowShared()
{
    if (m_radios == 2)
        MirrorShared(0, kAntenna);
}

// From the holder to the visible row. TakeSuperMode is the opposite direction, used when the user
// chooses.
void CRadioPerformancePage::ShowSuperMode(int radio)
{
    m_fields[radio][kSuperMode]->setCurrentIndex(m_fields[radio][kSuperModeValue]->currentIndex());
    PageHelpers::ShowKept(m_fields[radio][kSuperMode], m_fields[radio][kSuperModeValue]);
}

void CRadioPerformancePage::TakeSuperMode(int radio)
{
    m_fields[radio][kSuperModeValue]->setCurrentIndex(m_fields[radio][kSuperMode]->currentIndex());
}

// Sending a super mode that was never read would overwrite the device's setting with whatever the
// holder happens to show.
bool CRadioPerformancePage::WritesSuperMode() const
{
    return m_superModeRead;
}

// Derives all dependent choices from the holders and the current modes. It runs after a load,
// after an apply and on a change of mode or super mode, so each step has to give the same result
// when repeated.
void CRadioPerformancePage::UpdateRules()
{
    for (int radio = 0; radio < m_radios; ++radio) {
        const PageFieldSet &f = m_fields[radio];
        // The B rate list is used only if the model has that object; otherwise the ordinary list
        // stays in use even in the B-only mode, rather than an empty holder.
        const bool bOnly = !IsARadio(radio) && RateMode(radio) == kPerfBOnly &&
                           m_tables.HasPerformanceEntry(m_tables.PerformanceIndex(RadioTables::PerfBRateList));
        FillRates(radio, bOnly ? f[kBRateList] : f[kRateList]);
        FillChannelChoices(radio);
        UpdateRtsFloor(radio);
        UpdateModelRules(radio);
    }
    // After the loop, because FillRates has just refilled the data rate and a checked rate control
    // has to set it back to its first choice.
    UpdateRateRules();
}

void CRadioPerformancePage::FillRates(int radio, const QLineEdit *list)
{
    const PageFieldSet &f = m_fields[radio];
    QComboBox *rate = f[kDataRate];
    const RadioPerformanceModel &perf = Model().performance;
    // An 802.11n mode picks its rate itself.
    if (perf.nModeRate && BandMode(radio)->currentText().contains(QLatin1String("11n"))) {
        rate->clear();
        rate->addItem(QLatin1String(perf.nModeRate));
        rate->setCurrentIndex(0);
        // The fixed text is the only choice and cannot be changed; the return below keeps the list
        // from being filled over it.
        rate->setEnabled(false);
        return;
    }
    if (perf.fillRates)
        perf.fillRates(list->text(), rate, f[kDataRateValue]->text());
    else
        PageHelpers::FillRateCombo(list->text(), rate, f[kDataRateValue]->text());
    // Undoes the disabling above after leaving an 802.11n mode. Models without nModeRate are never
    // disabled here, so the row's own EnabledWhen rule is left alone for them.
    if (perf.nModeRate)
        rate->setEnabled(true);
}

// The way back from FillRates: puts the chosen rate into the holder, which is what gets written.
// With nothing chosen, the model's conversion is skipped, so it is never given an empty choice.
void CRadioPerformancePage::TakeRate(int radio)
{
    const PageFieldSet &f = m_fields[radio];
    QComboBox *rate = f[kDataRate];
    if (Model().performance.rateForDevice && rate->currentIndex() >= 0)
        f[kDataRateValue]->setText(Model().performance.rateForDevice(rate->currentText()));
    else
        PageHelpers::TakeChoice(rate, f[kDataRateValue]);
}

void CRadioPerformancePage::UpdateModelRules(int radio)
{
    const PageFieldSet &f = m_fields[radio];
    // Only one of the two mode rows shows at a time. The visibility set in ShowModelRows is
    // replaced here once the band is known.
    if (m_tables.PerformanceOptionalIndex(RadioTables::PerfOptBand) >= 0) {
        const bool fiveGHz = Band() == kPerfBand5GHz;
        // A mode the band's labels do not name is the device's: it shows as
        // it is and goes back unchanged (never the first label instead).
        m_forms[radio]->setRowVisible(f[kWirelessMode], !fiveGHz);
        m_forms[radio]->setRowVisible(f[kOtherBandMode], fiveGHz);
    }
    if (m_tables.PerformanceOptionalIndex(RadioTables::PerfOptAckTimeout) >= 0)
        ShowAckRange(radio);
    if (Model().performance.igmpOnlyServingStations) {
        // Modes 0 and 1 count as serving stations; 2 and above do not, and neither does a
        // negative, unknown mode.
        const int mode = ApModeIndex(radio);
        const bool servesStations = mode >= 0 && mode <= kPerfLastServingMode;
        // The choice is changed and not just disabled, because a disabled row is still written and
        // would otherwise send its former value.
        if (!servesStations)
            f[kIgmp]->setCurrentIndex(kPerfIgmpOff);
        // Only the enabled state comes back with a serving mode; the earlier IGMP choice is not
        // restored.
        f[kIgmp]->setEnabled(servesStations);
    }
}

void CRadioPerformancePage::ShowAckRange(int radio)
{
    // 5 GHz links take shorter acknowledgements; at 2.4 GHz a value below
    // the band's floor is raised to it as the page shows it.
    const RadioPerformanceModel &perf = Model().performance;
    const bool fiveGHz = Band() == kPerfBand5GHz;
    // With the default values a read 30 becomes 48 at 2.4 GHz but stays 30 at 5 GHz, where 10
    // becomes 25; 300 becomes 200 on both bands.
    const int low = fiveGHz ? perf.ackLow : perf.ack24Floor;
    QLineEdit *ack = m_fields[radio][kAckTimeout];
    // With the default values this reads "Ack Time Out (5GHz, 25~200)" or "Ack Time Out (2.4GHz,
    // 48~200)".
    if (auto *label = qobject_cast<QLabel *>(m_fields[radio].Label(kAckTimeout)))
        label->setText(tr("Ack Time Out (%1, %2~%3)").arg(fiveGHz ? tr("5GHz") : tr("2.4GHz")).arg(low).arg(perf.ackHigh));
    // An empty field means no value has been read; it must not turn into the floor, which would
    // look like the device's setting.
    if (ack->text().isEmpty())
        return;
    const int value = ack->text().toInt();
    if (value < low || value > perf.ackHigh)
        ack->setText(QString::number(value < low ? low : perf.ackHigh));
}

// Chooses which of the device's channel lists the row offers, by AP mode and super mode, and
// selects the holder's channel in it.
void CRadioPerformancePage::FillChannelChoices(int radio)
{
    const PageFieldSet &f = m_fields[radio];
    const int mode = ApModeIndex(radio);
    if (mode < 0) {
        // No mode to choose a list by: the choices stay, the device's
        // channel chosen among them.
        PageHelpers::SelectHeld(f[kChannel], f[kChannelValue]->text());
        return;
    }
    const bool accessPoint = mode == kPerfAccessPoint;
    QLineEdit *list = accessPoint ? f[kChannelList] : f[kWdsChannelList];
    if (Model().hasTurboChannelLists) {
        // The turbo lists: dynamic, static, WDS dynamic, WDS static.
        const int super = f[kSuperModeValue]->currentIndex();
        // Skips the two access point lists in a WDS mode: static turbo there is 2 + 1, list 3.
        const int offset = accessPoint ? 0 : 2;
        // The test for zero or above keeps a holder with nothing chosen, index -1, from matching a
        // model whose turbo index is negative. With neither turbo mode chosen, the plain list
        // picked above stays.
        if (super >= 0 && super == Model().dynamicTurboIndex)
            list = TurboList(radio, offset);
        else if (super >= 0 && super == Model().staticTurboIndex)
            list = TurboList(radio, offset + 1);
    }
    PageHelpers::FillComboFromList(list->text(), f[kChannel], f[kChannelValue]->text());
    f[kChannel]->setEnabled(!AutoChannelScan(radio));
}

void CRadioPerformancePage::UpdateRtsFloor(int radio)
{
    if (!Model().performance.rtsFloorByApMode)
        return;
    // Only Access Point has the floor 256; any other mode, an unknown one included, goes down to
    // 1.
    const int floor = ApModeIndex(radio) == kPerfAccessPoint ? kPerfRtsFloor : kPerfRtsLowest;
    // Moves the limit, not the text: after a change from WDS to Access Point a 100 stays in the
    // edit until the user leaves it.
    if (NumberClamp *clamp = m_rtsClamps[radio])
        clamp->SetRange(floor, kPerfRtsMax);
    if (auto *label = qobject_cast<QLabel *>(m_fields[radio].Label(kRts)))
        label->setText(tr("RTS Length (%1 - 2346)").arg(floor));
}

// Decides for each radio which rates show and which can be changed, from the rate control box and
// the wireless mode. It sets both states in full on each run, so it does not depend on what a
// former mode left behind.
void CRadioPerformancePage::UpdateRateRules()
{
    for (int radio = 0; radio < m_radios; ++radio) {
        const PageFieldSet &f = m_fields[radio];
        const bool checked = f[kRateControl]->isChecked();
        // While the rates are controlled one by one, the single data rate goes to its first
        // choice.
        if (checked)
            f[kDataRate]->setCurrentIndex(0);
        const auto enable = [&](const char *rates, bool on) {
            for (const QString &mb : PerfRates(rates))
                Rate(radio, mb)->setEnabled(on);
        };
        auto *rateForm = qobject_cast<QFormLayout *>(f.Section(kPerfRateSection)->layout());
        const int mode = RateMode(radio);
        // Only the 802.11b rows remain in 11b-only mode, without Reset.
        for (const QString &mb : PerfRates(kPerfOfdmRates))
            rateForm->setRowVisible(Rate(radio, mb), mode != kPerfBOnly);
        rateForm->setRowVisible(f[kReset], mode != kPerfBOnly);
        // The 802.11b rows do not depend on the mode, only on whether the radio has the rate.
        for (int k = 0; k < kRadioDataRates; ++k) {
            if (RadioTables::kDataRates[k].bRate)
                rateForm->setRowVisible(Rate(radio, k), m_tables.HasDataRate(radio, k));
        }
        enable("1 2", false);
        // With the control checked, B-only frees 5.5 and 11. Any other mode frees 9, 18, 36, 48
        // and 54 instead, and mixed on a radio that is not 802.11a adds 6, 12 and 24. Unchecked,
        // all are disabled.
        enable(kPerfCckRates, checked && mode == kPerfBOnly);
        enable(kPerfFreeOfdmRates, checked && mode != kPerfBOnly);
        // The basic rates are the device's unless the mixed mode frees them.
        enable(kPerfBasicOfdmRates, checked && mode == kPerfMixed && !IsARadio(radio));
    }
    // Has to follow the loop, since it works on the second radio's rates whose enabled state was
    // just set.
    if (m_radios == 2)
        PageHelpers::UpdateBasicRates([this](int radio, const QString &mb) { return Rate(radio, mb); },
                                      RateMode(1), false);
}

PageCheck CRadioPerformancePage::Check()
{
    // A view with checksOnOwnApply has its numbers checked only when its own button started the
    // apply.
    if (m_view.checksOnOwnApply && !m_ownApply)
        return PageCheck::Pass();
    // Stops at the first number that is refused, with the first radio before the second, so the
    // user gets one message at a time.
    for (int radio = 0; radio < m_radios; ++radio) {
        const PageFieldSet &f = m_fields[radio];
        const RadioVerdict verdict = RadioRules::CheckPerformanceNumbers(
            Model(), radio, {f[kBeacon]->text(), f[kDtim]->text(), f[kFragment]->text(), f[kRts]->text()});
        if (verdict.Passed())
            continue;
        // The refused field may lie on the hidden sub-page, which has to be in front before the
        // user is sent to the field.
        ShowRadio(radio);
        QLineEdit *edit = verdict.field == RadioField::BeaconInterval ? f[kBeacon]
                          : verdict.field == RadioField::Dtim         ? f[kDtim]
                          : verdict.field == RadioField::FragmentLength ? f[kFragment]
                                                                        : f[kRts];
        // The verdict already holds its message and was made from a copy of the text, so clearing
        // does not affect what is reported.
        edit->clear();
        return Refusal(radio, verdict, edit);
    }
    return PageCheck::Pass();
}

// The plain answer ignores the radio and passes on the verdict's text with the field it concerns.
PageCheck CRadioPerformancePage::Refusal(int, const RadioVerdict &verdict, QLineEdit *field)
{
    return {verdict.message, field};
}

bool CRadioPerformancePage::WriteOwn()
{
    for (int radio = 0; radio < m_radios; ++radio) {
        const PageFieldSet &f = m_fields[radio];
        // The visible channel and rate rows are not bound; only their holders are. They have to be
        // filled before UpdateEntries below, or the old values go out.
        PageHelpers::TakeChoice(f[kChannel], f[kChannelValue]);
        TakeRate(radio);
    }
    // The main table, which every apply writes first, is taken from the
    // fields now: a value its entry cannot hold is refused before any
    // warning or wait (its write takes them again).
    if (!Guard([this] {
            MarkEntries(true);
            m_main->UpdateEntries();
        }))
        return false;
    // Reached only when every value could be taken, so the user is not warned about an apply that
    // is then refused.
    WarnRadiosOff();
    return true;
}

// Only informs: it returns nothing, and WriteOwn goes on to the write whatever the user does with
// the message.
void CRadioPerformancePage::WarnRadiosOff()
{
    if (!m_view.radioOffWarning)
        return;
    constexpr int kPerfRadioOff = 0;
    const bool firstOff = m_fields[0][kRadioWave]->currentIndex() == kPerfRadioOff;
    const bool secondOff = m_radios == 2 && m_fields[1][kRadioWave]->currentIndex() == kPerfRadioOff;
    if (!firstOff && !secondOff)
        return;
    const QString which = firstOff && secondOff ? QStringLiteral("11a and 11g")
                          : firstOff            ? QStringLiteral("11a")
                                                : QStringLiteral("11g");
    // Translated in the context of the object's actual class, so a derived page has to have its
    // text extracted under its own class name, not under this one's.
    ModalSeam::Message(this, ModalSeam::Icon::Warning,
                       QCoreApplication::translate(metaObject()->className(), m_view.radioOffWarning).arg(which));
}

bool CRadioPerformancePage::HasSuperModeRow() const
{
    return Model().hasSuperMode && Model().performance.superModeRow;
}

// Without rateGroupAfterRead the view alone decides, even before a read. With it, the group also
// needs an answered rate control, both for showing and for writing.
bool CRadioPerformancePage::HasRateGroup() const
{
    return m_view.rateGroup && (!Model().performance.rateGroupAfterRead || m_rateGroupRead);
}

// Each condition is a lambda, so the flags are looked at through the page and not copied when the
// list is made. The main table has no condition; the rate default is absent because only Reset
// writes it.
QList<PageStep> CRadioPerformancePage::OrderedWrites()
{
    // The device takes the super mode, the rates and IGMP snooping only
    // for the radio settings written before them.
    const auto group = [this] { return HasRateGroup(); };
    return {
        PageStep::Write(m_main),
        PageStep::Write(m_superMode).When([this] { return HasSuperModeRow() && WritesSuperMode(); }),
        PageStep::Write(m_rateControl).When(group),
        PageStep::Write(m_rates).When(group),
        PageStep::Write(m_igmp).When([this] { return m_igmpRead && m_tables.HasIgmpSnooping(); }),
    };
}

// The result is not looked at: the derived choices are rebuilt after a failed apply as well as
// after a good one.
void CRadioPerformancePage::OnApplied(const SnmpResult &)
{
    ShowShared();
    Guard([this] { UpdateRules(); });
}

// Includes m_rateDefault, so a running Reset counts as busy although it is no part of an apply.
bool CRadioPerformancePage::OwnRequestsBusy() const
{
    for (const CPageBinder *binder : {m_main, m_superMode, m_rateControl, m_rates, m_rateDefault, m_igmp}) {
        if (binder->IsBusy())
            return true;
    }
    return false;
}

// Restores one radio's default rates in two exchanges: it writes the rate default here, and
// OnRateDefaultSet then reads the rates back. The marks for that later read are set here too,
// since the slot is not told which radio it was.
void CRadioPerformancePage::ResetRates(int radio)
{
    // The marks and the binders are shared with loads and applies, so changing them during a
    // request would alter what is exchanged.
    if (IsBusy())
        return;
    AimAtModuleAgent(m_rateDefault);
    AimAtModuleAgent(m_rates);
    Guard([&] {
        m_fields[radio][kRateDefault]->setCurrentIndex(kPerfSetDefault);
        // Both tables are cleared first so that the other radio is neither reset nor read again.
        MarkAll(m_rateDefault, kPerfOff);
        MarkAll(m_rates, kPerfOff);
        Mark(m_rateDefault, radio, AccessReadWrite);
        for (int k = 0; k < kRadioDataRates; ++k) {
            if (m_tables.HasDataRate(radio, k))
                Mark(m_rates, m_tables.DataRateIndex(radio, k), AccessReadWrite);
        }
        // Started only after the marks are complete, because its Applied signal leads straight to
        // the read that relies on them.
        m_rateDefault->Apply(true, true);
    });
}

// On a failure only the message shows: the rates on the page stay as they were, and no read is
// made.
void CRadioPerformancePage::OnRateDefaultSet(const SnmpResult &result)
{
    // The rates are read again only once the device restored them: the
    // marked radio's alone.
    if (result.code == 0)
        Guard([this] { m_rates->Load(); });
    else
        ShowStatus(result.message);
}
