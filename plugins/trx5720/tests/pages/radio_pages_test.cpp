// The TRX-5720 window's Performance page against a simulated device in the
// test's device network: the number checks as a table of bounds (a refusal
// sends nothing), the wireless-mode entry of the band in the set, the ACK
// time-out's floor at 2.4 GHz, IGMP snooping in Wireless Client mode, the
// 802.11n rate list, a user limit the device cannot hold refused with
// nothing sent; the Multi-SSID page: the security shown for every
// authentication and sent for every choice, the list of enabled SSIDs, the
// writes of an apply in order (the state first, a WEP key in two sets),
// Del, Add, every check's text with nothing sent, a refused set, the loaded
// third key size, secrets kept off the status pane; and pictures
// (build/test-output/trx5720_performance.png, trx5720_multi_ssid.png).

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include "common/controls/notify_list_ctrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace trxtest {
namespace {

// Drives both pages the way a user would and checks what reaches the device. Values are put into
// the simulated device, opening or refreshing a page reads them into its fields, a test edits and
// applies, and the recorded sets are compared as "oid=value" texts. The Multi-SSID fixture derives
// from the Performance one and so shares its set-up and its AllSets and SetsOf filters. Tables of
// cases read the page again before each case, because edits and refused fields would otherwise
// carry over. ClearSets goes ahead of each action whose writes are checked.
const QString kRpWifiMode = Trx(QStringLiteral("2.1.3.3.1.1.1.9.1"));
const QString kRpDataRate = Trx(QStringLiteral("2.1.3.3.1.1.1.8.1"));
const QString kRpWmm = Trx(QStringLiteral("2.1.3.3.1.1.1.17.1"));
const QString kRpIgmp = Trx(QStringLiteral("2.1.3.3.1.1.1.23.1"));
const QString kRpAck = Trx(QStringLiteral("2.1.3.3.1.1.1.21.1"));
// 0 is the 2.4 GHz band and 1 the 5 GHz band; it selects the visible mode list and the ACK floor.
const QString kRpBand = Trx(QStringLiteral("2.1.3.3.1.1.1.24.1"));
// The IGMP test expects 3 and 4 to lock the snooping field to Disable, while 1 and 2 leave it
// open.
const QString kRpApMode = Trx(QStringLiteral("2.1.3.3.1.1.1.18.1"));
// Kept here to prove an absence: an apply must not send it.
const QString kRpFragment = Trx(QStringLiteral("2.1.3.3.1.1.1.12.1"));
const QString kRpDeviceApply = Trx(QStringLiteral("4.2.3.0"));
const QString kRpPerformance = QStringLiteral("Performance");
constexpr char kRpAdvanced[] = "Advanced";
constexpr int kRpAdvancedFolder = 2;

class Trx5720RadioPages : public Trx5720Pages
{
protected:
    // The base set-up runs first, since the simulated device written below comes from it.
    void SetUp() override
    {
        Trx5720Pages::SetUp();
        // The device's WMM switch as the page reads it (0 or 1).
        ASSERT_TRUE(sim->SetValue(Device(), kRpWmm, u'i', QStringLiteral("1")));
    }
    bool OpenPerformance() { return Open() && Choose(kRpAdvancedFolder, kRpPerformance) && Settle(); }
    // Reads the device into the open page again, which replaces whatever an earlier case typed or
    // had emptied.
    bool Reread() { return Page(kRpPerformance)->Refresh() && Settle(); }
    template <class T = QLineEdit> T *P(const char *name) const { return Field<T>(kRpPerformance, name); }
    // Returns true when the run is over: no wait dialog, the window enabled and nothing busy,
    // within 20 seconds. A refused apply ends that way too, so the caller has to look at the sets
    // to know what was sent.
    bool ApplyAndWaitForTheEnd()
    {
        Click(kRpPerformance, "perfApply");
        return WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000);
    }
    // Joins the requests into one list in sending order, so last() is the last value of the last
    // request. A test that cares about the grouping uses SetRequests() itself.
    QStringList AllSets()
    {
        QStringList all;
        for (const QStringList &request : SetRequests())
            all << request;
        return all;
    }
    // Gives the sets of one object in sending order. The pattern is anchored at the start and
    // closed with the equals sign, so an OID ending in 9.1 does not also match one ending in 9.10,
    // and escaping keeps the dots literal.
    QStringList SetsOf(const QString &oid)
    {
        return AllSets().filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(oid) + u'='));
    }
    // Finds the label through the form layout that holds the field. The text is empty when the
    // parent has no form layout or the field has no label in it, so a comparison fails instead of
    // crashing.
    QString Label(QWidget *field) const
    {
        auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout());
        auto *label = form ? qobject_cast<QLabel *>(form->labelForField(field)) : nullptr;
        return label ? label->text() : QString();
    }
};

