// The Information and LAN pages of the TRX-5720 window and the apply step
// every settings write of this model ends in, against a simulated device:
// what the pages read, the LAN writes in the device's set record with the
// device's apply last, the LAN checks, refusing and silent devices, the
// joined values and pictures (build/test-output/trx5720_page_*.png).

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include "common/controls/page_binder.h"
#include "common/controls/window_look.h"
#include "common/message_table.h"

#include <QMap>
#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>

namespace trxtest {
namespace {

const QString kLanMode = Trx(QStringLiteral("2.1.1.1.1.1.1"));
const QString kLanIp = Trx(QStringLiteral("2.1.1.1.1.2.1"));
const QString kLanMask = Trx(QStringLiteral("2.1.1.1.1.3.1"));
const QString kLanGateway = Trx(QStringLiteral("2.1.1.1.1.4.1"));
const QString kDeviceApply = Trx(QStringLiteral("4.2.3.0"));
const QString kMssidState = Trx(QStringLiteral("3.3.1.1.1.1"));

class Trx5720LanPage : public Trx5720Pages
{
protected:
    bool OpenLan()
    {
        return Open() && Choose(kBasicFolder, QStringLiteral("LAN")) && Settle();
    }
    CNotifyIPAddressCtrl *Address(const char *name) const { return Field<CNotifyIPAddressCtrl>("LAN", name); }
    CNotifyComboBox *Mode() const { return Field<CNotifyComboBox>("LAN", "addressSource"); }
    // Clicks Apply and waits for the wait dialog to come and go.
    bool ApplyAndWaitForTheEnd()
    {
        Click(QStringLiteral("LAN"), "lanApply");
        const bool opened = WaitDialog() != nullptr && !frame->isEnabled();
        return opened && WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); },
                                 20000);
    }
};

TEST_F(Trx5720LanPage, TheReadShowsTheDeviceAndRecordsItsMask)
{
    ASSERT_TRUE(sim->Configure(Device(), {QStringLiteral("mask=255.255.248.0"), QStringLiteral("gateway=10.77.0.9")}));
    ASSERT_TRUE(Open() && Choose(kBasicFolder, QStringLiteral("LAN")));
    EXPECT_EQ(Status(), QStringLiteral("Reading LAN settings..."));
    ASSERT_TRUE(Settle());
    EXPECT_NE(Status(), QStringLiteral("Reading LAN settings..."));
    EXPECT_EQ(Mode()->currentText(), QStringLiteral("Static (Manual)"));
    EXPECT_EQ(Address("ipAddress")->Address(), Device());
    EXPECT_EQ(Address("subnetMask")->Address(), QStringLiteral("255.255.248.0"));
    EXPECT_EQ(Address("gateway")->Address(), QStringLiteral("10.77.0.9"));
    EXPECT_TRUE(Address("gateway")->isVisible());
    // The joined value the DHCP pages read.
    EXPECT_EQ(Joined<QString>("LanAddress"), Device());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    Grab(frame, QStringLiteral("trx5720_page_lan.png"));
}

