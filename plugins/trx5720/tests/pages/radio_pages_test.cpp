// The TRX-5720 window's Performance page against a simulated device in the
// test's device network: the number checks as a table of bounds (a refusal
// sends nothing), the wireless-mode entry of the band in the set, the ACK
// time-out's floor at 2.4 GHz, IGMP snooping in Wireless Client mode, the
// 802.11n rate list, and a picture (build/test-output/trx5720_performance.png).

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace trxtest {
namespace {

const QString kRpWifiMode = Trx(QStringLiteral("2.1.3.3.1.1.1.9.1"));
const QString kRpDataRate = Trx(QStringLiteral("2.1.3.3.1.1.1.8.1"));
const QString kRpWmm = Trx(QStringLiteral("2.1.3.3.1.1.1.17.1"));
const QString kRpIgmp = Trx(QStringLiteral("2.1.3.3.1.1.1.23.1"));
const QString kRpAck = Trx(QStringLiteral("2.1.3.3.1.1.1.21.1"));
const QString kRpBand = Trx(QStringLiteral("2.1.3.3.1.1.1.24.1"));
const QString kRpApMode = Trx(QStringLiteral("2.1.3.3.1.1.1.18.1"));
const QString kRpFragment = Trx(QStringLiteral("2.1.3.3.1.1.1.12.1"));
const QString kRpDeviceApply = Trx(QStringLiteral("4.2.3.0"));
const QString kRpPerformance = QStringLiteral("Performance");
constexpr char kRpAdvanced[] = "Advanced";
constexpr int kRpAdvancedFolder = 2;

class Trx5720RadioPages : public Trx5720Pages
{
protected:
    void SetUp() override
    {
        Trx5720Pages::SetUp();
        // The device's WMM switch as the page reads it (0 or 1).
        ASSERT_TRUE(sim->SetValue(Device(), kRpWmm, u'i', QStringLiteral("1")));
    }
    bool OpenPerformance() { return Open() && Choose(kRpAdvancedFolder, kRpPerformance) && Settle(); }
    bool Reread() { return Page(kRpPerformance)->Refresh() && Settle(); }
    template <class T = QLineEdit> T *P(const char *name) const { return Field<T>(kRpPerformance, name); }
    bool ApplyAndWaitForTheEnd()
    {
        Click(kRpPerformance, "perfApply");
        return WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000);
    }
    QStringList AllSets()
    {
        QStringList all;
        for (const QStringList &request : SetRequests())
            all << request;
        return all;
    }
    QStringList SetsOf(const QString &oid)
    {
        return AllSets().filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(oid) + u'='));
    }
    QString Label(QWidget *field) const
    {
        auto *form = qobject_cast<QFormLayout *>(field->parentWidget()->layout());
        auto *label = form ? qobject_cast<QLabel *>(form->labelForField(field)) : nullptr;
        return label ? label->text() : QString();
    }
};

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
        ASSERT_TRUE(Reread()) << c.field << ' ' << c.text;
        P(c.field)->setText(QLatin1String(c.text));
        const PageCheck check = page->CheckAll();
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
    P("dtim")->setText(QStringLiteral("16"));
    Click(kRpPerformance, "perfApply");
    EXPECT_EQ(boxes.texts, QStringList{QLatin1String(dtim)});
    EXPECT_TRUE(Settle());
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
    EXPECT_EQ(WaitDialog(), nullptr);
}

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
        ASSERT_TRUE(Choose(kRpAdvancedFolder, kRpPerformance) && Settle()) << c.band;
        const char *other = QLatin1String(c.shownMode) == QLatin1String("wifiModeA") ? "wifiModeG" : "wifiModeA";
        EXPECT_TRUE(P<QComboBox>(c.shownMode)->isVisibleTo(Page(kRpPerformance))) << c.band;
        EXPECT_FALSE(P<QComboBox>(other)->isVisibleTo(Page(kRpPerformance))) << c.band;
        EXPECT_EQ(Label(P("ackTimeout")), QLatin1String(c.ackLabel));
        auto *mode = P<QComboBox>(c.shownMode);
        mode->setCurrentIndex(mode->findText(QLatin1String(c.pick)));
        ASSERT_TRUE(sim->ClearSets(Device()));
        ASSERT_TRUE(ApplyAndWaitForTheEnd()) << c.band;
        // The one mode object once, with the band's value; the device's
        // apply last; the hidden fragment length never.
        EXPECT_EQ(SetsOf(kRpWifiMode), QStringList{kRpWifiMode + u'=' + QLatin1String(c.sent)}) << c.band;
        EXPECT_TRUE(SetsOf(kRpFragment).isEmpty());
        ASSERT_FALSE(AllSets().isEmpty());
        EXPECT_EQ(AllSets().last(), kRpDeviceApply + QStringLiteral("=1"));
        EXPECT_EQ(mode->currentText(), QLatin1String(c.pick)) << "read back";
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(Trx5720RadioPages, TheAckTimeOutIsRaisedToItsFloorAt24GHzOnly)
{
    ASSERT_TRUE(sim->SetValue(Device(), kRpAck, u'i', QStringLiteral("30")));
    ASSERT_TRUE(OpenPerformance());
    EXPECT_EQ(P("ackTimeout")->text(), QStringLiteral("48"));
    // The check still takes the 5 GHz floor: a typed 30 is sent as it is.
    P("ackTimeout")->setText(QStringLiteral("30"));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_EQ(SetsOf(kRpAck), QStringList{kRpAck + QStringLiteral("=30")});
    ASSERT_TRUE(sim->SetValue(Device(), kRpBand, u'i', QStringLiteral("1")));
    ASSERT_TRUE(Reread());
    EXPECT_EQ(P("ackTimeout")->text(), QStringLiteral("30"));
}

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
        ASSERT_TRUE(sim->SetValue(Device(), kRpIgmp, u'i', QStringLiteral("1")));
        // The wireless page reads the AP mode, the performance page follows it.
        ASSERT_TRUE(Choose(kBasicFolder, QStringLiteral("Wireless")) && Settle()) << c.apMode;
        ASSERT_TRUE(Choose(kRpAdvancedFolder, kRpPerformance) && Settle()) << c.apMode;
        auto *igmp = P<QComboBox>("igmp");
        EXPECT_EQ(igmp->isEnabled(), c.enabled) << c.apMode;
        EXPECT_EQ(igmp->currentText(), c.enabled ? QStringLiteral("Enable") : QStringLiteral("Disable")) << c.apMode;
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
    ASSERT_TRUE(mode->currentText().contains(QLatin1String("11n")));
    EXPECT_FALSE(rate->isEnabled());
    ASSERT_EQ(rate->count(), 1);
    EXPECT_EQ(rate->currentText(), QStringLiteral("Best(Up to 300)"));
    Grab(Page(kRpPerformance), QStringLiteral("trx5720_performance.png"));

    mode->setCurrentIndex(mode->findText(QStringLiteral("Mixed 802.11g and 802.11b")));
    emit qobject_cast<CNotifyComboBox *>(mode)->SelectionChanged(mode->currentIndex());
    EXPECT_TRUE(rate->isEnabled());
    EXPECT_GT(rate->count(), 10);
    rate->setCurrentIndex(rate->findText(QStringLiteral("54"), Qt::MatchStartsWith));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_EQ(SetsOf(kRpDataRate), QStringList{kRpDataRate + QStringLiteral("=54")});
    // Back to an 802.11n mode: the best rate goes as "Auto".
    mode->setCurrentIndex(mode->findText(QStringLiteral("802.11n Only")));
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
        EXPECT_EQ(P("userLimit")->isEnabled(), index == 1);
        EXPECT_EQ(P<QComboBox>("utilization")->isEnabled(), index == 1);
    }
    EXPECT_EQ(P<QComboBox>("utilization")->currentText(), QStringLiteral("50 %"));
}

} // namespace
} // namespace trxtest
