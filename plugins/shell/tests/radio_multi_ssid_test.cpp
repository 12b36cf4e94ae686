// The shell's Multi-SSID list (CRadioMultiSsidPage) over a model record of
// the test's own, built from the kit alone: one radio under another MIB root
// (the simulator's TRV-6840, 1.3.6.1.4.1.38517.10.37.20), no second
// Ethernet port, its own group key range. The page reads the simulator's
// table, writes an edited entry in the order the device needs (the set
// record), refuses what the record's rules refuse with the message and the
// field, and stops at the device's first refusal.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/option_pairs.h"
#include "plugins/shell/radio/multi_ssid_page.h"
#include "plugins/shell/tests/radio/kit_test_support.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr char kOneRadioDevice[] = "127.1.0.1";
constexpr char kOneRadioRoot[] = "1.3.6.1.4.1.38517.10.37.20";
// A two-radio device: the simulated TRV-4610's Multi-SSID objects.
constexpr char kTwoRadioDevice[] = "127.1.0.2";
constexpr char kTwoRadioRoot[] = "1.3.6.1.4.1.38517.10.37.25";

NvOptionList g_oneRadioDisableEnable(OptionPairs::kDisableEnable);
NvOptionList g_oneRadioPriorityState(OptionPairs::kLowerDisabledEnabled);
NvOptionList g_oneRadioAuthentication(OptionPairs::kAuthentication);
NvOptionList g_oneRadioKeyIndex(OptionPairs::kKeyIndex);
NvOptionList g_oneRadioCipher(OptionPairs::kCipherType);
NvOptionList g_oneRadioKeyType(OptionPairs::kMssidKeyType);
NvOptionList g_oneRadioDynamicVlan(OptionPairs::kManualDynamic);
NvOptionList g_oneRadioPriority(OptionPairs::kPriority);

// The third model: everything the page knows of it is this record.
RadioModel OneRadioRecord()
{
    RadioModel model;
    model.mibRoot = kOneRadioRoot;
    model.radios = 1;
    model.minGroupKeyInterval = 300;
    model.maxGroupKeyInterval = 18000;
    model.texts.groupKeyRange = "Please input a number between 300 and 18000.";
    MultiSsidModel &mssid = model.multiSsid;
    mssid.lists.state = &g_oneRadioDisableEnable;
    mssid.lists.individualState = &g_oneRadioDisableEnable;
    mssid.lists.vlanState = &g_oneRadioDisableEnable;
    mssid.lists.priorityState = &g_oneRadioPriorityState;
    mssid.lists.suppress = &g_oneRadioDisableEnable;
    mssid.lists.authentication = &g_oneRadioAuthentication;
    mssid.lists.encryption = &g_oneRadioDisableEnable;
    mssid.lists.keyIndex = &g_oneRadioKeyIndex;
    mssid.lists.cipherType = &g_oneRadioCipher;
    mssid.lists.keyType = &g_oneRadioKeyType;
    mssid.lists.wmm = &g_oneRadioDisableEnable;
    mssid.lists.accounting = &g_oneRadioDisableEnable;
    mssid.lists.dynamicVlan = &g_oneRadioDynamicVlan;
    mssid.lists.ethNoTag = &g_oneRadioDisableEnable;
    mssid.lists.priority = &g_oneRadioPriority;
    mssid.ethernetPorts = false;
    mssid.bandChoices = {QStringLiteral("IEEE 802.11b/g")};
    mssid.bandTags = {QStringLiteral("11g")};
    mssid.radioNames = {QStringLiteral("IEEE802.11g")};
    return model;
}

// The record's save order seen from the model's own steps: each AP-mode and
// closing step notes how many writes of the table the device had taken.
class OneRadioStepsPage : public CRadioMultiSsidPage
{
public:
    OneRadioStepsPage(const RadioModel &model, std::function<int()> tableWrites)
        : CRadioMultiSsidPage(model), m_tableWrites(std::move(tableWrites))
    {
    }
    QStringList steps;

protected:
    QList<PageStep> ApModeWrites() override { return {Note("modes")}; }
    QList<PageStep> AfterSlotWrites() override { return {Note("after")}; }

private:
    PageStep Note(const char *what)
    {
        return PageStep::Call([this, what] { steps << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(m_tableWrites()); });
    }
    std::function<int()> m_tableWrites;
};