TEST_F(Trx5720LanPage, AStaticApplyWritesTheFourObjectsThenTheDevicesApply)
{
    // The program's name, which title bars show after a window's title.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Airwarden"));
    ASSERT_TRUE(OpenLan());
    ASSERT_TRUE(sim->ClearSets(Device()));
    Address("subnetMask")->SetAddress(QStringLiteral("255.255.0.0"));
    Address("gateway")->SetAddress(QStringLiteral("10.77.0.254"));
    Click(QStringLiteral("LAN"), "lanApply");
    QDialog *wait = WaitDialog();
    ASSERT_NE(wait, nullptr);
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("Apply Settings, Please wait..."));
    EXPECT_EQ(wait->windowTitle(), QStringLiteral("Please wait..."));
    EXPECT_EQ(wait->findChild<QLabel *>(QStringLiteral("waitText"))->text(),
              QStringLiteral("Apply Settings, please wait..."));
    EXPECT_NE(wait->findChild<QLabel *>(QStringLiteral("waitAnimation")), nullptr) << "the shipped animation plays";
    // Wide enough for its whole title beside the title bar's buttons.
    EXPECT_GE(wait->width(), TitleFit::TitleBarWidth(wait));
    Grab(wait, QStringLiteral("trx5720_page_wait.png"));
    ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    EXPECT_EQ(SetRequests(),
              (QList<QStringList>{{kLanMode + QStringLiteral("=1"), kLanIp + u'=' + Device(),
                                   kLanMask + QStringLiteral("=255.255.0.0"),
                                   kLanGateway + QStringLiteral("=10.77.0.254")},
                                  {kDeviceApply + QStringLiteral("=1")}}));
    EXPECT_EQ(DeviceValue(Device(), kLanGateway), QStringLiteral("10.77.0.254"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(Trx5720LanPage, ADhcpApplySendsTheModeAloneWhateverTheHiddenFieldsHold)
{
    ASSERT_TRUE(OpenLan());
    ASSERT_TRUE(sim->ClearSets(Device()));
    Mode()->setCurrentIndex(1);
    EXPECT_FALSE(Address("ipAddress")->isVisible());
    EXPECT_FALSE(Address("gateway")->isVisible());
    Address("ipAddress")->SetAddress(QStringLiteral("127.0.0.1"));
    Address("gateway")->ClearAddress();
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_EQ(SetRequests(),
              (QList<QStringList>{{kLanMode + QStringLiteral("=2")}, {kDeviceApply + QStringLiteral("=1")}}));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(Trx5720LanPage, ARefusedSetEndsTheWaitWithoutTheDevicesApply)
{
    ASSERT_TRUE(OpenLan());
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(sim->Refuse(Device(), {kLanMode}));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_TRUE(SetRequests().isEmpty()) << "neither the LAN objects nor the device's apply";
    EXPECT_FALSE(Status().isEmpty());
    EXPECT_NE(Status(), QStringLiteral("Apply Settings, Please wait..."));
}

// The device's apply cannot even start (the module was re-aimed at port 0
// while the LAN write was out): the wait still ends and the window takes
// input again, with the reason on the pane.
TEST_F(Trx5720LanPage, ADeviceApplyThatCannotStartStillEndsTheWait)
{
    ASSERT_TRUE(OpenLan());
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(sim->SetReplyDelay(Device(), 1000));
    Click(QStringLiteral("LAN"), "lanApply");
    ASSERT_NE(WaitDialog(), nullptr);
    ASSERT_TRUE(WaitFor([this] { return sim->Sets(Device()).size() >= 4; }, 10000));
    Api().setSnmpParameter(plughost::NetworkAddress(Device()), "public", "private", 0, 100);
    ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    EXPECT_EQ(SetRequests().size(), 1) << "the LAN objects only";
    EXPECT_FALSE(Status().isEmpty());
    EXPECT_NE(Status(), QStringLiteral("Apply Settings, Please wait..."));
    SetSnmp(Device());
}

// The LAN write itself cannot start (the module aimed at port 0): the wait
// that opened before it ends, nothing is sent, the reason is on the pane.
TEST_F(Trx5720LanPage, ALanWriteThatCannotStartEndsTheWait)
{
    ASSERT_TRUE(OpenLan());
    ASSERT_TRUE(sim->ClearSets(Device()));
    Api().setSnmpParameter(plughost::NetworkAddress(Device()), "public", "private", 0, 100);
    Click(QStringLiteral("LAN"), "lanApply");
    ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    EXPECT_TRUE(SetRequests().isEmpty());
    EXPECT_FALSE(Status().isEmpty());
    EXPECT_NE(Status(), QStringLiteral("Apply Settings, Please wait..."));
    SetSnmp(Device());
}

// A refused check: its message, the field emptied and focused, nothing sent.
struct LanCheckCase
{
    const char *ip;
    const char *mask;
    const char *gateway;
    const char *field;
    const char *message;
};
const LanCheckCase kLanChecks[] = {
    {"127.0.0.5", "255.255.255.0", "10.77.0.1", "ipAddress", "Please input valid IP Address."},
    {"0.77.1.1", "255.255.255.0", "10.77.0.1", "ipAddress", "Please input valid IP Address."},
    {"224.1.1.1", "255.255.255.0", "10.77.0.1", "ipAddress", "Please input valid IP Address."},
    {"10.77.1.0", "255.255.255.0", "10.77.0.1", "ipAddress", "Please input valid IP Address."},
    {"10.77.1.255", "255.255.255.0", "10.77.0.1", "ipAddress", "Please input valid IP Address."},
    {"10.77.1.1", "255.0.255.0", "10.77.0.1", "subnetMask", "Please input valid Subnet Mask."},
    {"10.77.1.1", "128.0.0.0", "10.77.0.1", "subnetMask", "Please input valid Subnet Mask."},
    {"10.77.1.1", "255.255.255.255", "10.77.0.1", "subnetMask", "Please input valid Subnet Mask."},
    {"10.77.1.1", "255.255.255.0", "", "gateway", "Please input valid Gateway."},
    {"10.77.1.1", "255.255.255.0", "10.77.0.255", "gateway", "Please input valid Gateway."},
};

TEST_F(Trx5720LanPage, EachCheckRefusesWithItsMessageAndSendsNothing)
{
    ASSERT_TRUE(OpenLan());
    ASSERT_TRUE(sim->ClearSets(Device()));
    for (const LanCheckCase &c : kLanChecks) {
        boxes.texts.clear();
        Mode()->setCurrentIndex(0);
        Address("ipAddress")->SetAddress(QLatin1String(c.ip));
        Address("subnetMask")->SetAddress(QLatin1String(c.mask));
        Address("gateway")->SetAddress(QLatin1String(c.gateway));
        Click(QStringLiteral("LAN"), "lanApply");
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)}) << c.ip << ' ' << c.mask << ' ' << c.gateway;
        CNotifyIPAddressCtrl *field = Address(c.field);
        EXPECT_EQ(QApplication::focusWidget(), field) << c.field;
        EXPECT_TRUE(field->IsBlank()) << c.field;
        EXPECT_EQ(WaitDialog(), nullptr);
        EXPECT_TRUE(frame->isEnabled());
    }
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // nothing under way
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
}