// Tries each bound and its neighbour, such as 25 and 24 or 500 and 501 for the beacon, plus an
// empty text. CheckAll is called directly for the table; the button is tried once at the end.
TEST_F(Trx5720RadioPages, TheNumberChecksTakeTheirBoundsAndRefuseWithTheirTexts)
{
    ASSERT_TRUE(OpenPerformance());
    const char *beacon = "Please input a number between 25 and 500.";
    const char *dtim = "Please input a number between 1 and 15.";
    const char *ack = "Please input a number between 25 and 200.";
    const struct
    {
        const char *field;
        const char *text;
        const char *refusal;  // null: accepted
    } cases[] = {
        {"beacon", "25", nullptr}, {"beacon", "500", nullptr}, {"beacon", "24", beacon}, {"beacon", "501", beacon},
        {"beacon", "0", beacon},   {"beacon", "", beacon},     {"dtim", "1", nullptr},   {"dtim", "15", nullptr},
        {"dtim", "0", dtim},       {"dtim", "16", dtim},       {"dtim", "", dtim},       {"ackTimeout", "25", nullptr},
        {"ackTimeout", "200", nullptr}, {"ackTimeout", "9", ack}, {"ackTimeout", "24", ack}, {"ackTimeout", "201", ack},
    };
    CSettingsPage *page = Page(kRpPerformance);
    for (const auto &c : cases) {
        // Needed for each case: a refused field is left empty, and without a fresh read that empty
        // field could be refused in the next case in place of the one under test.
        ASSERT_TRUE(Reread()) << c.field << ' ' << c.text;
        P(c.field)->setText(QLatin1String(c.text));
        const PageCheck check = page->CheckAll();
        // An accepted number must give an empty message.
        EXPECT_EQ(check.message, c.refusal ? QLatin1String(c.refusal) : QString()) << c.field << " '" << c.text << "'";
        if (c.refusal) {
            EXPECT_EQ(check.field, P(c.field)) << c.field;
            EXPECT_TRUE(P(c.field)->text().isEmpty()) << "the refused field is emptied: " << c.field;
        }
    }
    // The button's refusal: its message box, nothing sent, no wait.
    ASSERT_TRUE(Reread());
    ASSERT_TRUE(sim->ClearSets(Device()));
    boxes.texts.clear();
    // One above the upper bound of 15.
    P("dtim")->setText(QStringLiteral("16"));
    Click(kRpPerformance, "perfApply");
    EXPECT_EQ(boxes.texts, QStringList{QLatin1String(dtim)});
    // Lets pending work finish first, so a set sent late would still be seen by the next check.
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
    EXPECT_EQ(WaitDialog(), nullptr);
}