class OneRadioMultiSsid : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kittest::StartPluginSession();
        apsim::SimulatorOptions options(1, {QStringLiteral("TRV-6840")});
        options.firstAddress = QLatin1String(kOneRadioDevice);
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        kittest::AimSessionAt(kOneRadioDevice, sim->SnmpPort());
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        bar = new QStatusBar(host.get());
        layout->addWidget(bar);
        host->resize(560, 900);
        host->show();
        Use(new CRadioMultiSsidPage(OneRadioRecord()));
    }
    // The page under test, in the host above its status bar.
    void Use(CRadioMultiSsidPage *next)
    {
        delete page;
        page = next;
        static_cast<QVBoxLayout *>(host->layout())->insertWidget(0, page);
        page->SetStatusBar(bar);
        QObject::connect(page, &CSettingsPage::StatusText, page, [this](const QString &text) {
            if (!text.isEmpty())
                statuses << text;
        });
    }
    // The requests that wrote the Multi-SSID table so far.
    int TableWrites()
    {
        QSet<int> requests;
        for (const auto &[request, line] : Sent()) {
            if (line.startsWith(QLatin1String("3.3.3.1.")))
                requests << request;
        }
        return int(requests.size());
    }
    void TearDown() override
    {
        if (page)
            awtest::PumpUntil([this] { return !page->IsBusy(); }, 5000);
        host.reset();
        sim.reset();
    }

    static QString Oid(const QString &relative) { return QLatin1String(kOneRadioRoot) + u'.' + relative; }
    template <class T> T *W(const char *name) const { return page->findChild<T *>(QLatin1String(name)); }
    CNotifyListCtrl *List() const { return W<CNotifyListCtrl>("ssids"); }
    QStringList ListRows() const
    {
        QStringList rows;
        for (int row = 0; row < List()->RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 6; ++column)
                cells << List()->ItemText(row, column);
            rows << cells.join(u'|');
        }
        return rows;
    }
    bool Reload()
    {
        return page->Refresh() && awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    // The list's row of the lobby SSID chosen, as the user clicks it.
    void ChooseLobby()
    {
        const int row = ListRows().indexOf(QStringLiteral("Multi-SSID1|lobby-b|11g|WPA2-Personal|OFF|LAN1"));
        ASSERT_GE(row, 0) << ListRows().join(u'\n').toStdString();
        List()->SelectItem(row);
    }
    void Save()
    {
        sim->ClearSets(QLatin1String(kOneRadioDevice));
        boxes.texts.clear();
        statuses.clear();
        W<QPushButton>("mssidApply")->click();
        awtest::PumpUntil([this] { return !page->IsBusy(); }, 20000);
    }
    // The sets the device took: relative OID and value, by request.
    QList<QPair<int, QString>> Sent()
    {
        QList<QPair<int, QString>> sets;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kOneRadioDevice)))
            sets << qMakePair(set.request, set.oid.mid(qsizetype(sizeof kOneRadioRoot)) + u'=' + set.value);
        return sets;
    }
    // A simulator of its own with one two-radio device (the TRV-4610's
    // Multi-SSID objects), the session aimed at it; null when it did not start.
    std::unique_ptr<apsim::SimulatorProcess> StartTwoRadioDevice()
    {
        apsim::SimulatorOptions options(1, {QStringLiteral("TRV-4610")});
        options.firstAddress = QLatin1String(kTwoRadioDevice);
        auto two = std::make_unique<apsim::SimulatorProcess>(options);
        if (!two->Start()) {
            ADD_FAILURE() << two->LastError().toStdString();
            return nullptr;
        }
        kittest::AimSessionAt(kTwoRadioDevice, two->SnmpPort());
        return two;
    }
    static RadioModel TwoRadioRecord()
    {
        RadioModel model = OneRadioRecord();
        model.mibRoot = kTwoRadioRoot;
        model.radios = 2;
        model.multiSsid.bandChoices = {QStringLiteral("IEEE 802.11a"), QStringLiteral("IEEE 802.11g")};
        model.multiSsid.bandTags = {QStringLiteral("11a"), QStringLiteral("11g")};
        model.multiSsid.radioNames = {QStringLiteral("IEEE802.11a"), QStringLiteral("IEEE802.11g")};
        return model;
    }
    // The Multi-SSID states' and VLAN states' writes, one line per request.
    static QStringList SwitchWrites(apsim::SimulatorProcess &two)
    {
        QStringList requests;
        int last = -1;
        for (const apsim::SetRecord &set : two.Sets(QLatin1String(kTwoRadioDevice))) {
            const QString line = set.oid.mid(qsizetype(sizeof kTwoRadioRoot)) + u'=' + set.value;
            if (!line.startsWith(QLatin1String("3.3.1.")) && !line.startsWith(QLatin1String("3.3.2.")))
                continue;
            if (set.request != last)
                requests << line;
            else
                requests.last() += u' ' + line;
            last = set.request;
        }
        return requests;
    }
    // Integer objects of the two-radio device, by their OIDs below its root.
    template <size_t N>
    static bool SetSwitches(apsim::SimulatorProcess &two, const std::pair<const char *, const char *> (&values)[N])
    {
        for (const auto &[oid, value] : values) {
            if (!two.SetValue(QLatin1String(kTwoRadioDevice), QLatin1String(kTwoRadioRoot) + u'.' + QLatin1String(oid),
                              u'i', QLatin1String(value)))
                return false;
        }
        return true;
    }
    void ChooseBand(int band)
    {
        auto *bands = W<CNotifyComboBox>("band");
        bands->setCurrentIndex(band);
        emit bands->SelectionChanged(band);
    }
    void Grab(const QString &name)
    {
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(host->grab().save(QDir(folder).filePath(name))) << name.toStdString();
    }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    std::unique_ptr<QWidget> host;
    QPointer<CRadioMultiSsidPage> page;
    QStatusBar *bar = nullptr;
    QStringList statuses;
    shelltest::AnsweredBoxes boxes;
};

