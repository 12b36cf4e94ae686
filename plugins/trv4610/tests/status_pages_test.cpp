// The TRV-4610's status pages (Client Information, WDS Information,
// Indication) made on their own, over a simulated dual-band device in a
// device network: the refresh order the device is given (the simulator's set
// record), the table read after it, and what the pages show of it.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "plugins/trv4610/pages/status_pages.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each fixture test gets its own simulated device and one window with four pages as tabs, where
// message boxes are answered with Ok. A test may change device values first; it then runs
// Refresh(), which waits until the page is idle, and compares the page's widgets and the recorded
// set orders with what it expects. Refresh() empties that record beforehand, so SetLines() covers
// the latest refresh only. The StationListText and IndicationText tests call the pages' static
// converters directly and need neither device nor window.
constexpr char kDevice[] = "10.77.1.1";

QString Trv(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

// Device values of the radio table's AP mode: 1 AP, 2 WDS with AP, 3 WDS.
QString ApModeOid(int radio)
{
    // The radio number, counted from 1, is the last part of the OID: radio 2 gives
    // 1.3.6.1.4.1.38517.10.37.25.2.1.3.3.1.1.1.29.2. The pages' own calls, such as Count() and
    // RssiGroup(), count radios from 0.
    return Trv(QStringLiteral("2.1.3.3.1.1.1.29.%1").arg(radio));
}

class StatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        trvtest::PreparePageModule();
        QString error;
        sim = trvtest::StartModuleDevice(kDevice, &error);
        ASSERT_TRUE(sim) << error.toStdString();
        // Every modal request is answered at once with Ok, so a message box cannot hold up a test
        // that has nobody to click it. The former responder is kept for TearDown().
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            boxes << request.text;
            return int(QMessageBox::Ok);
        });
        tabs = new QTabWidget;
        host.setCentralWidget(tabs);
        host.resize(760, 820);
        wireless = new CWirelessPage;
        clients = new CClientInfoPage;
        wds = new CWdsInfoPage;
        indication = new CIndicationPage;
        indication->SetWirelessPage(wireless);
        // The casts give the list one element type; without them the loop could not deduce it from
        // four different page classes.
        for (CPluginPage *page : {static_cast<CPluginPage *>(clients), static_cast<CPluginPage *>(wds),
                                  static_cast<CPluginPage *>(indication), static_cast<CPluginPage *>(wireless)}) {
            // The pages report into the window's own status bar, which the refused-order test
            // reads.
            page->SetStatusBar(host.statusBar());
            tabs->addTab(page, page->Title());
        }
        // The window has to be shown because isVisible() is true only when all parents are visible
        // too, and the Indication tests rely on it.
        host.show();
    }

    void TearDown() override
    {
        ModalSeam::SetResponder(m_previous);
        // Taking the central widget out makes Qt delete the tab widget, and the pages in it, later
        // from the event loop. Draining the events therefore has to come before the simulator is
        // reset, so that the pages go while their device still exists.
        host.setCentralWidget(nullptr);
        awtest::DrainEvents();   // the pages go
        sim.reset();
    }

    // Returns false when the page does not start a refresh or is still busy after 10 seconds. True
    // means only that the refresh has ended, not that the device accepted it: the refused-order
    // test gets true as well.
    bool Refresh(CPluginPage *page)
    {
        // The page becomes the current tab first, since widgets on a hidden tab do not count as
        // visible.
        tabs->setCurrentWidget(page);
        // Emptied after the tab change and just before the refresh, so orders from earlier
        // refreshes cannot mix with the new ones.
        sim->ClearSets(QLatin1String(kDevice));
        if (!page->Refresh())
            return false;
        return awtest::PumpUntil([page] { return !page->IsBusy(); }, 10000);
    }
    // Gives the recorded orders as "oid=value" in the order the simulator lists them, so comparing
    // the whole list also checks their sequence and that nothing else was set.
    QStringList SetLines()
    {
        QStringList lines;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kDevice)))
            lines << QStringLiteral("%1=%2").arg(set.oid, set.value);
        return lines;
    }
    // Reads the texts of the list on show, column by column, so a test compares what the user sees
    // and not the page's inner data.
    static QList<QStringList> Rows(const CStationListPage *page)
    {
        QList<QStringList> rows;
        const QTreeWidget *list = page->VisibleList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList texts;
            for (int c = 0; c < list->columnCount(); ++c)
                texts << list->topLevelItem(i)->text(c);
            rows << texts;
        }
        return rows;
    }
    // Saves a picture of the whole window with the given page in front. The folder is made if
    // needed, and a failed save fails the test without stopping it.
    void Grab(QWidget *page, const QString &name)
    {
        tabs->setCurrentWidget(page);
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        EXPECT_TRUE(host.grab().save(QDir(folder).filePath(name)));
    }
    // Changes the modes on the device only; the pages learn of them at the next refresh. A failed
    // ASSERT leaves just this helper, and the calling test runs on although it is marked as
    // failed.
    void SetApModes(int first, int second)
    {
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), ApModeOid(1), QLatin1Char('i'), QString::number(first)));
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), ApModeOid(2), QLatin1Char('i'), QString::number(second)));
    }
    // The neighbour rows a radio's group shows, as "k MAC value".
    QStringList Neighbours(int radio) const
    {
        QStringList shown;
        for (int k = 0; k < CIndicationPage::kNeighbours; ++k)
            if (indication->NeighbourShown(radio, k))
                shown << QStringLiteral("%1 %2 %3 %4")
                             .arg(k + 1)
                             .arg(indication->NeighbourMac(radio, k)->text(),
                                  indication->NeighbourValue(radio, k)->text())
                             .arg(indication->NeighbourBar(radio, k)->value());
        return shown;
    }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    QMainWindow host;
    // The window owns the tab widget, which owns the pages; these pointers are valid from SetUp()
    // until TearDown() drains the events.
    QTabWidget *tabs = nullptr;
    CWirelessPage *wireless = nullptr;
    CClientInfoPage *clients = nullptr;
    CWdsInfoPage *wds = nullptr;
    CIndicationPage *indication = nullptr;
    QStringList boxes;