// Both mode lists write the same object. At 2.4 GHz wifiModeA is shown and "Mixed 802.11g and
// 802.11b" goes out as 3; at 5 GHz wifiModeG is shown and "802.11a only" goes out as 7.
TEST_F(Trx5720RadioPages, TheBandDecidesWhichWirelessModeIsShownAndSent)
{
    const struct
    {
        const char *band;
        const char *mode;       // the device's mode value
        const char *shownMode;  // the selector of the band shows it
        const char *pick;       // the user's choice
        const char *sent;
        const char *ackLabel;
    } cases[] = {
        {"0", "6", "wifiModeA", "Mixed 802.11g and 802.11b", "3", "Ack Time Out (2.4GHz, 48~200)"},
        {"1", "9", "wifiModeG", "802.11a only", "7", "Ack Time Out (5GHz, 25~200)"},
    };
    ASSERT_TRUE(Open());
    for (const auto &c : cases) {
        ASSERT_TRUE(sim->SetValue(Device(), kRpBand, u'i', QLatin1String(c.band)));
        ASSERT_TRUE(sim->SetValue(Device(), kRpWifiMode, u'i', QLatin1String(c.mode)));
        // Choosing the page again makes it read the band and mode just set, which the second case
        // depends on.
        ASSERT_TRUE(Choose(kRpAdvancedFolder, kRpPerformance) && Settle()) << c.band;
        const char *other = QLatin1String(c.shownMode) == QLatin1String("wifiModeA") ? "wifiModeG" : "wifiModeA";
        // isVisibleTo asks whether the field would show if the page did, so the answer does not
        // depend on the window being on the screen.
        EXPECT_TRUE(P<QComboBox>(c.shownMode)->isVisibleTo(Page(kRpPerformance))) << c.band;
        EXPECT_FALSE(P<QComboBox>(other)->isVisibleTo(Page(kRpPerformance))) << c.band;
        // The label carries the floor of the band, 48 or 25.
        EXPECT_EQ(Label(P("ackTimeout")), QLatin1String(c.ackLabel));
        auto *mode = P<QComboBox>(c.shownMode);
        mode->setCurrentIndex(mode->findText(QLatin1String(c.pick)));
        ASSERT_TRUE(sim->ClearSets(Device()));
        ASSERT_TRUE(ApplyAndWaitForTheEnd()) << c.band;
        // The one mode object once, with the band's value; the device's
        // apply last; the hidden fragment length never.
        EXPECT_EQ(SetsOf(kRpWifiMode), QStringList{kRpWifiMode + u'=' + QLatin1String(c.sent)}) << c.band;
        EXPECT_TRUE(SetsOf(kRpFragment).isEmpty());
        // Guards last() below, which must not be called on an empty list.
        ASSERT_FALSE(AllSets().isEmpty());
        EXPECT_EQ(AllSets().last(), kRpDeviceApply + QStringLiteral("=1"));
        EXPECT_EQ(mode->currentText(), QLatin1String(c.pick)) << "read back";
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(Trx5720RadioPages, TheAckTimeOutIsRaisedToItsFloorAt24GHzOnly)
{
    // 30 lies between the two floors, 25 and 48, so this one value shows which of them is in
    // force.
    ASSERT_TRUE(sim->SetValue(Device(), kRpAck, u'i', QStringLiteral("30")));
    ASSERT_TRUE(OpenPerformance());
    EXPECT_EQ(P("ackTimeout")->text(), QStringLiteral("48"));
    // The check still takes the 5 GHz floor: a typed 30 is sent as it is.
    P("ackTimeout")->setText(QStringLiteral("30"));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_EQ(SetsOf(kRpAck), QStringList{kRpAck + QStringLiteral("=30")});
    // No new value is written for the time-out: the 30 read at 5 GHz is the one the apply above
    // left in the device.
    ASSERT_TRUE(sim->SetValue(Device(), kRpBand, u'i', QStringLiteral("1")));
    ASSERT_TRUE(Reread());
    EXPECT_EQ(P("ackTimeout")->text(), QStringLiteral("30"));
}

// The modes alternate between locked and open, so the test also shows that the field opens again
// after a mode that locked it.
TEST_F(Trx5720RadioPages, IgmpSnoopingIsForcedOffInWirelessClientMode)
{
    const struct
    {
        const char *apMode;
        bool enabled;
    } cases[] = {{"4", false}, {"2", true}, {"1", true}, {"3", false}};
    ASSERT_TRUE(Open());
    for (const auto &c : cases) {
        ASSERT_TRUE(sim->SetValue(Device(), kRpApMode, u'i', QLatin1String(c.apMode)));
        // Set again for each case, because the apply in mode 4 writes 0. With 1 in the device, a
        // shown Disable can come only from the mode.
        ASSERT_TRUE(sim->SetValue(Device(), kRpIgmp, u'i', QStringLiteral("1")));
        // The wireless page reads the AP mode, the performance page follows it.
        ASSERT_TRUE(Choose(kBasicFolder, QStringLiteral("Wireless")) && Settle()) << c.apMode;
        ASSERT_TRUE(Choose(kRpAdvancedFolder, kRpPerformance) && Settle()) << c.apMode;
        auto *igmp = P<QComboBox>("igmp");
        EXPECT_EQ(igmp->isEnabled(), c.enabled) << c.apMode;
        EXPECT_EQ(igmp->currentText(), c.enabled ? QStringLiteral("Enable") : QStringLiteral("Disable")) << c.apMode;
        // Once is enough for the write: the device held 1 and the apply must send 0, the forced
        // value.
        if (QLatin1String(c.apMode) == QLatin1String("4")) {
            ASSERT_TRUE(sim->ClearSets(Device()));
            ASSERT_TRUE(ApplyAndWaitForTheEnd());
            EXPECT_EQ(SetsOf(kRpIgmp), QStringList{kRpIgmp + QStringLiteral("=0")});
        }
    }
}

TEST_F(Trx5720RadioPages, An11nModeSendsTheBestRateAndOtherModesOfferTheRateList)
{
    ASSERT_TRUE(OpenPerformance());
    auto *rate = P<QComboBox>("dataRate");
    auto *mode = P<QComboBox>("wifiModeA");
    // The rest starts from an 802.11n mode in the device, so this is asserted and not just
    // expected.
    ASSERT_TRUE(mode->currentText().contains(QLatin1String("11n")));
    EXPECT_FALSE(rate->isEnabled());
    // In an 802.11n mode the list shrinks to the single best-rate entry.
    ASSERT_EQ(rate->count(), 1);
    EXPECT_EQ(rate->currentText(), QStringLiteral("Best(Up to 300)"));
    Grab(Page(kRpPerformance), QStringLiteral("trx5720_performance.png"));

    mode->setCurrentIndex(mode->findText(QStringLiteral("Mixed 802.11g and 802.11b")));
    // The index was set by code, so the test raises the signal itself to let the page react as to
    // a user's choice and rebuild the rate list.
    emit qobject_cast<CNotifyComboBox *>(mode)->SelectionChanged(mode->currentIndex());
    EXPECT_TRUE(rate->isEnabled());
    EXPECT_GT(rate->count(), 10);
    // Found by its beginning, so anything after the number in the entry does not matter; the value
    // sent is the bare 54.
    rate->setCurrentIndex(rate->findText(QStringLiteral("54"), Qt::MatchStartsWith));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_EQ(SetsOf(kRpDataRate), QStringList{kRpDataRate + QStringLiteral("=54")});
    // Back to an 802.11n mode: the best rate goes as "Auto".
    mode->setCurrentIndex(mode->findText(QStringLiteral("802.11n Only")));
    // Raised by hand again, to lock the rate list for the 802.11n mode before the apply.
    emit qobject_cast<CNotifyComboBox *>(mode)->SelectionChanged(mode->currentIndex());
    EXPECT_FALSE(rate->isEnabled());
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_EQ(SetsOf(kRpDataRate), QStringList{kRpDataRate + QStringLiteral("=Auto")});
}

TEST_F(Trx5720RadioPages, TheConnectionLimitOpensUserLimitAndUtilization)
{
    ASSERT_TRUE(OpenPerformance());
    auto *limit = P<QComboBox>("connectionLimit");
    for (const int index : {0, 1}) {
        limit->setCurrentIndex(index);
        // Index 0 keeps both fields closed, index 1 opens both.
        EXPECT_EQ(P("userLimit")->isEnabled(), index == 1);
        EXPECT_EQ(P<QComboBox>("utilization")->isEnabled(), index == 1);
    }
    EXPECT_EQ(P<QComboBox>("utilization")->currentText(), QStringLiteral("50 %"));
}

// The user limit has no check of this page's own: a limit the device's
// INTEGER cannot hold as typed (emptied, beyond 32 bits) is refused naming
// the object and the text, and nothing of the apply is sent; a number goes
// out as typed.
TEST_F(Trx5720RadioPages, AUserLimitTheDeviceCannotHoldSendsNothing)
{
    // The object the limit is written to; the refusal text names it dot11UserLimit.
    const QString userLimit = Trx(QStringLiteral("3.2.1.1.2.1"));
    const struct
    {
        const char *typed;
        const char *sent;   // null: refused
    } cases[] = {{"33", "33"}, {"", nullptr}};
    ASSERT_TRUE(OpenPerformance());
    QStringList shown;
    QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, frame, [&](const QString &text) { shown << text; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Brings back a valid limit after the case before.
        ASSERT_TRUE(Reread());
        auto *limit = P<QComboBox>("connectionLimit");
        // The limit field takes input only with this choice.
        limit->setCurrentIndex(1);
        QLineEdit *users = P("userLimit");
        ASSERT_TRUE(users->isEnabled());
        users->clear();
        users->insert(QLatin1String(c.typed));   // as pasted: the field's clamp waits for the focus to leave
        // Makes sure the field kept the text as typed before the apply is judged by it.
        ASSERT_EQ(users->text(), QLatin1String(c.typed));
        ASSERT_TRUE(sim->ClearSets(Device()));
        shown.clear();
        ASSERT_TRUE(ApplyAndWaitForTheEnd());
        if (c.sent) {
            EXPECT_EQ(SetsOf(userLimit), QStringList{userLimit + u'=' + QLatin1String(c.sent)});
            // The checks below belong to a refused text.
            continue;
        }
        EXPECT_EQ(AllSets(), QStringList()) << "nothing of the apply is sent";
        // The refusal is what the pane keeps: no wait, no error of a write.
        EXPECT_TRUE(Status().contains(QStringLiteral("dot11UserLimit cannot hold \"%1\"").arg(QLatin1String(c.typed))))
            << shown.join(u'|').toStdString();
        // The wait text must not have appeared even briefly, which is why every message is
        // recorded and not just the last one.
        EXPECT_FALSE(shown.contains(QStringLiteral("Apply Settings, Please wait..."))) << shown.join(u'|').toStdString();
    }
}


// ---------------------------------------------------------------- Multi-SSID

const QString kMsState = Trx(QStringLiteral("3.3.1.1.1.1"));
const QString kMsPage = QStringLiteral("Multi-SSID");
// Sixteen characters, inside the 8 to 63 a pass phrase may have.
constexpr char kMsPhrase[] = "harbour-lights-7";
// Twenty-six hexadecimal digits, the length a 128-bit key asks for.
constexpr char kMsKey[] = "0123456789abcdef0123456789";
constexpr char kMsSecret[] = "acct-s3cret-9";

// The SSID table's cell of a column and row (row 1 the primary SSID).
QString MsCell(int column, int row)
{
    // Column first, then row. Multi-SSID n lives in row n + 1, so MsCell(3, 4) is the name of
    // Multi-SSID 3. The tests show column 2 as the enabled flag, 3 the name, 5 the authentication,
    // 6 the encryption, 8 the key and 13 WMM.
    return Trx(QStringLiteral("3.3.3.1.%1.%2").arg(column).arg(row));
}

class Trx5720MultiSsid : public Trx5720RadioPages
{
protected:
    // Starts each test with Multi-SSID switched on in the device; a test that needs it off clears
    // the page's box.
    void SetUp() override
    {
        Trx5720RadioPages::SetUp();
        ASSERT_TRUE(sim->SetValue(Device(), kMsState, u'i', QStringLiteral("1")));
    }
    bool OpenMultiSsid() { return Open() && Choose(kRpAdvancedFolder, kMsPage) && Settle(); }
    // Replaces edits with the device's values without leaving the page.
    bool RereadSsids() { return Page(kMsPage)->Refresh() && Settle(); }
    template <class T = QLineEdit> T *M(const char *name) const { return Field<T>(kMsPage, name); }
    bool SetCell(int column, int row, QChar type, const QString &value)
    {
        return sim->SetValue(Device(), MsCell(column, row), type, value);
    }
    // Chooses an entry by its text as a user does. Qt emits activated for a user's choice but not
    // for setCurrentIndex, so it is emitted here; otherwise handlers tied to it would not run. A
    // text missing from the list gives -1 and fails, which leaves this helper and not the test.
    void Pick(const char *name, const QString &text)
    {
        auto *combo = M<QComboBox>(name);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << name << ' ' << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Waits for the end of the run just like the Performance helper, and likewise returns true
    // when the device refused a set.
    bool SaveAndWait(const char *button = "mssidApply")
    {
        Click(kMsPage, button);
        return WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000);
    }
    QStringList Shown(const char *name) const
    {
        auto *combo = M<QComboBox>(name);
        return {combo->currentText(), QString::number(combo->isEnabled())};
    }
    // Collects the texts of all columns row by row, so a comparison also fixes the order of the
    // rows and the number of columns.
    QList<QStringList> ListRows() const
    {
        QList<QStringList> rows;
        auto *list = M<CNotifyListCtrl>("ssids");
        for (int row = 0; row < list->RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->ColumnCount(); ++column)
                cells << list->ItemText(row, column);
            rows << cells;
        }
        return rows;
    }
    // Every status text the window showed since the call.
    void RecordStatus()
    {
        // Connected once per test, since a second connection would record each message twice.
        QObject::connect(frame->statusBar(), &QStatusBar::messageChanged, frame,
                [this](const QString &text) { statusTexts << text; });
    }
    // Grows until a test clears it. Tests search it for order as well as content, so messages stay
    // in the order they were shown.
    QStringList statusTexts;
};

// Runs the mapping in both directions: device values to the security and WPA mode shown, then the
// user's choices to the values written.
TEST_F(Trx5720MultiSsid, EveryAuthenticationShowsItsSecurityAndEveryChoiceSendsItsKind)
{
    // The device's kinds on rows 2 to 8 (Multi-SSID 1 to 7), encrypted;
    // then the other three and an unencrypted WPA2-Personal.
    const struct
    {
        int kind;
        // 0 wins over the authentication: kind 6 is WPA2-Personal when encrypted and None when
        // not.
        int encrypted;
        const char *security;
        const char *wpaMode;
    } shown[] = {
        {1, 1, "Open System", "Auto (WPA or WPA2)"},   {2, 1, "Open System", "Auto (WPA or WPA2)"},
        {3, 1, "Open System", "Auto (WPA or WPA2)"},   {4, 1, "WPA-Personal", "WPA Only"},
        {5, 1, "WPA-Enterprise", "WPA Only"},          {6, 1, "WPA-Personal", "WPA2 Only"},
        {7, 1, "WPA-Enterprise", "WPA2 Only"},         {8, 1, "WPA-Personal", "Auto (WPA or WPA2)"},
        {9, 1, "WPA-Enterprise", "Auto (WPA or WPA2)"}, {10, 1, "None", "Auto (WPA or WPA2)"},
        {6, 0, "None", "Auto (WPA or WPA2)"},
    };
    ASSERT_TRUE(Open());
    // Eleven entries do not fit the seven rows, so they go in two rounds, 0 to 6 and 7 to 10. In
    // the second round k = 9 is written to row 2 + 9 - 7 = 4 and looked up as Multi-SSID 3.
    for (int first = 0; first < int(std::size(shown)); first += 7) {
        for (int k = first; k < std::min(first + 7, int(std::size(shown))); ++k) {
            ASSERT_TRUE(SetCell(5, 2 + k - first, u'i', QString::number(shown[k].kind)));
            ASSERT_TRUE(SetCell(6, 2 + k - first, u'i', QString::number(shown[k].encrypted)));
        }
        // The page is chosen after the cells are written, so each round is read from the device.
        ASSERT_TRUE(Choose(kRpAdvancedFolder, kMsPage) && Settle());
        for (int k = first; k < std::min(first + 7, int(std::size(shown))); ++k) {
            Pick("ssidIndex", QStringLiteral("Multi-SSID %1").arg(1 + k - first));
            EXPECT_EQ(M<QComboBox>("security")->currentText(), QLatin1String(shown[k].security))
                << "kind " << shown[k].kind << " encrypted " << shown[k].encrypted;
            EXPECT_EQ(M<QComboBox>("wpaMode")->currentText(), QLatin1String(shown[k].wpaMode))
                << "kind " << shown[k].kind;
        }
    }
    // Each choice as sent for Multi-SSID 1: authentication and encryption.
    const struct
    {
        const char *security;
        // Null where the security has no WPA mode to choose.
        const char *wpaMode;
        const char *kind;
        const char *encryption;
    } sent[] = {
        {"None", nullptr, "1", "0"},
        {"Open System", nullptr, "1", "1"},
        {"WPA-Personal", "Auto (WPA or WPA2)", "8", "1"},
        {"WPA-Personal", "WPA2 Only", "6", "1"},
        {"WPA-Personal", "WPA Only", "4", "1"},
        {"WPA-Enterprise", "Auto (WPA or WPA2)", "9", "1"},
        {"WPA-Enterprise", "WPA2 Only", "7", "1"},
        {"WPA-Enterprise", "WPA Only", "5", "1"},
    };
    for (const auto &c : sent) {
        // Drops the choices of the case before, so each one starts from the device's values.
        ASSERT_TRUE(RereadSsids()) << c.security;
        Pick("ssidIndex", QStringLiteral("Multi-SSID 1"));
        M("ssid")->setText(QStringLiteral("guest"));
        Pick("security", QLatin1String(c.security));
        if (c.wpaMode)
            Pick("wpaMode", QLatin1String(c.wpaMode));
        // Key, phrase and RADIUS fields are all filled whatever the security is, so that no check
        // can stop the apply and the kinds sent are the one thing that differs.
        M("key")->setText(QLatin1String(kMsKey));
        M("confirmKey")->setText(QLatin1String(kMsKey));
        M("intervalA")->setText(QStringLiteral("3600"));
        M("passPhrase")->setText(QLatin1String(kMsPhrase));
        M("confirmPassPhrase")->setText(QLatin1String(kMsPhrase));
        M<CNotifyIPAddressCtrl>("radiusServer")->SetAddress(QStringLiteral("10.77.1.9"));
        M("radiusPort")->setText(QStringLiteral("1812"));
        M("radiusSecret")->setText(QLatin1String(kMsSecret));
        // Kind 9 occurs once in the table, so the picture is taken once.
        if (QLatin1String(c.kind) == QLatin1String("9"))
            Grab(Page(kMsPage), QStringLiteral("trx5720_multi_ssid_enterprise.png"));
        ASSERT_TRUE(sim->ClearSets(Device()));
        boxes.texts.clear();
        ASSERT_TRUE(SaveAndWait()) << c.security;
        EXPECT_TRUE(boxes.texts.isEmpty()) << c.security << ": " << boxes.texts.join(u'|').toStdString();
        EXPECT_EQ(SetsOf(MsCell(5, 2)), QStringList{MsCell(5, 2) + u'=' + QLatin1String(c.kind)})
            << c.security << ' ' << (c.wpaMode ? c.wpaMode : "");
        // A WEP security writes the encryption twice, once in each of its two sets, so the first
        // value is taken. value(0) also gives an empty text when nothing was sent, and the
        // comparison then fails cleanly.
        EXPECT_EQ(SetsOf(MsCell(6, 2)).value(0), MsCell(6, 2) + u'=' + QLatin1String(c.encryption)) << c.security;
    }
}

// Rows 3 and 6 are enabled, and the list must call them Multi-SSID2 and Multi-SSID5.
TEST_F(Trx5720MultiSsid, TheListShowsTheEnabledSsidsNamedByTheRowBefore)
{
    for (const int row : {3, 6}) {
        ASSERT_TRUE(SetCell(2, row, u'i', QStringLiteral("1")));
        ASSERT_TRUE(SetCell(3, row, u's', QStringLiteral("net%1").arg(row)));
    }
    // Encrypted kind 6 makes this row WPA2-Personal, which the layout check further down needs
    // when it leaves the row again.
    ASSERT_TRUE(SetCell(5, 6, u'i', QStringLiteral("6")));
    ASSERT_TRUE(SetCell(6, 6, u'i', QStringLiteral("1")));
    ASSERT_TRUE(Open());
    // The device already holds 1 here, so a 0 shows that the value comes from the page's read and
    // not from opening the window.
    EXPECT_EQ(Joined<int>("MssidState"), 0) << "not read yet";
    ASSERT_TRUE(Choose(kRpAdvancedFolder, kMsPage) && Settle());
    EXPECT_TRUE(M<QCheckBox>("enableMssid")->isChecked());
    const QList<QStringList> expected{
        {QStringLiteral("Primary"), QStringLiteral("Norvale-TRX"), QStringLiteral("2.4GHz"), QStringLiteral("None"),
         QStringLiteral("OFF")},
        {QStringLiteral("Multi-SSID2"), QStringLiteral("net3"), QStringLiteral("2.4GHz"), QStringLiteral("None"),
         QStringLiteral("OFF")},
        {QStringLiteral("Multi-SSID5"), QStringLiteral("net6"), QStringLiteral("2.4GHz"),
         QStringLiteral("WPA2-Personal"), QStringLiteral("OFF")},
    };
    EXPECT_EQ(ListRows(), expected);
    // The window's other pages read the state the page read.
    EXPECT_EQ(Joined<int>("MssidState"), 1);
    // A click on a row selects its SSID; the primary one is read-only.
    auto *list = M<CNotifyListCtrl>("ssids");
    // Index 2 is the third line of the list, the SSID of device row 6.
    list->SelectItem(2);
    EXPECT_EQ(M<QComboBox>("ssidIndex")->currentText(), QStringLiteral("Multi-SSID 5"));
    EXPECT_EQ(M("ssid")->text(), QStringLiteral("net6"));
    EXPECT_TRUE(M("ssid")->isEnabled());
    list->SelectItem(0);
    EXPECT_EQ(M<QComboBox>("ssidIndex")->currentText(), QStringLiteral("Primary SSID"));
    EXPECT_FALSE(M("ssid")->isEnabled());
    Grab(Page(kMsPage), QStringLiteral("trx5720_multi_ssid.png"));
    // Switching from a WPA SSID back to a WEP one leaves no empty band where
    // the WPA group stood: the settings end with the key group and the
    // list's group follows them at once.
    const auto top = [this](QWidget *w) { return w->mapTo(Page(kMsPage), QPoint(0, 0)).y(); };
    const auto bottom = [&top](QWidget *w) { return top(w) + w->height(); };
    auto *keys = M<QGroupBox>("securityGroup");
    auto *settings = M<QGroupBox>("settingsGroup");
    // The limit of 24 pixels leaves room for margins but not for a hidden group's empty band.
    EXPECT_LT(bottom(settings) - bottom(keys), 24);
    EXPECT_LT(top(M<QGroupBox>("listGroup")) - bottom(settings), 24);
    // Cleared, the list empties and nothing is sent.
    ASSERT_TRUE(sim->ClearSets(Device()));
    // click() switches the box and emits its signals as a user's click does.
    M<QCheckBox>("enableMssid")->click();
    EXPECT_TRUE(ListRows().isEmpty());
    EXPECT_FALSE(M<QComboBox>("ssidIndex")->isEnabled());
    // Clearing the box changes the page alone; the state goes to the device with an apply.
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
}

TEST_F(Trx5720MultiSsid, AWepKeyGoesInTwoSetsAfterTheStateAndWpaOrNoneInOne)
{
    // The page is opened once, and each case below starts with a fresh read.
    ASSERT_TRUE(OpenMultiSsid());
    RecordStatus();
    const struct
    {
        const char *security;
        // The first WEP set holds columns 12, 6 and 7, and the second repeats them with the key in
        // column 8 and the rest of the row. WPA-Personal needs one set with its own columns 10, 11
        // and 14, and None leaves out both groups.
        QList<QStringList> oids;  // the state, then each set of row 3 (Multi-SSID 2)
    } cases[] = {
        {"Open System",
         {{kMsState},
          {MsCell(12, 3), MsCell(6, 3), MsCell(7, 3)},
          {MsCell(2, 3), MsCell(3, 3), MsCell(5, 3), MsCell(6, 3), MsCell(7, 3), MsCell(8, 3), MsCell(12, 3),
           MsCell(4, 3), MsCell(13, 3)}}},
        {"WPA-Personal",
         {{kMsState},
          {MsCell(2, 3), MsCell(3, 3), MsCell(5, 3), MsCell(6, 3), MsCell(10, 3), MsCell(11, 3), MsCell(4, 3),
           MsCell(14, 3), MsCell(13, 3)}}},
        {"None", {{kMsState}, {MsCell(2, 3), MsCell(3, 3), MsCell(5, 3), MsCell(6, 3), MsCell(4, 3), MsCell(13, 3)}}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(RereadSsids());
        Pick("ssidIndex", QStringLiteral("Multi-SSID 2"));
        M("ssid")->setText(QStringLiteral("lab"));
        Pick("security", QLatin1String(c.security));
        Pick("wmm", QStringLiteral("Disable"));
        M("key")->setText(QLatin1String(kMsKey));
        M("confirmKey")->setText(QLatin1String(kMsKey));
        M("intervalA")->setText(QStringLiteral("3600"));
        M("passPhrase")->setText(QLatin1String(kMsPhrase));
        M("confirmPassPhrase")->setText(QLatin1String(kMsPhrase));
        // Sets and messages are both cleared here, so what follows belongs to this apply alone.
        ASSERT_TRUE(sim->ClearSets(Device()));
        statusTexts.clear();
        ASSERT_TRUE(SaveAndWait()) << c.security;
        QList<QStringList> oids;
        // Keeps the OIDs and drops the values. Names are sorted inside each request, where their
        // order does not matter, while the order of the requests themselves stays as sent.
        for (const QStringList &request : SetRequests()) {
            QStringList names;
            for (const QString &set : request)
                names << set.section(u'=', 0, 0);
            names.sort();
            oids << names;
        }
        // A copy, because the table is const and the names have to be sorted like those received.
        QList<QStringList> expected = c.oids;
        for (QStringList &names : expected)
            names.sort();
        EXPECT_EQ(oids, expected) << c.security;
        EXPECT_TRUE(SetsOf(MsCell(13, 3)).contains(MsCell(13, 3) + QStringLiteral("=0"))) << "WMM goes with the SSID";
        // "Save OK!" once the device took the state, success after the row.
        const int saved = int(statusTexts.indexOf(QStringLiteral("Save OK!")));
        // indexOf gives -1 for a missing text, so this must hold before the next line can say
        // anything about the order.
        EXPECT_GE(saved, 0) << statusTexts.join(u'|').toStdString();
        EXPECT_GT(statusTexts.indexOf(QStringLiteral("Multi-SSID set success!")), saved);
        // The device is not asked to apply.
        EXPECT_TRUE(SetsOf(kRpDeviceApply).isEmpty());
    }
    EXPECT_EQ(M<QComboBox>("security")->currentText(), QStringLiteral("None")) << "read back";
    for (const QString &text : std::as_const(statusTexts)) {
        EXPECT_FALSE(text.contains(QLatin1String(kMsKey)) || text.contains(QLatin1String(kMsPhrase)))
            << text.toStdString();
    }
}

TEST_F(Trx5720MultiSsid, DelSwitchesTheRowOffAndAddWithTheBoxClearedSendsNothing)
{
    // Row 4 is Multi-SSID 3; with the primary SSID the list then has two lines.
    ASSERT_TRUE(SetCell(2, 4, u'i', QStringLiteral("1")));
    ASSERT_TRUE(SetCell(3, 4, u's', QStringLiteral("cafe")));
    ASSERT_TRUE(OpenMultiSsid());
    ASSERT_EQ(ListRows().size(), 2);
    ASSERT_TRUE(sim->ClearSets(Device()));
    // The primary SSID stays.
    M<CNotifyListCtrl>("ssids")->SelectItem(0);
    // With the primary SSID selected, Del must send nothing.
    Click(kMsPage, "mssidDelete");
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
    M<CNotifyListCtrl>("ssids")->SelectItem(1);
    Click(kMsPage, "mssidDelete");
    ASSERT_TRUE(Settle());
    // Del writes the enabled flag and nothing else: the name stays in the row, and neither the
    // state nor the device's apply is sent.
    EXPECT_EQ(AllSets(), QStringList{MsCell(2, 4) + QStringLiteral("=0")});
    EXPECT_EQ(ListRows().size(), 1) << "read back";
    EXPECT_EQ(WaitDialog(), nullptr);

    M<QCheckBox>("enableMssid")->click();
    ASSERT_FALSE(M<QCheckBox>("enableMssid")->isChecked());
    ASSERT_TRUE(sim->ClearSets(Device()));
    // Add needs Multi-SSID switched on in the page; with the box cleared it must not write the row
    // or the state.
    Click(kMsPage, "mssidAdd");
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
    // Apply in the same state writes the state alone.
    ASSERT_TRUE(SaveAndWait());
    // No row goes along, although an SSID may still stand in the fields.
    EXPECT_EQ(AllSets(), QStringList{kMsState + QStringLiteral("=0")});
}

TEST_F(Trx5720MultiSsid, EachRefusalNamesItsFieldAndSendsNothingNotEvenTheState)
{
    ASSERT_TRUE(OpenMultiSsid());
    const struct
    {
        const char *what;
        // Runs after the common valid values are filled in, so it has to spoil just the thing its
        // case is about. Later cases also supply what earlier checks want: the accounting case
        // gives a RADIUS address and secret, or it would be refused for those.
        std::function<void()> setUp;
        // Compared exactly, spelling and double blanks included, so a change of the page's wording
        // has to be made here too.
        const char *message;
    } cases[] = {
        {"no SSID", [this] { M("ssid")->clear(); }, "Please input SSID!"},
        {"leading blank", [this] { M("ssid")->setText(QStringLiteral(" x")); }, "The first character can't be blank!"},
        {"short key", [this] { Pick("security", QStringLiteral("Open System")); M("key")->setText(QStringLiteral("12345")); },
         "The Lengh of key value must be 10"},
        {"not hexadecimal", [this] { Pick("security", QStringLiteral("Open System")); M("key")->setText(QStringLiteral("12345678zz")); },
         "Please input  Hexadecimal digits!"},
        {"keys differ", [this] { Pick("security", QStringLiteral("Open System")); M("key")->setText(QStringLiteral("1234567890")); M("confirmKey")->setText(QStringLiteral("1234567891")); },
         "The Network Key and Confirm Key are not matched."},
        {"group key", [this] { Pick("security", QStringLiteral("WPA-Personal")); M("intervalA")->setText(QStringLiteral("299")); },
         "Please input a number between 300 and 9999999."},
        {"short phrase", [this] { Pick("security", QStringLiteral("WPA-Personal")); M("passPhrase")->setText(QStringLiteral("short")); },
         "The length of PassPhrase is between 8 and 63."},
        {"phrases differ", [this] { Pick("security", QStringLiteral("WPA-Personal")); M("passPhrase")->setText(QLatin1String(kMsPhrase)); M("confirmPassPhrase")->setText(QStringLiteral("other-phrase")); },
         "The PassPhrase and Confirm PassPhrase are not matched."},
        {"RADIUS address", [this] { Pick("security", QStringLiteral("WPA-Enterprise")); },
         "The Radius server's IP is illegal."},
        {"RADIUS port", [this] { Pick("security", QStringLiteral("WPA-Enterprise")); M<CNotifyIPAddressCtrl>("radiusServer")->SetAddress(QStringLiteral("10.77.1.9")); M("radiusPort")->setText(QStringLiteral("70000")); },
         "Please input a number between 1 and 65535."},
        {"RADIUS secret", [this] { Pick("security", QStringLiteral("WPA-Enterprise")); M<CNotifyIPAddressCtrl>("radiusServer")->SetAddress(QStringLiteral("10.77.1.9")); M("radiusSecret")->clear(); },
         "Radius secret can not be empty."},
        {"accounting server", [this] { Pick("security", QStringLiteral("WPA-Enterprise")); M<CNotifyIPAddressCtrl>("radiusServer")->SetAddress(QStringLiteral("10.77.1.9")); M("radiusSecret")->setText(QLatin1String(kMsSecret)); Pick("accountingMode", QStringLiteral("Enable")); },
         "Invalid Accounting Server IP"},
    };
    // Cleared once, so the empty check after the loop holds for all the refusals.
    ASSERT_TRUE(sim->ClearSets(Device()));
    for (const auto &c : cases) {
        // Without a fresh read, a security or field spoiled by one case would be refused again in
        // the next.
        ASSERT_TRUE(RereadSsids()) << c.what;
        Pick("ssidIndex", QStringLiteral("Multi-SSID 3"));
        // Valid values for the name, the group key interval and the RADIUS port, so a case is not
        // stopped by one of these unless it changes it.
        M("ssid")->setText(QStringLiteral("lab"));
        M("intervalA")->setText(QStringLiteral("3600"));
        M("radiusPort")->setText(QStringLiteral("1812"));
        c.setUp();
        boxes.texts.clear();
        // A plain click, as a refused apply has no run to wait for.
        Click(kMsPage, "mssidApply");
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)}) << c.what;
        EXPECT_TRUE(Settle()) << c.what;
    }
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
    EXPECT_EQ(WaitDialog(), nullptr);
    EXPECT_TRUE(frame->isEnabled());
}