// The table of the one radio is read under the record's root: the list
// shows its enabled SSIDs, no band or port to choose, and nothing of a
// second radio is asked for.
TEST_F(OneRadioMultiSsid, ReadsTheTableOfItsOneRadioUnderItsRoot)
{
    ASSERT_TRUE(sim->ClearGets(QLatin1String(kOneRadioDevice)));
    ASSERT_TRUE(Reload());
    EXPECT_EQ(ListRows(), QStringList({QStringLiteral("Primary|Norvale-6840|11g|OFF|OFF|LAN1"),
                                       QStringLiteral("Multi-SSID1|lobby-b|11g|WPA2-Personal|OFF|LAN1")}));
    EXPECT_TRUE(W<QCheckBox>("enableMssid")->isChecked());
    EXPECT_FALSE(W<QWidget>("band")->isVisibleTo(page));
    EXPECT_FALSE(W<QWidget>("bandBoth")->isVisibleTo(page));
    EXPECT_FALSE(W<QWidget>("lan1")->isVisibleTo(page));
    // The device answers priority by SSID: its rows show.
    EXPECT_TRUE(W<QWidget>("ethNoTag")->isVisibleTo(page));
    QStringList read;
    for (const apsim::ObjectReadRecord &object : sim->Gets(QLatin1String(kOneRadioDevice)))
        read << object.oid;
    ASSERT_FALSE(read.isEmpty());
    for (const QString &oid : read) {
        if (oid.startsWith(QLatin1String("1.3.6.1.2.1.1.")))
            continue;
        EXPECT_TRUE(oid.startsWith(Oid(QString()))) << oid.toStdString();
        EXPECT_FALSE(oid.endsWith(QLatin1String(".2")) && oid.startsWith(Oid(QStringLiteral("3.3.1.1.2"))))
            << oid.toStdString();
    }
    EXPECT_TRUE(read.contains(Oid(QStringLiteral("3.3.3.1.4.1.2"))));
    EXPECT_TRUE(read.contains(Oid(QStringLiteral("2.1.3.3.2.1.1.7.1"))));
    // The row chosen shows in the fields; its interval under the record's range.
    ChooseLobby();
    EXPECT_EQ(W<QLineEdit>("ssid")->text(), QStringLiteral("lobby-b"));
    EXPECT_EQ(W<QComboBox>("security")->currentText(), QStringLiteral("WPA2-Personal"));
    EXPECT_TRUE(W<QWidget>("intervalA")->isVisibleTo(page));
    EXPECT_EQ(W<QLineEdit>("intervalA")->text(), QStringLiteral("3600"));
    Grab(QStringLiteral("radio_mssid_one_radio.png"));
}

// An edited entry: the state, VLAN and priority, the group key interval,
// then the SSID alone, then the rest of the row, each once the device took
// the one before; the Ethernet column the model lacks is never written, and
// success shows once the last write is taken.
TEST_F(OneRadioMultiSsid, WritesAnEditedEntryInOrder)
{
    ASSERT_TRUE(Reload());
    ChooseLobby();
    W<QLineEdit>("ssid")->setText(QStringLiteral("lobby-c"));
    W<QLineEdit>("intervalA")->setText(QStringLiteral("7200"));
    Save();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    const QList<QPair<int, QString>> sent = Sent();
    QStringList lines;
    for (const auto &[request, line] : sent)
        lines << QString::number(request) + u' ' + line;
    const auto requestOf = [&sent](const QString &prefix) {
        for (const auto &[request, line] : sent) {
            if (line.startsWith(prefix))
                return request;
        }
        return 0;
    };
    const int state = requestOf(QStringLiteral("3.3.1.1.2.1=1"));
    const int vlan = requestOf(QStringLiteral("3.3.2.1.1.1=0"));
    const int priority = requestOf(QStringLiteral("3.3.4.1.1.1="));
    const int interval = requestOf(QStringLiteral("2.1.3.3.2.1.1.7.1=7200"));
    const int ssid = requestOf(QStringLiteral("3.3.3.1.4.1.2=lobby-c"));
    const int rest = requestOf(QStringLiteral("3.3.3.1.6.1.2=6"));
    ASSERT_TRUE(state && vlan && priority && interval && ssid && rest) << lines.join(u'\n').toStdString();
    EXPECT_LT(state, vlan);
    EXPECT_LT(vlan, priority);
    EXPECT_LT(priority, interval);
    EXPECT_LT(interval, ssid);
    EXPECT_LT(ssid, rest);
    int inSsidRequest = 0;
    for (const auto &[request, line] : sent) {
        inSsidRequest += request == ssid ? 1 : 0;
        EXPECT_FALSE(line.startsWith(QLatin1String("3.3.3.1.19."))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QLatin1String("3.3.1.1.2.2"))) << line.toStdString();
    }
    EXPECT_EQ(inSsidRequest, 1) << lines.join(u'\n').toStdString();
    EXPECT_EQ(requestOf(QStringLiteral("3.3.3.1.3.1.2=1")), rest);
    EXPECT_EQ(requestOf(QStringLiteral("3.3.3.1.12.1.2=")), rest);
    ASSERT_TRUE(statuses.contains(QStringLiteral("Save OK!"))) << statuses.join(u'|').toStdString();
    EXPECT_LT(statuses.indexOf(QStringLiteral("Save OK!")),
              statuses.indexOf(QStringLiteral("Multi-SSID set success!")));
    // Read back after the write.
    EXPECT_TRUE(ListRows().contains(QStringLiteral("Multi-SSID1|lobby-c|11g|WPA2-Personal|OFF|LAN1")))
        << ListRows().join(u'\n').toStdString();
}

// Firmware without priority by SSID: the refresh hides the priority rows
// without a word, and a save writes no priority state.
TEST_F(OneRadioMultiSsid, FirmwareWithoutPriorityIsReadQuietly)
{
    ASSERT_TRUE(sim->Omit(QLatin1String(kOneRadioDevice), {Oid(QStringLiteral("3.3.4"))}));
    boxes.texts.clear();
    ASSERT_TRUE(Reload());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_FALSE(W<QWidget>("ethNoTag")->isVisibleTo(page));
    EXPECT_FALSE(W<QWidget>("priority")->isVisibleTo(page));
    EXPECT_EQ(ListRows().size(), 2);
    ChooseLobby();
    Save();
    EXPECT_TRUE(statuses.contains(QStringLiteral("Multi-SSID set success!"))) << statuses.join(u'|').toStdString();
    for (const auto &[request, line] : Sent())
        EXPECT_FALSE(line.startsWith(QLatin1String("3.3.4."))) << line.toStdString();
}