private:
    ModalSeam::Responder m_previous;
};

TEST(StationListText, ActiveTimeInSeconds)
{
    // Fractions are dropped, so 45.99 gives 45. Days add 86400 each, with or without a comma: "2
    // days, 0:00:10.00" is 172800 + 10. A lone number counts as hours (5 * 3600 = 18000), hours
    // may exceed 23, a fourth part is ignored, and unreadable text gives 0.
    const struct
    {
        const char *text;
        qint64 seconds;
    } cases[] = {
        {"1:02:03.00", 3723},
        {"0:00:45.99", 45},
        {"1 day 0:00:01.00", 86401},
        {"2 days, 0:00:10.00", 172810},
        {"26:00:00.00", 93600},
        {"5", 18000},
        {"1:2:3:4", 3723},
        {"", 0},
        {"x:y:z", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CStationListPage::ActiveSeconds(QLatin1String(c.text)), c.seconds) << c.text;
}

TEST(IndicationText, FahrenheitOfTheDevicesCelsius)
{
    // The product is cut toward zero before 32 is added: 41 * 9 / 5 = 73.8 becomes 73, giving 105,
    // and -7 gives -12.6, then -12, giving 20. Text that is no number falls back to 50 degrees,
    // and hexadecimal is read and shown in decimal.
    const struct
    {
        const char *celsius;
        int fahrenheit;
        const char *shown;
    } cases[] = {
        {"41", 105, "41"},  {"0", 32, "0"},         {"-40", -40, "-40"}, {"-7", 20, "-7"},
        {"37", 98, "37"},   {"(NULL)", 122, "50"},  {"warm", 122, "50"}, {"", 122, "50"},
        {"-", 122, "50"},   {"0x10", 60, "16"},
    };
    for (const auto &c : cases) {
        QString shown;
        EXPECT_EQ(CIndicationPage::Fahrenheit(QLatin1String(c.celsius), &shown), c.fahrenheit) << c.celsius;
        EXPECT_EQ(shown, QLatin1String(c.shown)) << c.celsius;
    }
}

// The device's temperature object holds any 32-bit integer: each gets its
// exact Fahrenheit value; a text beyond 32 bits is shown as given, with no
// Fahrenheit value.
TEST(IndicationText, FahrenheitIsExactOverTheWhole32BitRangeAndNothingBeyond)
{
    const struct
    {
        const char *celsius;
        // Empty where no Fahrenheit value may be given. 0xFFFFFFFF belongs here: it is taken as
        // 4294967295, beyond the signed range, and not wrapped round to -1.
        std::optional<qint64> fahrenheit;
        const char *shown;
    } cases[] = {
        {"2147483647", 3865470596LL, "2147483647"},
        {"-2147483648", -3865470534LL, "-2147483648"},
        {"300000000", 540000032LL, "300000000"},
        {"-300000000", -539999968LL, "-300000000"},
        {"-1", 31, "-1"},
        {"-41", -41, "-41"},
        {"0x7FFFFFFF", 3865470596LL, "2147483647"},
        {"2147483648", std::nullopt, "2147483648"},
        {"-2147483649", std::nullopt, "-2147483649"},
        {"0xFFFFFFFF", std::nullopt, "0xFFFFFFFF"},
        {"99999999999999999999999", std::nullopt, "99999999999999999999999"},
    };
    for (const auto &c : cases) {
        QString shown;
        EXPECT_EQ(CIndicationPage::Fahrenheit(QLatin1String(c.celsius), &shown), c.fahrenheit) << c.celsius;
        EXPECT_EQ(shown, QLatin1String(c.shown)) << c.celsius;
    }
}

// The refresh order goes to each radio's own object (no ".0" after it),
// the table is read after it, and the rows show signal and active time.
TEST_F(StatusTest, ClientsAreListedAfterTheRefreshOrderWithSignalAndActiveSeconds)
{
    ASSERT_TRUE(Refresh(clients));
    EXPECT_EQ(SetLines(), (QStringList{Trv(QStringLiteral("2.1.3.3.4.1.1.2.1=1")),
                                       Trv(QStringLiteral("2.1.3.3.4.1.1.2.2=1"))}));
    // The last column is the active time already converted to seconds, and the one before it is
    // the radio: one station on radio 1 and two on radio 2, which the counts below must match.
    EXPECT_EQ(Rows(clients),
              (QList<QStringList>{{"00115A000001", "A", "Open System", "-45 %", "Off", "1", "3723"},
                                  {"00115A000002", "G", "WPA2-Personal", "-60 %", "On", "1", "45"},
                                  {"00115A000003", "B", "Shared Key", "-72 %", "Off", "2", "172810"}}));
    EXPECT_EQ(clients->Count(0), 1);
    EXPECT_EQ(clients->Count(1), 2);
    Grab(clients, QStringLiteral("trv4610_client_information.png"));
}

TEST_F(StatusTest, AStationWithAnAllZeroMacIsNeitherListedNorCounted)
{
    // The OID ends in radio 2, station 1, which is 00115A000002. Its row must vanish and the
    // second radio's count drop from 2 to 1, while the station after it stays listed.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("2.1.3.3.4.2.1.3.2.1")), QLatin1Char('x'),
                              QStringLiteral("000000000000")));
    ASSERT_TRUE(Refresh(clients));
    const QList<QStringList> rows = Rows(clients);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0], QStringLiteral("00115A000001"));
    EXPECT_EQ(rows[1][0], QStringLiteral("00115A000003"));
    EXPECT_EQ(clients->Count(0), 1);
    EXPECT_EQ(clients->Count(1), 1);
}