TEST_F(Trx5720LanPage, WithNoModeChosenApplySendsAndSaysNothing)
{
    ASSERT_TRUE(OpenLan());
    ASSERT_TRUE(sim->ClearSets(Device()));
    Mode()->setCurrentIndex(-1);
    Click(QStringLiteral("LAN"), "lanApply");
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));   // nothing under way
    awtest::DrainEvents();
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(WaitDialog(), nullptr);
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
}

// The window cannot close while the device takes its time over the apply;
// once it answered, it can.
TEST_F(Trx5720LanPage, TheCloseGuardHoldsWhileTheDevicesApplyIsDelayed)
{
    shelltest::HostFrame host;
    ASSERT_TRUE(OpenLan());
    ASSERT_TRUE(sim->SetReplyDelay(Device(), 1500));
    Click(QStringLiteral("LAN"), "lanApply");
    ASSERT_NE(WaitDialog(), nullptr);
    ASSERT_TRUE(WaitFor([this] { return sim->Sets(Device()).size() >= 4; }, 10000)) << "the LAN set was taken";
    // A second into the wait, its elapsed time says so.
    auto *elapsed = WaitDialog()->findChild<QStatusBar *>(QStringLiteral("waitStatus"));
    ASSERT_NE(elapsed, nullptr);
    ASSERT_TRUE(WaitFor([elapsed] { return !elapsed->currentMessage().isEmpty(); }, 5000));
    EXPECT_EQ(elapsed->currentMessage(), QStringLiteral("Elapsed Time\t\t00:00:01"));
    Grab(WaitDialog(), QStringLiteral("trx5720_page_wait_elapsed.png"));
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Packet transmiting, Please close window later.")});
    ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    EXPECT_EQ(SetRequests().last(), QStringList{kDeviceApply + QStringLiteral("=1")});
    EXPECT_TRUE(frame->close());
    awtest::DrainEvents();   // the closed window goes
    EXPECT_TRUE(frame.isNull());
}