// What the record's rules refuse: the message, the field focused, nothing
// sent.
TEST_F(OneRadioMultiSsid, RefusedValuesNameTheirField)
{
    struct Case
    {
        const char *what;
        const char *field;
        const char *typed;
        const char *message;
        const char *focused;
    };
    const Case cases[] = {
        {"interval below the range", "intervalA", "299", "Please input a number between 300 and 18000.", "intervalA"},
        {"interval above the record's range", "intervalA", "18001", "Please input a number between 300 and 18000.",
         "intervalA"},
        {"pass phrase of 7", "passPhrase", "1234567", "The length of PassPhrase is between 8 and 63.", "passPhrase"},
        {"the primary's SSID", "ssid", "Norvale-6840", "The 11g Multi-SSID 1's SSID is same as Primary SSID", "ssid"},
        {"a leading blank", "ssid", " lobby", "The first character can't be blank!", "ssid"},
        {"no SSID", "ssid", "", "Please input SSID!", "ssid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Reload());
        ChooseLobby();
        W<QLineEdit>(c.field)->setText(QLatin1String(c.typed));
        Save();
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        ASSERT_NE(page->focusWidget(), nullptr);
        EXPECT_EQ(page->focusWidget()->objectName(), QLatin1String(c.focused));
        EXPECT_TRUE(Sent().isEmpty());
        EXPECT_FALSE(statuses.contains(QStringLiteral("Save OK!")));
    }
}

// The device refuses the SSID: the run stops there, the rest of the row is
// never sent, the failure is told and no success.
TEST_F(OneRadioMultiSsid, StopsAtTheDevicesRefusal)
{
    ASSERT_TRUE(Reload());
    ChooseLobby();
    W<QLineEdit>("ssid")->setText(QStringLiteral("lobby-d"));
    ASSERT_TRUE(sim->Refuse(QLatin1String(kOneRadioDevice), {Oid(QStringLiteral("3.3.3.1.4"))}));
    Save();
    QStringList lines;
    for (const auto &[request, line] : Sent())
        lines << line;
    EXPECT_TRUE(lines.contains(QStringLiteral("3.3.1.1.2.1=1"))) << lines.join(u'\n').toStdString();
    for (const QString &line : lines)
        EXPECT_FALSE(line.startsWith(QLatin1String("3.3.3.1."))) << line.toStdString();
    ASSERT_FALSE(statuses.isEmpty());
    EXPECT_TRUE(statuses.last().startsWith(QStringLiteral("Multi-SSID set:"))) << statuses.last().toStdString();
    EXPECT_FALSE(statuses.contains(QStringLiteral("Save OK!")));
    EXPECT_TRUE(W<QPushButton>("mssidApply")->isEnabled());
    // Taken back, the next save writes the whole entry.
    ASSERT_TRUE(sim->ClearRefusals(QLatin1String(kOneRadioDevice)));
    Save();
    EXPECT_TRUE(statuses.contains(QStringLiteral("Multi-SSID set success!"))) << statuses.join(u'|').toStdString();
    EXPECT_TRUE(ListRows().contains(QStringLiteral("Multi-SSID1|lobby-d|11g|WPA2-Personal|OFF|LAN1")));
}

// Where the model's steps fall in a save: by default the AP modes between
// the SSID's write and the rest of the row, the closing steps after both;
// a record that writes its AP modes last, and sends the VLAN tag mode with
// the SSID, gets that order.
TEST_F(OneRadioMultiSsid, ModelStepsFollowTheRecordsSaveOrder)
{
    struct Case
    {
        const char *what;
        bool modesLast;
        bool tagModeFirst;
        QStringList steps;
    };
    const Case cases[] = {
        {"as the shell orders", false, false, {QStringLiteral("modes 1"), QStringLiteral("after 2")}},
        {"AP modes after the row", true, true, {QStringLiteral("modes 2"), QStringLiteral("after 2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits the lobby SSID as the device ships it.
        ASSERT_TRUE(sim->SetValue(QLatin1String(kOneRadioDevice), Oid(QStringLiteral("3.3.3.1.4.1.2")), u's',
                                  QStringLiteral("lobby-b")));
        RadioModel model = OneRadioRecord();
        model.multiSsid.apModesAfterRow = c.modesLast;
        model.multiSsid.dynamicVlanInFirstWrite = c.tagModeFirst;
        auto *steps = new OneRadioStepsPage(model, [this] { return TableWrites(); });
        Use(steps);
        ASSERT_TRUE(Reload());
        ChooseLobby();
        W<QLineEdit>("ssid")->setText(QStringLiteral("lobby-e"));
        Save();
        EXPECT_EQ(steps->steps, c.steps);
        ASSERT_TRUE(statuses.contains(QStringLiteral("Multi-SSID set success!"))) << statuses.join(u'|').toStdString();
        // The first write of the table: the SSID, and the tag mode where the
        // record sends it there.
        QStringList first;
        int firstRequest = 0;
        for (const auto &[request, line] : Sent()) {
            if (!line.startsWith(QLatin1String("3.3.3.1.")))
                continue;
            if (!firstRequest)
                firstRequest = request;
            if (request == firstRequest)
                first << line.section(u'.', 0, 4);
        }
        const QStringList expected = c.tagModeFirst ? QStringList{QStringLiteral("3.3.3.1.4"), QStringLiteral("3.3.3.1.21")}
                                                    : QStringList{QStringLiteral("3.3.3.1.4")};
        EXPECT_EQ(first, expected);
    }
}

// Secrets are masked either way; a record with "Show" boxes shows the pass
// phrase's box with its rows, and its tick takes the mask off.
TEST_F(OneRadioMultiSsid, ShowBoxesFollowTheRecord)
{
    for (const bool boxes : {false, true}) {
        SCOPED_TRACE(boxes ? "with boxes" : "without boxes");
        RadioModel model = OneRadioRecord();
        model.multiSsid.secretShowBoxes = boxes;
        Use(new CRadioMultiSsidPage(model));
        ASSERT_TRUE(Reload());
        // The lobby's WPA2-Personal: the pass phrase rows.
        ChooseLobby();
        auto *phrase = W<QLineEdit>("passPhrase");
        ASSERT_TRUE(phrase->isVisibleTo(page));
        EXPECT_EQ(phrase->echoMode(), QLineEdit::Password);
        auto *show = W<QCheckBox>("showPassPhrase");
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->isVisibleTo(page), boxes);
        EXPECT_FALSE(W<QWidget>("showRadiusSecret")->isVisibleTo(page));
        EXPECT_FALSE(W<QWidget>("showXradiusSecret")->isVisibleTo(page));
        if (!boxes)
            continue;
        show->click();
        EXPECT_EQ(phrase->echoMode(), QLineEdit::Normal);
        show->click();
        EXPECT_EQ(phrase->echoMode(), QLineEdit::Password);
        Grab(QStringLiteral("radio_mssid_show_boxes.png"));
    }
}

// A record that shows each radio's Multi-SSID state: the one radio's
// selector under the record's caption, none for a radio the model lacks;
// the "Enable Multi-SSID" box sets it as it sets the hidden one.
TEST_F(OneRadioMultiSsid, StateSelectorsFollowTheRecord)
{
    const QString caption = QStringLiteral("11g Multi-SSID:");
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        RadioModel model = OneRadioRecord();
        model.multiSsid.stateSelectorsShown = shown;
        model.multiSsid.stateLabels = {caption};
        Use(new CRadioMultiSsidPage(model));
        ASSERT_TRUE(Reload());
        auto *state = W<QComboBox>("stateA");
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->isVisibleTo(page), shown);
        EXPECT_FALSE(W<QWidget>("stateG")->isVisibleTo(page));
        bool captioned = false;
        for (const QLabel *label : page->findChildren<QLabel *>())
            captioned = captioned || (label->text() == caption && label->isVisibleTo(page));
        EXPECT_EQ(captioned, shown);
        EXPECT_EQ(state->currentText(), QStringLiteral("Enable"));
        W<QCheckBox>("enableMssid")->click();
        EXPECT_EQ(state->currentText(), QStringLiteral("Disable"));
        if (shown)
            Grab(QStringLiteral("radio_mssid_state_selectors.png"));
    }
}

// The slot is checked before anything is written: a refused slot sends
// nothing, not even the states, and tells no success. A slot that passes
// is written after the states, with one success.
TEST_F(OneRadioMultiSsid, ARefusedSlotSendsNothingNotEvenTheStates)
{
    ASSERT_TRUE(sim->SetValue(QLatin1String(kOneRadioDevice), Oid(QStringLiteral("3.3.3.1.4.1.2")), u's',
                              QStringLiteral("lobby-b")));
    Use(new CRadioMultiSsidPage(OneRadioRecord()));
    ASSERT_TRUE(Reload());
    ChooseLobby();
    W<QLineEdit>("ssid")->setText(QString());
    Save();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input SSID!")});
    ASSERT_NE(page->focusWidget(), nullptr);
    EXPECT_EQ(page->focusWidget()->objectName(), QStringLiteral("ssid"));
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_FALSE(statuses.contains(QStringLiteral("Save OK!"))) << statuses.join(u'|').toStdString();
    EXPECT_FALSE(statuses.contains(QStringLiteral("Multi-SSID set success!")));
    EXPECT_TRUE(W<QPushButton>("mssidApply")->isEnabled());

    W<QLineEdit>("ssid")->setText(QStringLiteral("lobby-first"));
    Save();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    int stateRequest = 0;
    int ssidRequest = 0;
    for (const auto &[request, line] : Sent()) {
        if (line.startsWith(QLatin1String("3.3.1.1.2.1=")))
            stateRequest = request;
        if (line.startsWith(QLatin1String("3.3.3.1.4.1.2=lobby-")))
            ssidRequest = request;
    }
    ASSERT_TRUE(stateRequest && ssidRequest);
    EXPECT_LT(stateRequest, ssidRequest);
    EXPECT_EQ(statuses.count(QStringLiteral("Save OK!")), 1) << statuses.join(u'|').toStdString();
    EXPECT_LT(statuses.indexOf(QStringLiteral("Save OK!")), statuses.indexOf(QStringLiteral("Multi-SSID set success!")));
    EXPECT_TRUE(ListRows().contains(QStringLiteral("Multi-SSID1|lobby-first|11g|WPA2-Personal|OFF|LAN1")))
        << ListRows().join(u'\n').toStdString();
}

// The server rows the primary's 802.1x and an enterprise SSID show: 802.1x
// its own copies of the RADIUS rows, or (where the record says so) the
// RADIUS rows themselves with the accounting rows; the accounting rows only
// where priority by SSID answered, where the record ties them to it.
TEST_F(OneRadioMultiSsid, ServerRowsFollowTheRecord)
{
    struct Case
    {
        const char *what;
        bool shared;
        bool accountingNeedsPriority;
        bool priorityAnswers;
        QStringList dot1x;
        QStringList enterprise;
    };
    const QStringList radiusAndAccounting{QStringLiteral("radiusServer"), QStringLiteral("accountingMode")};
    const Case cases[] = {
        {"own 802.1x rows", false, false, true, {QStringLiteral("xradiusServer")}, radiusAndAccounting},
        {"shared rows", true, false, true, radiusAndAccounting, radiusAndAccounting},
        {"shared rows, priority answered", true, true, true, radiusAndAccounting, radiusAndAccounting},
        {"shared rows, no priority", true, true, false, {QStringLiteral("radiusServer")},
         {QStringLiteral("radiusServer")}},
        {"own rows, no priority", false, true, false, {QStringLiteral("xradiusServer")},
         {QStringLiteral("radiusServer")}},
    };
    // The primary SSID on 802.1x with the first key (its server serves the
    // enterprise kinds), the lobby on WPA2-Enterprise.
    const QList<std::pair<QString, QString>> values{{QStringLiteral("3.3.3.1.6.1.1"), QStringLiteral("10")},
                                                    {QStringLiteral("3.3.3.1.7.1.1"), QStringLiteral("1")},
                                                    {QStringLiteral("3.3.3.1.6.1.2"), QStringLiteral("7")}};
    for (const auto &[oid, value] : values)
        ASSERT_TRUE(sim->SetValue(QLatin1String(kOneRadioDevice), Oid(oid), u'i', value));
    const auto shown = [this] {
        QStringList rows;
        for (const char *name : {"radiusServer", "xradiusServer", "accountingMode"}) {
            if (W<QWidget>(name)->isVisibleTo(page))
                rows << QLatin1String(name);
        }
        return rows;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sim->Command(QStringLiteral("omit %1 clear").arg(QLatin1String(kOneRadioDevice))));
        if (!c.priorityAnswers) {
            ASSERT_TRUE(sim->Omit(QLatin1String(kOneRadioDevice), {Oid(QStringLiteral("3.3.4"))}));
        }
        RadioModel model = OneRadioRecord();
        model.multiSsid.dot1xSharesRadiusRows = c.shared;
        model.multiSsid.accountingNeedsPriority = c.accountingNeedsPriority;
        Use(new CRadioMultiSsidPage(model));
        ASSERT_TRUE(Reload());
        ASSERT_EQ(List()->RowCount(), 2);
        List()->SelectItem(0);
        ASSERT_EQ(W<QComboBox>("security")->currentText(), QStringLiteral("802.1x"));
        EXPECT_EQ(shown(), c.dot1x);
        List()->SelectItem(1);
        ASSERT_EQ(W<QComboBox>("security")->currentText(), QStringLiteral("WPA2-Enterprise"));
        EXPECT_EQ(shown(), c.enterprise);
        EXPECT_EQ(W<QLineEdit>("radiusServer")->text(), QStringLiteral("192.168.20.250"));
    }
}