// The first WEP set of row 3 is refused, so the second, which carries the key, must not follow.
// The next apply uses WPA and must not be affected by the set that was left over.
TEST_F(Trx5720MultiSsid, ARefusedFirstSetEndsTheWaitAndTheNextApplyDecidesItsSetsAfresh)
{
    ASSERT_TRUE(OpenMultiSsid());
    RecordStatus();
    // Column 12 is part of the first WEP set; the state is a request of its own and still goes
    // through.
    ASSERT_TRUE(sim->Refuse(Device(), {MsCell(12, 3)}));
    Pick("ssidIndex", QStringLiteral("Multi-SSID 2"));
    M("ssid")->setText(QStringLiteral("lab"));
    Pick("security", QStringLiteral("Open System"));
    M("key")->setText(QLatin1String(kMsKey));
    M("confirmKey")->setText(QLatin1String(kMsKey));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(SaveAndWait());
    EXPECT_TRUE(SetsOf(MsCell(8, 3)).isEmpty()) << "the key waits for its first set";
    // Guards the call of last() below.
    ASSERT_FALSE(statusTexts.isEmpty());
    // The error has to be the final message, not covered by a later success text.
    EXPECT_TRUE(statusTexts.last().startsWith(QStringLiteral("Multi-SSID set:"))) << statusTexts.last().toStdString();
    ASSERT_TRUE(sim->ClearRefusals(Device()));
    // The SSID and index are kept while the security changes, so the page has to work out its sets
    // from the new choice.
    Pick("security", QStringLiteral("WPA-Personal"));
    M("intervalA")->setText(QStringLiteral("3600"));
    M("passPhrase")->setText(QLatin1String(kMsPhrase));
    M("confirmPassPhrase")->setText(QLatin1String(kMsPhrase));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(SaveAndWait());
    EXPECT_EQ(SetRequests().size(), 2) << "the state, then the row in one set";
    // The messages were not cleared between the two applies, so this covers the refusal's text as
    // well as the successful run.
    for (const QString &text : std::as_const(statusTexts))
        EXPECT_FALSE(text.contains(QLatin1String(kMsPhrase)) || text.contains(QLatin1String(kMsKey)));
}