const QString kWdsRefresh = Trx(QStringLiteral("2.1.3.3.4.1.1.1.1"));
const QString kSystemTime = Trx(QStringLiteral("4.8.4.0"));
const QString kInfoTitle = QStringLiteral("Information");

class Trx5720InfoPage : public Trx5720Pages
{
protected:
    // The binder of the page whose first entry is `oid`.
    QPointer<CPageBinder> BinderOf(const QString &oid) const
    {
        for (CPageBinder *binder : Page(kInfoTitle)->findChildren<CPageBinder *>()) {
            if (binder->VarList().GetCount() > 0 && QLatin1String(binder->VarList().GetAt(0)->oid) == oid)
                return binder;
        }
        return nullptr;
    }
    // The error text of a status line that reports a success.
    static QString SuccessText() { return SnmpLayerMessages().Text(0); }
    // The status lines of a read of the page from the bar: its reports.
    QStringList ReadAndReport()
    {
        QStringList lines;
        const QMetaObject::Connection heard = QObject::connect(
            frame->statusBar(), &QStatusBar::messageChanged, frame, [&lines](const QString &line) {
                if (!line.isEmpty())
                    lines << line;
            });
        const bool chosen = Choose(kHomeFolder, kInfoTitle) && Settle(40000);
        QObject::disconnect(heard);
        EXPECT_TRUE(chosen);
        return lines;
    }
};

// Each refresh asks the device for its WDS refresh object first, in a
// request of its own, then for the information; the object is only read,
// and what the device holds there is kept out of sight: the page shows the
// same whatever it says. The binder lives and goes with the page.
TEST_F(Trx5720InfoPage, EachRefreshAsksForTheWdsRefreshObjectFirstAndShowsNothingOfIt)
{
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(Open());
    CSettingsPage *info = Page(kInfoTitle);
    QPointer<CPageBinder> wds = BinderOf(kWdsRefresh);
    ASSERT_FALSE(wds.isNull());
    EXPECT_EQ(wds->VarList().GetCount(), 1);
    EXPECT_EQ(wds->VarList().GetAt(0)->access, AccessReadOnly);
    QPointer<QLabel> holder = info->findChild<QLabel *>(QStringLiteral("wdsRefresh"));
    ASSERT_FALSE(holder.isNull());
    EXPECT_FALSE(holder->isVisibleTo(info));
    const QString heldBefore = holder->text();
    // Up to the time, which runs on.
    const auto shownNow = [info] { return Shown(info).filter(QRegularExpression(QStringLiteral("^(?!upTime=)"))); };
    const QStringList shown = shownNow();

    ASSERT_TRUE(sim->SetValue(Device(), kWdsRefresh, u'i', QStringLiteral("1")));
    ASSERT_TRUE(Choose(kHomeFolder, kInfoTitle) && Settle());
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_EQ(shownNow(), shown);
    EXPECT_NE(holder->text(), heldBefore) << "the answer is held";

    // Two refreshes (the window's first and the bar item's): each the WDS
    // refresh object alone, then the information.
    QMap<int, QStringList> requests;
    for (const apsim::ObjectReadRecord &read : sim->Gets(Device()))
        requests[read.request] << read.oid;
    QStringList order;
    for (const QStringList &objects : std::as_const(requests)) {
        if (objects.contains(kWdsRefresh))
            order << (objects == QStringList{kWdsRefresh} ? QStringLiteral("wds") : QStringLiteral("wds+"));
        else if (objects.contains(kSystemTime))
            order << QStringLiteral("info");
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("wds"), QStringLiteral("info"), QStringLiteral("wds"),
                                  QStringLiteral("info")}));
    for (const apsim::SetRecord &set : sim->Sets(Device()))
        EXPECT_NE(set.oid, kWdsRefresh);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();

    Api().exit();
    EXPECT_TRUE(awtest::PumpUntil([&] { return wds.isNull(); }, 5000)) << "deleted with the page";
    EXPECT_TRUE(holder.isNull());
}