// The visible list takes the object name the record gives it.
TEST_F(OneRadioMultiSsid, TheListTakesTheRecordsName)
{
    RadioModel model = OneRadioRecord();
    model.multiSsid.listName = QStringLiteral("networks");
    Use(new CRadioMultiSsidPage(model));
    ASSERT_TRUE(Reload());
    EXPECT_EQ(W<CNotifyListCtrl>("ssids"), nullptr);
    auto *list = W<CNotifyListCtrl>("networks");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->ItemText(1, 1), QStringLiteral("lobby-b"));
}

// A read for another page: the model's hook hears its outcome with the
// rows just read, and the page's own list stays as it was.
class OneRadioNeighbourPage : public CRadioMultiSsidPage
{
public:
    using CRadioMultiSsidPage::CRadioMultiSsidPage;
    QList<int> codes;
    QList<QStringList> ssids;

protected:
    void TableReadForNeighbour(const SnmpResult &result) override
    {
        codes << result.code;
        QStringList names;
        for (const QStringList &row : Rows())
            names << row.value(ColSsid);
        ssids << names;
    }
};

TEST_F(OneRadioMultiSsid, AReadForANeighbourIsHeardWithItsOutcome)
{
    auto *neighbour = new OneRadioNeighbourPage(OneRadioRecord());
    Use(neighbour);
    ASSERT_TRUE(Reload());
    EXPECT_TRUE(neighbour->codes.isEmpty());
    ASSERT_TRUE(sim->SetValue(QLatin1String(kOneRadioDevice), Oid(QStringLiteral("3.3.3.1.3.1.3")), u'i',
                              QStringLiteral("1")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kOneRadioDevice), Oid(QStringLiteral("3.3.3.1.4.1.3")), u's',
                              QStringLiteral("third")));
    ASSERT_EQ(page->LoadForNeighbour(), 1);
    ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
    ASSERT_EQ(neighbour->codes, QList<int>{0});
    EXPECT_EQ(neighbour->ssids.value(0).value(2), QStringLiteral("third"));
    EXPECT_EQ(ListRows().size(), 2) << ListRows().join(u'\n').toStdString();
}