// WEP counts its 24-bit initialisation vector in the size: 32 hexadecimal digits are 128 bits of
// key and make "152 Bits". That size is offered just while such a key is loaded.
TEST_F(Trx5720MultiSsid, ALoadedKeyOfTheThirdSizeKeepsItsSizeAndLimit)
{
    const QString key32 = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    // Kind 1 with encryption on is Open System, the security that uses the key.
    ASSERT_TRUE(SetCell(5, 2, u'i', QStringLiteral("1")));
    ASSERT_TRUE(SetCell(6, 2, u'i', QStringLiteral("1")));
    ASSERT_TRUE(SetCell(8, 2, u's', key32));
    ASSERT_TRUE(SetCell(3, 2, u's', QStringLiteral("guest")));
    ASSERT_TRUE(OpenMultiSsid());
    Pick("ssidIndex", QStringLiteral("Multi-SSID 1"));
    EXPECT_EQ(M<QComboBox>("keySize")->currentText(), QStringLiteral("152 Bits"));
    EXPECT_EQ(M("key")->maxLength(), 32);
    ASSERT_TRUE(sim->ClearSets(Device()));
    boxes.texts.clear();
    // Nothing is typed again: the loaded key must pass the length and confirmation checks as it
    // was read.
    ASSERT_TRUE(SaveAndWait());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    // Exactly one set, in capitals as loaded: neither cut to an offered size nor sent with the
    // first of the two WEP sets.
    EXPECT_EQ(SetsOf(MsCell(8, 2)), QStringList{MsCell(8, 2) + u'=' + key32});
    // Another SSID's key of an offered size: the third size is gone again.
    Pick("ssidIndex", QStringLiteral("Multi-SSID 2"));
    // Back to the two sizes the user may choose.
    EXPECT_EQ(M<QComboBox>("keySize")->count(), 2);
    // A 13-character ASCII key typed as HEX asks for 26 digits.
    Pick("security", QStringLiteral("Open System"));
    Pick("keyType", QStringLiteral("ASCII"));
    Pick("keySize", QStringLiteral("128 Bits"));
    M("ssid")->setText(QStringLiteral("lab"));
    // Thirteen characters are 13 octets, the same 104 bits as 26 hexadecimal digits.
    M("key")->setText(QStringLiteral("abcdefghijklm"));
    M("confirmKey")->setText(QStringLiteral("abcdefghijklm"));
    Pick("keyType", QStringLiteral("HEX"));
    boxes.texts.clear();
    ASSERT_TRUE(sim->ClearSets(Device()));
    Click(kMsPage, "mssidApply");
    // The text also has letters that are not hexadecimal digits, so this message shows that the
    // length is checked first.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The Lengh of key value must be 26")});
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
}

} // namespace
} // namespace trxtest