// A get the device refuses (an object its firmware lacks) is reported on
// the pane with the reply's error text, once for each get that failed; the
// other get's values are shown all the same. A silent device fails both.
TEST_F(Trx5720InfoPage, ARefusedGetIsReportedWithItsErrorTextOncePerGet)
{
    struct Case
    {
        const char *what;
        QStringList omitted;
        bool silent;
        QStringList failed;   // the requests reported, by name
    };
    const Case cases[] = {
        {"the system time", {kSystemTime}, false, {QStringLiteral("Information")}},
        {"the WDS refresh object", {kWdsRefresh}, false, {QStringLiteral("WDS Refresh")}},
        {"both", {kSystemTime, kWdsRefresh}, false, {QStringLiteral("WDS Refresh"), QStringLiteral("Information")}},
        {"a silent device", {}, true, {QStringLiteral("WDS Refresh"), QStringLiteral("Information")}},
    };
    ASSERT_TRUE(Open());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(sim->Omit(Device(), {QStringLiteral("clear")}));
        if (!c.omitted.isEmpty()) {
            ASSERT_TRUE(sim->Omit(Device(), c.omitted));
        }
        if (c.silent) {
            ASSERT_TRUE(sim->Down(Device()));
        }
        const QStringList lines = ReadAndReport();
        QStringList reported;
        for (const QString &line : lines) {
            for (const QString &name : {QStringLiteral("WDS Refresh"), QStringLiteral("Information")}) {
                if (!line.contains(QStringLiteral(" Request:%1.").arg(name)))
                    continue;
                const QString error = line.section(QStringLiteral(" Request:"), 0, 0).mid(5);
                if (error == SuccessText())
                    continue;
                reported << name;
                EXPECT_FALSE(error.trimmed().isEmpty()) << line.toStdString();
                EXPECT_TRUE(line.startsWith(QStringLiteral("Get: "))) << line.toStdString();
            }
        }
        QStringList expected = c.failed;
        std::sort(reported.begin(), reported.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(reported, expected) << lines.join(u'|').toStdString();
        // The page keeps each failed get's line in sight.
        QStringList kept;
        for (const QString &line : Text(kInfoTitle, "readFailures").split(u'\n', Qt::SkipEmptyParts))
            kept << line.section(QStringLiteral(" Request:"), 1).section(u'.', 0, 0);
        EXPECT_EQ(kept, c.failed);
        EXPECT_NE(Status(), QStringLiteral("Get OK."));
        // What the device did answer is shown.
        if (!c.silent && !c.omitted.contains(kSystemTime)) {
            EXPECT_EQ(Text(kInfoTitle, "systemTime"), QStringLiteral("2026/12/15 09:30:00"));
        }
        EXPECT_TRUE(frame->isEnabled());
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    }
}