// Where the record drops priority by SSID once a Multi-SSID is chosen, the
// save of that Multi-SSID writes no priority state; the primary SSID's
// save, and any save by default, writes it.
TEST_F(OneRadioMultiSsid, ChoosingAMultiSsidMayDropThePriorityWrite)
{
    struct Case
    {
        const char *what;
        bool cleared;
        int listRow;
        bool priorityWritten;
    };
    const Case cases[] = {
        {"by default", false, 1, true},
        {"dropped by the Multi-SSID", true, 1, false},
        {"kept by the primary SSID", true, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RadioModel model = OneRadioRecord();
        model.multiSsid.priorityClearedBySecondary = c.cleared;
        Use(new CRadioMultiSsidPage(model));
        ASSERT_TRUE(Reload());
        ASSERT_TRUE(page->PrioritySupported());
        List()->SelectItem(c.listRow);
        Save();
        ASSERT_TRUE(statuses.contains(QStringLiteral("Multi-SSID set success!"))) << statuses.join(u'|').toStdString();
        bool written = false;
        for (const auto &[request, line] : Sent())
            written = written || line.startsWith(QLatin1String("3.3.4.1.1.1="));
        EXPECT_EQ(written, c.priorityWritten);
        // The priority rows stay as the refresh found them.
        EXPECT_TRUE(W<QWidget>("ethNoTag")->isVisibleTo(page));
    }
}

// A radio whose AP mode cannot stay with Multi-SSID on: the record's words
// are told after the read, or nothing where it has none.
class OneRadioWdsPage : public CRadioMultiSsidPage
{
public:
    using CRadioMultiSsidPage::CRadioMultiSsidPage;

protected:
    // "WDS" (neither "Access Point" nor "WDS with AP").
    int ApModeIndex(int) const override { return 2; }
};

TEST_F(OneRadioMultiSsid, TheApModeWarningIsTheRecords)
{
    const QString words = QStringLiteral("If you enable Multi-SSID,AP Mode will be Access Point!");
    for (const QString &warning : {QString(), words}) {
        SCOPED_TRACE(warning.isEmpty() ? "no words" : "the record's words");
        RadioModel model = OneRadioRecord();
        model.multiSsid.apModeWarning = warning;
        Use(new OneRadioWdsPage(model));
        boxes.texts.clear();
        ASSERT_TRUE(Reload());
        EXPECT_EQ(boxes.texts, warning.isEmpty() ? QStringList() : QStringList{warning});
    }
}

// Switches by band on a two-radio device: each band's boxes show and set
// that band's Multi-SSID and VLAN state, the other band's stay as they are,
// and the save writes each radio's VLAN state. By default one VLAN state
// holds Multi-SSID on for both radios.
TEST_F(OneRadioMultiSsid, SwitchesByBandSetTheChosenBandsStatesOnly)
{
    const std::unique_ptr<apsim::SimulatorProcess> two = StartTwoRadioDevice();
    ASSERT_TRUE(two);
    RadioModel model = TwoRadioRecord();
    const auto switchWrites = [&two] { return SwitchWrites(*two); };
    QCheckBox *box = nullptr;
    QCheckBox *vlan = nullptr;

    for (const bool perBand : {true, false}) {
        SCOPED_TRACE(perBand ? "switches by band" : "one VLAN state");
        // As the device ships: Multi-SSID on the first radio only, no VLAN.
        const std::pair<const char *, const char *> shipped[] = {
            {"3.3.1.1.2.1", "1"}, {"3.3.1.1.2.2", "0"}, {"3.3.2.1.1.1", "0"}, {"3.3.2.1.1.2", "0"}};
        ASSERT_TRUE(SetSwitches(*two, shipped));
        model.multiSsid.switchesPerBand = perBand;
        Use(new CRadioMultiSsidPage(model));
        box = W<QCheckBox>("enableMssid");
        vlan = W<QCheckBox>("enableVlan");
        ASSERT_TRUE(Reload());
        EXPECT_EQ(W<QWidget>("bandBoth")->isVisibleTo(page), !perBand);
        EXPECT_TRUE(box->isChecked());
        if (perBand) {
            // The first radio's Multi-SSID off; the second's VLAN on.
            box->click();
            EXPECT_EQ(page->StateSelector(0)->currentIndex(), 0);
            ChooseBand(1);
            EXPECT_FALSE(box->isChecked());
            EXPECT_FALSE(vlan->isChecked());
            vlan->click();
            EXPECT_TRUE(box->isChecked());
            EXPECT_FALSE(box->isEnabled());
            EXPECT_EQ(page->StateSelector(1)->currentIndex(), 1);
            EXPECT_EQ(page->StateSelector(0)->currentIndex(), 0);
            ChooseBand(0);
            EXPECT_FALSE(box->isChecked());
            EXPECT_TRUE(box->isEnabled());
            EXPECT_FALSE(vlan->isChecked());
            ChooseBand(1);
            EXPECT_TRUE(vlan->isChecked());
        } else {
            vlan->click();
            EXPECT_TRUE(box->isChecked());
            EXPECT_FALSE(box->isEnabled());
            EXPECT_EQ(page->StateSelector(0)->currentIndex(), 1);
            EXPECT_EQ(page->StateSelector(1)->currentIndex(), 1);
        }
        two->ClearSets(QLatin1String(kTwoRadioDevice));
        boxes.texts.clear();
        statuses.clear();
        W<QPushButton>("mssidApply")->click();
        ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 20000));
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        EXPECT_TRUE(statuses.contains(QStringLiteral("Multi-SSID set success!"))) << statuses.join(u'|').toStdString();
        const QStringList expected = perBand ? QStringList{QStringLiteral("3.3.1.1.2.1=0 3.3.1.1.2.2=1"),
                                                           QStringLiteral("3.3.2.1.1.1=0 3.3.2.1.1.2=1")}
                                             : QStringList{QStringLiteral("3.3.1.1.2.1=1 3.3.1.1.2.2=1"),
                                                           QStringLiteral("3.3.2.1.1.1=1")};
        EXPECT_EQ(switchWrites(), expected);
    }
    page->deleteLater();
    page = nullptr;
    awtest::DrainEvents();
}