// A refused refresh order: the table is not read, the list keeps what it had.
TEST_F(StatusTest, ARefusedRefreshOrderLeavesTheListAsItWas)
{
    ASSERT_TRUE(Refresh(clients));
    ASSERT_EQ(Rows(clients).size(), 3);
    // Only the second radio's order object is taken away, so one refused order is enough to stop
    // the table from being read.
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv(QStringLiteral("2.1.3.3.4.1.1.2.2"))}));
    // The first station's MAC is changed on the device as a marker: if the table were read again,
    // row 0 would end in FF.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("2.1.3.3.4.2.1.3.1.1")), QLatin1Char('x'),
                              QStringLiteral("00115A0000FF")));
    ASSERT_TRUE(Refresh(clients));
    const QList<QStringList> rows = Rows(clients);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0], QStringLiteral("00115A000001")) << "the table was read after a refused order";
    EXPECT_FALSE(host.statusBar()->currentMessage().isEmpty());
}

TEST_F(StatusTest, WdsPeersLeaveOutFreeAndUnconnectedLinks)
{
    ASSERT_TRUE(Refresh(wds));
    EXPECT_EQ(SetLines(), (QStringList{Trv(QStringLiteral("5.5.1.1.1.1=1")), Trv(QStringLiteral("5.5.1.1.1.2=1"))}));
    // The first radio's link 4 (00115A00A004) and the second radio's link 1, whose MAC is all
    // zeros, are absent here, although the Indication page shows both.
    EXPECT_EQ(Rows(wds), (QList<QStringList>{{"Norvale-A", "00115A00A001", "A", "Open System", "80 %", "36"},
                                             {"Norvale-A", "00115A00A003", "A", "WPA-Personal", "35 %", "40"},
                                             {"Norvale-G", "00115A00B002", "G", "WPA2-Personal", "66 %", "6"}}));
    EXPECT_EQ(wds->Count(0), 2);
    EXPECT_EQ(wds->Count(1), 1);
    Grab(wds, QStringLiteral("trv4610_wds_information.png"));
}