// A device whose firmware lacks the WDS refresh object and one of the
// information's: once the window has opened and its first reads have ended
// (the LAN page's among them, whose line may be the pane's last), the
// Information page it opens on still says, where it is seen, why it is
// empty: each failed get's line, in the order of the gets. A read that
// succeeds takes them away.
TEST_F(Trx5720InfoPage, AWindowOpenedOnADeviceMissingObjectsShowsWhyOnItsFirstPage)
{
    ASSERT_TRUE(sim->Omit(Device(), {kWdsRefresh, kSystemTime}));
    ASSERT_TRUE(Open());
    CSettingsPage *info = Page(kInfoTitle);
    ASSERT_TRUE(info->isVisible());
    EXPECT_EQ(Text(kInfoTitle, "ipAddress"), QString()) << "nothing of the device is shown";
    auto *failures = Field<QLabel>(kInfoTitle, "readFailures");
    ASSERT_NE(failures, nullptr);
    EXPECT_TRUE(failures->isVisible());
    EXPECT_FALSE(failures->visibleRegion().isEmpty()) << "outside the part of the page shown";
    const QStringList lines = failures->text().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << failures->text().toStdString();
    const QString requests[] = {QStringLiteral("WDS Refresh"), QStringLiteral("Information")};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(lines[i].toStdString());
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("Get: ")));
        EXPECT_TRUE(lines[i].contains(QStringLiteral(" Request:%1.").arg(requests[i])));
        const QString error = lines[i].section(QStringLiteral(" Request:"), 0, 0).mid(5);
        EXPECT_FALSE(error.trimmed().isEmpty());
        EXPECT_NE(error, SuccessText());
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    Grab(frame, QStringLiteral("trx5720_page_information_missing_objects.png"));

    ASSERT_TRUE(sim->Omit(Device(), {QStringLiteral("clear")}));
    ASSERT_TRUE(Choose(kHomeFolder, kInfoTitle) && Settle());
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_FALSE(failures->isVisible());
    EXPECT_EQ(Text(kInfoTitle, "ipAddress"), Device());
}

// The SSID 1~7 row: the LAN MAC plus 1 to plus 7, shown only with
// Multi-SSID on; ranges crossing a byte and more.
struct SsidRangeCase
{
    const char *state;
    const char *mac;
    const char *range;  // null: row hidden
};
const SsidRangeCase kSsidRanges[] = {
    {"0", "024E56000001", nullptr},
    {"1", "024E56000001", "024E56000002    ~    024E56000008"},
    {"1", "024E56A0FFFC", "024E56A0FFFD    ~    024E56A10003"},
    {"1", "024E56FFFFFA", "024E56FFFFFB    ~    024E57000001"},
    {"1", "02ab56000010", "02AB56000011    ~    02AB56000017"},
};

TEST_F(Trx5720InfoPage, TheSsidRangeFollowsTheMultiSsidStateAndTheLanMac)
{
    ASSERT_TRUE(Open());
    for (const SsidRangeCase &c : kSsidRanges) {
        ASSERT_TRUE(sim->SetValue(Device(), kMssidState, u'i', QLatin1String(c.state)));
        ASSERT_TRUE(sim->Configure(Device(), {QStringLiteral("mac=") + QLatin1String(c.mac)}));
        ASSERT_TRUE(Choose(kHomeFolder, QStringLiteral("Information")));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Status(), QStringLiteral("Get OK.")) << c.mac;
        auto *range = Field<QLabel>(QStringLiteral("Information"), "ssidRange");
        EXPECT_EQ(range->isVisible(), c.range != nullptr) << c.state << ' ' << c.mac;
        if (c.range) {
            EXPECT_EQ(range->text(), QLatin1String(c.range));
        }
    }
    EXPECT_EQ(Text(QStringLiteral("Information"), "modelName"), QStringLiteral("TRX-4873"));
    EXPECT_EQ(Text(QStringLiteral("Information"), "ipAddress"), Device());
    EXPECT_EQ(Text(QStringLiteral("Information"), "operationMode"), QStringLiteral("Access Point"));
    EXPECT_EQ(Text(QStringLiteral("Information"), "systemTime"), QStringLiteral("2026/12/15 09:30:00"));
    EXPECT_EQ(Joined<int>("OverWds"), 0);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    Grab(frame, QStringLiteral("trx5720_page_information.png"));
}

// Counting past FFFFFFFFFFFF: each step that carries out of the first
// digit says "Invalid MAC!" and gives twelve zeros, so the row never ends
// empty.
struct MacCarryCase
{
    const char *mac;
    const char *range;
    int invalid;  // "Invalid MAC!" boxes
};
const MacCarryCase kMacCarries[] = {
    {"FFFFFFFFFFFE", "FFFFFFFFFFFF    ~    000000000000", 1},
    {"FFFFFFFFFFFF", "000000000000    ~    000000000006", 1},
    {"FFFFFFFFFFF8", "FFFFFFFFFFF9    ~    FFFFFFFFFFFF", 0},
};