// Switches by band: a read shows each band's states as the device holds
// them. A band with VLAN on and Multi-SSID off shows Multi-SSID ticked and
// locked (VLAN runs with it) and lists nothing; choosing the bands does not
// change its state, and the save writes both states back as they were read.
TEST_F(OneRadioMultiSsid, AVlanStateReadOnABandLeavesItsMultiSsidStateAsRead)
{
    const std::unique_ptr<apsim::SimulatorProcess> two = StartTwoRadioDevice();
    ASSERT_TRUE(two);
    RadioModel model = TwoRadioRecord();
    model.multiSsid.switchesPerBand = true;
    const std::pair<const char *, const char *> held[] = {
        {"3.3.1.1.2.1", "0"}, {"3.3.1.1.2.2", "1"}, {"3.3.2.1.1.1", "1"}, {"3.3.2.1.1.2", "0"}};
    ASSERT_TRUE(SetSwitches(*two, held));
    Use(new CRadioMultiSsidPage(model));
    ASSERT_TRUE(Reload());
    auto *box = W<QCheckBox>("enableMssid");
    auto *vlan = W<QCheckBox>("enableVlan");
    EXPECT_TRUE(vlan->isChecked());
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(page->StateSelector(0)->currentIndex(), 0);
    EXPECT_EQ(List()->RowCount(), 0) << ListRows().join(u'\n').toStdString();
    ChooseBand(1);
    EXPECT_FALSE(vlan->isChecked());
    EXPECT_TRUE(box->isChecked());
    ChooseBand(0);
    EXPECT_EQ(page->StateSelector(0)->currentIndex(), 0);
    EXPECT_EQ(page->StateSelector(1)->currentIndex(), 1);

    two->ClearSets(QLatin1String(kTwoRadioDevice));
    W<QPushButton>("mssidApply")->click();
    ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 20000));
    EXPECT_EQ(SwitchWrites(*two), (QStringList{QStringLiteral("3.3.1.1.2.1=0 3.3.1.1.2.2=1"),
                                               QStringLiteral("3.3.2.1.1.1=1 3.3.2.1.1.2=0")}));
    page->deleteLater();
    page = nullptr;
    awtest::DrainEvents();
}