// The temperature in both scales, and a group of neighbour bars for each
// radio in a WDS mode: the second under the first, or in its place.
TEST_F(StatusTest, IndicationShowsTheTemperatureAndTheWdsRadiosNeighbours)
{
    SetApModes(2, 3);
    ASSERT_TRUE(Refresh(indication));
    EXPECT_EQ(indication->findChild<QLabel *>(QStringLiteral("celsius"))->text(), QStringLiteral("41"));
    EXPECT_EQ(indication->findChild<QLabel *>(QStringLiteral("fahrenheit"))->text(), QStringLiteral("105"));
    // Checked with contains() and not as a whole list, so other orders in the same refresh do not
    // matter.
    EXPECT_TRUE(SetLines().contains(Trv(QStringLiteral("5.5.1.1.1.1=1"))));
    EXPECT_TRUE(SetLines().contains(Trv(QStringLiteral("5.5.1.1.1.2=1"))));
    // Every row of the radio with a number 1 to 8, connected or not.
    EXPECT_EQ(Neighbours(0), (QStringList{"1 00115A00A001 80 80", "3 00115A00A003 35 35", "4 00115A00A004 20 20"}));
    // A number from 1 to 8 is enough to show a row, so the link with the all-zero MAC appears with
    // an empty bar.
    EXPECT_EQ(Neighbours(1), (QStringList{"1 000000000000 0 0", "2 00115A00B002 66 66"}));
    QGroupBox *first = indication->RssiGroup(0);
    QGroupBox *second = indication->RssiGroup(1);
    ASSERT_TRUE(first->isVisible());
    ASSERT_TRUE(second->isVisible());
    EXPECT_GT(second->geometry().top(), first->geometry().bottom());
    // Noted while the first group is still on show, as the place the second group has to move up
    // to.
    const int firstTop = first->geometry().top();
    Grab(indication, QStringLiteral("trv4610_indication.png"));

    // Only the second radio a bridge: its group takes the first one's place.
    SetApModes(1, 2);
    ASSERT_TRUE(Refresh(indication));
    // Hiding a group moves the others only once the layout has run in the event loop, so the test
    // waits up to 5 seconds. The checks below judge the outcome.
    awtest::PumpUntil([&] { return !first->isVisible() && second->geometry().top() == firstTop; }, 5000);
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(second->isVisible());
    EXPECT_EQ(second->geometry().top(), firstTop);
    EXPECT_TRUE(Neighbours(0).isEmpty());

    // Neither: no group at all.
    SetApModes(1, 1);
    ASSERT_TRUE(Refresh(indication));
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
}

TEST_F(StatusTest, ATemperatureThatIsNoNumberShowsTheDefault)
{
    // -5 gives -9 + 32 = 23. It differs from the default, so the later change to 50 shows that a
    // missing object replaces the old reading instead of leaving it on the page.
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("5.6.1.0")), QLatin1Char('i'),
                              QStringLiteral("-5")));
    ASSERT_TRUE(Refresh(indication));
    EXPECT_EQ(indication->findChild<QLabel *>(QStringLiteral("celsius"))->text(), QStringLiteral("-5"));
    EXPECT_EQ(indication->findChild<QLabel *>(QStringLiteral("fahrenheit"))->text(), QStringLiteral("23"));
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), {Trv(QStringLiteral("5.6.1.0"))}));
    ASSERT_TRUE(Refresh(indication));
    EXPECT_EQ(indication->findChild<QLabel *>(QStringLiteral("celsius"))->text(), QStringLiteral("50"));
    EXPECT_EQ(indication->findChild<QLabel *>(QStringLiteral("fahrenheit"))->text(), QStringLiteral("122"));
}

// A reading far outside any real temperature still shows its own value.
TEST_F(StatusTest, AnExtremeTemperatureShowsItsExactFahrenheitValue)
{
    // 300000000 * 9 is already too large for 32 bits, so these values fail if the product is not
    // worked out in a wider type. All three go through one page in turn, and each refresh must
    // replace the previous reading.
    const struct
    {
        const char *celsius;
        const char *fahrenheit;
    } cases[] = {{"300000000", "540000032"}, {"-2147483648", "-3865470534"}, {"2147483647", "3865470596"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("5.6.1.0")), QLatin1Char('i'),
                                  QLatin1String(c.celsius)));
        ASSERT_TRUE(Refresh(indication));
        EXPECT_EQ(indication->findChild<QLabel *>(QStringLiteral("celsius"))->text(), QLatin1String(c.celsius));
        EXPECT_EQ(indication->findChild<QLabel *>(QStringLiteral("fahrenheit"))->text(), QLatin1String(c.fahrenheit));
    }
    // The picture shows the last case, 2147483647, whose Fahrenheit text has ten digits.
    Grab(indication, QStringLiteral("trv4610_indication_extreme.png"));
}

} // namespace