TEST_F(Trx5720InfoPage, ARangePastTheLastMacEndsInZerosAndSaysInvalidMac)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(sim->SetValue(Device(), kMssidState, u'i', QStringLiteral("1")));
    for (const MacCarryCase &c : kMacCarries) {
        SCOPED_TRACE(c.mac);
        ASSERT_TRUE(sim->Configure(Device(), {QStringLiteral("mac=") + QLatin1String(c.mac)}));
        boxes.texts.clear();
        ASSERT_TRUE(Choose(kHomeFolder, QStringLiteral("Information")));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Text(QStringLiteral("Information"), "ssidRange"), QLatin1String(c.range));
        EXPECT_EQ(boxes.texts.count(QStringLiteral("Invalid MAC!")), c.invalid) << boxes.texts.join(u'|').toStdString();
    }
}

// The banner over the Information page, with and without the mouse over
// its name: the raised frame only while hovered.
TEST_F(Trx5720InfoPage, TheBannerFramesItsNameOnlyWhileHovered)
{
    ASSERT_TRUE(Open());
    auto *banner = frame->findChild<QLabel *>(QStringLiteral("pageTitle"));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), QStringLiteral("Information"));
    const QImage plain = banner->grab().toImage();
    Grab(banner, QStringLiteral("trx5720_page_banner.png"));
    QTest::mouseMove(banner, QPoint(20, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), banner->mapToGlobal(QPointF(20, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(banner, &move);
    const QImage hovered = banner->grab().toImage();
    Grab(banner, QStringLiteral("trx5720_page_banner_hovered.png"));
    // The frame's white top edge above the name.
    EXPECT_NE(plain.pixelColor(10, 1), hovered.pixelColor(10, 1));
    EXPECT_EQ(hovered.pixelColor(10, 1), QColor(Qt::white));
    EXPECT_EQ(plain.pixelColor(10, 1), QColor(0x3A, 0x6E, 0xA5));
}

// "Get OK." only once the device has answered: a silent device leaves the
// layer's text, the window takes input and nothing stays busy.
TEST_F(Trx5720InfoPage, ASilentDeviceLeavesItsTextAndTheWindowUsable)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(sim->Down(Device()));
    ASSERT_TRUE(Choose(kHomeFolder, QStringLiteral("Information")));
    EXPECT_NE(Status(), QStringLiteral("Get OK."));
    ASSERT_TRUE(Settle(40000));
    EXPECT_NE(Status(), QStringLiteral("Get OK."));
    EXPECT_FALSE(Status().isEmpty());
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// An object the device's firmware lacks: the read fails with its text, the
// page stays usable and reads again once the object is back.
TEST_F(Trx5720InfoPage, AnOmittedObjectLeavesTheTextOnThePane)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(sim->Omit(Device(), {Trx(QStringLiteral("4.8.4.0"))}));
    ASSERT_TRUE(Choose(kHomeFolder, QStringLiteral("Information")));
    ASSERT_TRUE(Settle());
    EXPECT_NE(Status(), QStringLiteral("Get OK."));
    EXPECT_FALSE(Status().isEmpty());
    ASSERT_TRUE(sim->Omit(Device(), {QStringLiteral("clear")}));
    ASSERT_TRUE(Choose(kHomeFolder, QStringLiteral("Information")));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
}

// The LAN address other pages read: the first value until the LAN page has
// read the device, then the device's.
TEST_F(Trx5720InfoPage, AJoinedValueReadsItsFirstValueUntilItsPageHasRead)
{
    ASSERT_TRUE(Open(false));
    EXPECT_EQ(Joined<QString>("LanAddress"), QString());
    EXPECT_EQ(Joined<QStringList>("Clients"), QStringList());
    EXPECT_FALSE(Joined<bool>("VlanStatus"));
    EXPECT_EQ(Joined<int>("MssidState"), 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Joined<QString>("LanAddress"), Device());
}

} // namespace
} // namespace trxtest