// The priority by SSID read at once for another page: the answer is there
// when the call returns; firmware without it answers 0 without a word.
TEST_F(OneRadioMultiSsid, ThePriorityIsReadAtOnceForANeighbour)
{
    ASSERT_TRUE(Reload());
    ASSERT_FALSE(page->PriorityBox(0)->isChecked());
    ASSERT_TRUE(sim->SetValue(QLatin1String(kOneRadioDevice), Oid(QStringLiteral("3.3.4.1.1.1")), u'i',
                              QStringLiteral("1")));
    EXPECT_EQ(page->LoadPriorityNow(), 1);
    EXPECT_TRUE(page->PriorityBox(0)->isChecked());
    EXPECT_TRUE(page->PrioritySupported());
    ASSERT_TRUE(sim->Omit(QLatin1String(kOneRadioDevice), {Oid(QStringLiteral("3.3.4"))}));
    boxes.texts.clear();
    EXPECT_EQ(page->LoadPriorityNow(), 0);
    EXPECT_FALSE(page->PrioritySupported());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

// Where another page writes the accounting status, the mode shows that
// page's status whatever the table's column holds, and an enterprise SSID
// may change it only while the status is on or the server is set.
class OneRadioAccountingPage : public CRadioMultiSsidPage
{
public:
    using CRadioMultiSsidPage::CRadioMultiSsidPage;
    int status = 0;
    QString server;

protected:
    int AccountingStatus() const override { return status; }
    QStringList AccountingServer() const override { return {server, QStringLiteral("1813")}; }
};

TEST_F(OneRadioMultiSsid, AnAccountingStatusOfAnotherPageRulesTheMode)
{
    struct Case
    {
        const char *what;
        int status;
        const char *server;
        const char *shown;
        bool open;
    };
    const Case cases[] = {
        {"on", 1, "0.0.0.0", "Enable", true},
        {"off without a server", 0, "0.0.0.0", "Disable", false},
        {"off with a server", 0, "192.168.20.9", "Disable", true},
    };
    // The lobby on WPA2-Enterprise (the primary's 802.1x server serves it),
    // its table column of accounting on.
    const QList<std::pair<QString, QString>> values{{QStringLiteral("3.3.3.1.6.1.1"), QStringLiteral("10")},
                                                    {QStringLiteral("3.3.3.1.7.1.1"), QStringLiteral("1")},
                                                    {QStringLiteral("3.3.3.1.6.1.2"), QStringLiteral("7")},
                                                    {QStringLiteral("3.3.3.1.14.1.2"), QStringLiteral("1")}};
    for (const auto &[oid, value] : values)
        ASSERT_TRUE(sim->SetValue(QLatin1String(kOneRadioDevice), Oid(oid), u'i', value));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RadioModel model = OneRadioRecord();
        model.multiSsid.accountingWithSlot = false;
        auto *accounting = new OneRadioAccountingPage(model);
        accounting->status = c.status;
        accounting->server = QLatin1String(c.server);
        Use(accounting);
        ASSERT_TRUE(Reload());
        List()->SelectItem(1);
        ASSERT_EQ(W<QComboBox>("security")->currentText(), QStringLiteral("WPA2-Enterprise"));
        auto *mode = W<QComboBox>("accountingMode");
        EXPECT_EQ(mode->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(mode->isEnabled(), c.open);
        EXPECT_EQ(W<QLineEdit>("accountingServer")->text(), QLatin1String(c.server));
    }
}

} // namespace
