// The TRX-5720 window's Wireless page against a simulated device in the
// test's device network: the refresh in each AP mode, the writes of an apply
// in the device's set record (in order, the device's apply last), a refused
// set in the middle, the checks with their texts, the site survey, omitted
// server objects, secrets kept off the pane, and pictures
// (build/test-output/trx5720_wireless_*.png).

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include "common/controls/notify_list_ctrl.h"
#include "common/controls/page_binder.h"
#include "plugins/trx5720/pages/page_sources.h"
#include "tests/support/apply_lines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <QMap>

#include <algorithm>
#include <functional>

namespace trxtest {
namespace {

// Compares what the Wireless page shows and sends with the simulated device's values and its
// records of reads and writes. The constants name objects by id, and the fixture's helpers act on
// the widgets as a user would, wait for a write to end and reshape the set record for comparison.
// A write test prepares the device, opens the page, clears the record, edits, applies and then
// checks the order and content of the requests. A value changed on the device after opening
// reaches the page through Reread. Some tests replace functions in the window's shared sources, so
// that they can set what other pages would report.
const QString kWlSsid = Trx(QStringLiteral("2.1.3.3.1.1.1.1.1"));
const QString kWlApMode = Trx(QStringLiteral("2.1.3.3.1.1.1.18.1"));
const QString kWlBand = Trx(QStringLiteral("2.1.3.3.1.1.1.24.1"));
const QString kWlWidth = Trx(QStringLiteral("2.1.3.3.1.1.1.19.1"));
const QString kWlWifiMode = Trx(QStringLiteral("2.1.3.3.1.1.1.9.1"));
const QString kWlWmm = Trx(QStringLiteral("2.1.3.3.1.1.1.17.1"));
const QString kWlChannel = Trx(QStringLiteral("2.1.3.3.1.1.1.3.1"));
const QString kWlChannelList5 = Trx(QStringLiteral("2.1.3.3.1.1.1.5.1"));
const QString kWlAuthentication = Trx(QStringLiteral("2.1.3.3.2.1.1.1.1"));
const QString kWlPassPhrase = Trx(QStringLiteral("2.1.3.3.2.1.1.4.1"));
// This id has no column or instance, so a refusal placed on it meets whatever the page writes to
// the security table.
const QString kWlSecurityGroup = Trx(QStringLiteral("2.1.3.3.2.1.1"));
const QString kWlAccountingStatus = Trx(QStringLiteral("2.1.3.3.2.1.1.13.1"));
const QString kWlAccountingSecret = Trx(QStringLiteral("2.1.3.3.2.1.1.16.1"));
// This id and the next name a whole column, without the instance, for leaving out of the device's
// answers. kWlAccountingStatus is instance 1 of the second one.
const QString kWlBackupRadius = Trx(QStringLiteral("2.1.3.3.2.1.1.10"));
const QString kWlAccounting = Trx(QStringLiteral("2.1.3.3.2.1.1.13"));
const QString kWlDeleteAll = Trx(QStringLiteral("2.1.3.3.1.2.2.1.3.1"));
const QString kWlPartnerAdd = Trx(QStringLiteral("2.1.3.3.1.2.2.1.1.1"));
const QString kWlLoadBalance = Trx(QStringLiteral("3.2.1.1.1.1"));
const QString kWlUserLimit = Trx(QStringLiteral("3.2.1.1.2.1"));
const QString kWlDeviceApply = Trx(QStringLiteral("4.2.3.0"));
const QString kWlPage = QStringLiteral("Wireless");
// Both texts are distinctive, so a search for them in the status pane or the printed output has no
// chance matches. The phrase has 16 characters, within the 8 to 63 that the page accepts.
constexpr char kWlPhrase[] = "correct-horse-42";
constexpr char kWlSecret[] = "radius-s3cret";

// The helpers look widgets up in the open window and the tests share no state beyond the fixture,
// so OpenWireless or Open precedes them.
class Trx5720Wireless : public Trx5720Pages
{
protected:
    bool OpenWireless() { return Open() && Choose(kBasicFolder, kWlPage) && Settle(); }
    // Reads the device again, as the bar item does.
    bool Reread() { return Page(kWlPage)->Refresh() && Settle(); }
    // Line edits are the default type because they are what the tests reach for most: W("ssid")
    // needs no template argument.
    template <class T = QLineEdit> T *W(const char *name) const { return Field<T>(kWlPage, name); }
    // Chooses an item as the user does.
    void Pick(const char *name, const QString &text)
    {
        auto *combo = W<QComboBox>(name);
        const int index = combo->findText(text);
        // A fatal assertion leaves just this helper. The test goes on with the failure recorded
        // and the old item still chosen.
        ASSERT_GE(index, 0) << name << ' ' << text.toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so it is emitted by
        // hand for the handlers that wait for it.
        emit combo->activated(index);
    }
    // setText does not emit editingFinished, which is sent here by hand as if the user had left
    // the field. Tests that call setText directly skip whatever the page does at that moment.
    void Type(const char *name, const QString &text)
    {
        QLineEdit *edit = W(name);
        edit->setText(text);
        emit edit->editingFinished();
    }
    // The SSID "Lab-AP" on WPA2-Personal with its pass phrase, as typed.
    void EnterLabApOnWpa2Personal()
    {
        Type("ssid", QStringLiteral("Lab-AP"));
        Pick("securityChoice", QStringLiteral("WPA-Personal"));
        Pick("wpaMode", QStringLiteral("WPA2 Only"));
        Type("passPhrase", QLatin1String(kWlPhrase));
        Type("confirmPassPhrase", QLatin1String(kWlPhrase));
    }
    // Open System with WEP on and the second key of 64 bits entered as
    // `type`, applied with the device's set record cleared first.
    bool ApplySecondWepKey(const QString &type, const QString &key)
    {
        if (!OpenWireless() || !sim->ClearSets(Device()))
            return false;
        // The steps go from the general to the particular: type and size settle the key's length,
        // so they are chosen before it is typed. 64 bits take ten hexadecimal digits, as in
        // "0123456789", or five characters, as in "ab#de".
        Pick("authentication", QStringLiteral("Open System"));
        Pick("encryption", QStringLiteral("Enable"));
        Pick("validKey", QStringLiteral("Second"));
        Pick("keyType", type);
        Pick("keySize", QStringLiteral("64 Bits"));
        Type("networkKey", key);
        Type("confirmKey", key);
        return ApplyAndWaitForTheEnd();
    }
    // True means that the wait dialog is gone, the window is enabled and nothing is running. A
    // refused write ends that way too, so tests read the outcome from the set record, the status
    // pane or the message boxes.
    bool ApplyAndWaitForTheEnd()
    {
        Click(kWlPage, "apply");
        return WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000);
    }
    // The OIDs of each set request, values left out.
    QList<QStringList> SetOids()
    {
        QList<QStringList> requests;
        for (const QStringList &request : SetRequests()) {
            QStringList oids;
            // The cut is at the first equals sign, so a value that contains one itself does no
            // harm.
            for (const QString &set : request)
                oids << set.section(u'=', 0, 0);
            requests << oids;
        }
        return requests;
    }
    // Drops the borders between requests, for tests that ask whether something was sent and not
    // when.
    QStringList AllSets()
    {
        QStringList all;
        for (const QStringList &request : SetRequests())
            all << request;
        return all;
    }
    QStringList Partners() const
    {
        QStringList macs;
        // The fields are numbered from 1. The temporary QByteArray behind constData() lives until
        // the end of the full expression, long enough for the lookup.
        for (int k = 1; k <= 8; ++k)
            macs << W(QStringLiteral("wdsMac%1").arg(k).toLatin1().constData())->text();
        return macs;
    }
    // Changes the device alone. The page learns of the mode at its next read, so this goes before
    // OpenWireless or Reread.
    bool WdsDevice() { return sim->SetValue(Device(), kWlApMode, u'i', QStringLiteral("3")); }
    // The window's joined values, for a test to stand in for other pages.
    Trx5720::CPageSources *Sources() const
    {
        // findChild gives null before the window exists, so a test asks for the sources after
        // opening it.
        return static_cast<Trx5720::CPageSources *>(frame->findChild<QObject *>(QStringLiteral("pageSources")));
    }
};

TEST_F(Trx5720Wireless, TheRefreshShowsEachApModeAndTheDevicesPartners)
{
    ASSERT_TRUE(OpenWireless());
    auto *mode = W<QComboBox>("apMode");
    QStringList offered;
    for (int i = 0; i < mode->count(); ++i)
        offered << mode->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Access Point"), QStringLiteral("WDS with AP"),
                                    QStringLiteral("WDS"), QStringLiteral("Wireless Client")}));
    EXPECT_EQ(W("ssid")->text(), QStringLiteral("Norvale-TRX"));
    // Access Point comes last: the locks that the client mode puts on have to be lifted again by a
    // refresh, and the layout checks after the loop need that mode's rows.
    const struct
    {
        const char *value;
        const char *shown;
        bool partnersShown;
        bool clientFixed;  // SSID broadcast off and fixed, group key fixed
    } cases[] = {{"2", "WDS with AP", true, false},
                 {"3", "WDS", true, false},
                 {"4", "Wireless Client", false, true},
                 {"1", "Access Point", false, false}};
    for (const auto &c : cases) {
        ASSERT_TRUE(sim->SetValue(Device(), kWlApMode, u'i', QLatin1String(c.value)));
        ASSERT_TRUE(Reread()) << c.value;
        EXPECT_EQ(mode->currentText(), QLatin1String(c.shown));
        // isVisibleTo asks whether the group would show if the page did, so the answer does not
        // depend on the window around it.
        EXPECT_EQ(W<QGroupBox>("wdsGroup")->isVisibleTo(Page(kWlPage)), c.partnersShown) << c.shown;
        // The partners are loaded in the modes that hide their group as well, so the fields are
        // compared in each case.
        EXPECT_EQ(Partners().mid(0, 3), (QStringList{QStringLiteral("00A0C9000001"), QStringLiteral("00A0C9000002"),
                                                     QString()}))
            << c.shown;
        EXPECT_EQ(W<QComboBox>("ssidBroadcast")->currentText(),
                  c.clientFixed ? QStringLiteral("Disable") : QStringLiteral("Enable"))
            << c.shown;
        EXPECT_EQ(W<QComboBox>("ssidBroadcast")->isEnabled(), !c.clientFixed) << c.shown;
        EXPECT_EQ(W("groupKeyInterval")->isEnabled(), !c.clientFixed) << c.shown;
    }
    // The channel line shows no frequency, and so no unit of one.
    QWidget *page = Page(kWlPage);
    EXPECT_FALSE(W<QLabel>("frequency")->isVisibleTo(page));
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        EXPECT_FALSE(label->isVisibleTo(page) && label->text().trimmed() == QLatin1String("GHz"))
            << label->parentWidget()->objectName().toStdString();
    }
    // The band, the page's rows, the radio's and the security boxes' start
    // their fields in one column.
    const auto left = [page](const QWidget *field) { return field->mapTo(page, QPoint(0, 0)).x(); };
    const int column = left(W<QComboBox>("channelWidth"));
    for (const char *name : {"wirelessBand", "apMode", "ssid", "ssidBroadcast", "securityChoice", "encryption"}) {
        ASSERT_TRUE(W<QWidget>(name)->isVisibleTo(page)) << name;
        EXPECT_EQ(left(W<QWidget>(name)), column) << name;
    }
    // Its own scrolling: a twentieth of the view per line, at least 5 px.
    auto *scroll = W<QScrollArea>("wirelessScroll");
    // A viewport 600 px high gives steps of 30. One below 100 px would give 4 or less, and there
    // the floor of 5 takes over.
    EXPECT_EQ(scroll->verticalScrollBar()->singleStep(), std::max(5, scroll->viewport()->height() / 20));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(Trx5720Wireless, AWpa2PersonalApplyWritesTheTablesInOrderThenTheDevicesApply)
{
    ASSERT_TRUE(OpenWireless());
    ASSERT_TRUE(sim->ClearSets(Device()));
    EnterLabApOnWpa2Personal();
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    const QList<QStringList> oids = SetOids();
    // The checks below index the first four requests, so fewer than four must stop the test here.
    ASSERT_GE(oids.size(), 4);
    // The band and the channel width travel alone, ahead of the basic table and the security
    // table. Comparing with a list of one id also shows that nothing else shares their requests.
    EXPECT_EQ(oids.first(), QStringList{kWlBand});
    EXPECT_EQ(oids[1], QStringList{kWlWidth});
    EXPECT_TRUE(oids[2].contains(kWlSsid) && oids[2].contains(kWlApMode));
    EXPECT_TRUE(oids[3].contains(kWlAuthentication) && oids[3].contains(kWlPassPhrase));
    EXPECT_EQ(oids.last(), QStringList{kWlDeviceApply}) << "the device's apply ends the write";
    const QStringList all = AllSets();
    // The device keeps the two selectors as one number: WPA-Personal with WPA2 Only is 6.
    EXPECT_TRUE(all.contains(kWlAuthentication + QStringLiteral("=6")));
    // The search runs over the joined text of the whole record, so the id would be found in
    // whichever request it stood.
    EXPECT_FALSE(all.join(u' ').contains(kWlDeleteAll)) << "Access Point mode leaves the partner list alone";
    EXPECT_FALSE(all.join(u' ').contains(kWlLoadBalance)) << "load balancing stays as it is in Access Point mode";
    EXPECT_EQ(DeviceValue(Device(), kWlSsid), QStringLiteral("Lab-AP"));
    EXPECT_FALSE(Status().contains(QLatin1String(kWlPhrase)));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// The primary row of the Multi-SSID list is the radio's own SSID: after the
// Wireless page wrote a new SSID and security, the Multi-SSID page reads
// them back in its primary row.
TEST_F(Trx5720Wireless, TheMultiSsidPagesPrimaryRowShowsTheSsidAndSecurityJustWritten)
{
    ASSERT_TRUE(sim->SetValue(Device(), Trx(QStringLiteral("3.3.1.1.1.1")), u'i', QStringLiteral("1")));
    ASSERT_TRUE(OpenWireless());
    EnterLabApOnWpa2Personal();
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    const QString mssid = QStringLiteral("Multi-SSID");
    ASSERT_TRUE(Choose(2, mssid) && Settle());
    auto *list = Field<CNotifyListCtrl>(mssid, "ssids");
    ASSERT_GE(list->RowCount(), 1);
    EXPECT_EQ(list->ItemText(0, 0), QStringLiteral("Primary"));
    EXPECT_EQ(list->ItemText(0, 1), QStringLiteral("Lab-AP"));
    // The choice WPA-Personal and the mode WPA2 Only come back as the one name of the device's
    // kind.
    EXPECT_EQ(list->ItemText(0, 3), QStringLiteral("WPA2-Personal"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(Trx5720Wireless, AnOpenSystemWepApplyWritesTheKeyAfterItsEntryMethod)
{
    ASSERT_TRUE(ApplySecondWepKey(QStringLiteral("HEX"), QStringLiteral("0123456789")));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    const QList<QStringList> requests = SetRequests();
    // The last number of these ids is the key's, here the second. Column 2 holds the entry method,
    // 2 for HEX and 1 for ASCII, and column 3 the key itself.
    const QString method = Trx(QStringLiteral("2.1.3.3.2.2.1.2.2")) + QStringLiteral("=2");
    const QString key = Trx(QStringLiteral("2.1.3.3.2.2.1.3.2")) + QStringLiteral("=0123456789");
    // The places are searched for, since the requests in front may vary in number. A place left at
    // -1 fails below: security must be at least 0, and the method must come after it.
    int security = -1, methodAt = -1, keyAt = -1;
    for (int r = 0; r < requests.size(); ++r) {
        if (requests[r].contains(kWlAuthentication + QStringLiteral("=1")))
            security = r;
        if (requests[r].contains(method))
            methodAt = r;
        if (requests[r].contains(key))
            keyAt = r;
    }
    ASSERT_GE(security, 0);
    // The key index is 2 because "Second" was picked. It is written with the security settings,
    // before the key it points to has been sent.
    EXPECT_TRUE(requests[security].contains(Trx(QStringLiteral("2.1.3.3.2.1.1.3.1")) + QStringLiteral("=2")))
        << "the key index goes with the security settings";
    EXPECT_LT(security, methodAt);
    EXPECT_EQ(methodAt + 1, keyAt) << "the key right after its entry method";
    EXPECT_EQ(requests.last(), QStringList{kWlDeviceApply + QStringLiteral("=1")});
    EXPECT_FALSE(Status().contains(QStringLiteral("0123456789")));
}

// An ASCII key goes to the device as typed, after its entry method (ASCII),
// and the key field keeps what the user typed.
TEST_F(Trx5720Wireless, AnAsciiWepKeyGoesAsTypedAndTheFieldKeepsIt)
{
    ASSERT_TRUE(ApplySecondWepKey(QStringLiteral("ASCII"), QStringLiteral("ab#de")));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    const QStringList sets = AllSets();
    // ASCII is entry method 1, where the HEX key above went with 2.
    EXPECT_TRUE(sets.contains(Trx(QStringLiteral("2.1.3.3.2.2.1.2.2")) + QStringLiteral("=1")))
        << sets.join(u'\n').toStdString();
    EXPECT_TRUE(sets.contains(Trx(QStringLiteral("2.1.3.3.2.2.1.3.2")) + QStringLiteral("=ab#de")))
        << sets.join(u'\n').toStdString();
    // The chosen key stands in two fields, its own and the entry field. Both still show the
    // characters, not their hexadecimal form, after the read back.
    EXPECT_EQ(W("key2")->text(), QStringLiteral("ab#de"));
    EXPECT_EQ(W("networkKey")->text(), QStringLiteral("ab#de"));
}

TEST_F(Trx5720Wireless, AWpaEnterpriseApplyWithAccountingWritesTheServersAfterTheSecurity)
{
    ASSERT_TRUE(OpenWireless());
    ASSERT_TRUE(sim->ClearSets(Device()));
    Pick("authentication", QStringLiteral("WPA-Enterprise"));
    // The address is set without the control's Changed signal, and the apply still sends it, as
    // the check of the security request below shows.
    W<CNotifyIPAddressCtrl>("radiusServer")->SetAddress(QStringLiteral("10.77.0.5"));
    W("radiusSecret")->setText(QLatin1String(kWlSecret));
    Pick("accountingMode", QStringLiteral("Enable"));
    W<CNotifyIPAddressCtrl>("accountingServer")->SetAddress(QStringLiteral("10.77.0.6"));
    W("accountingSecret")->setText(QStringLiteral("acct-s3cret"));
    // What the write and the refresh after it print, read back here.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The result is kept and asserted after both captures have been ended. An assertion that left
    // the test in between would leave the output captured for the tests that follow.
    const bool ended = ApplyAndWaitForTheEnd();
    const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_EQ(printed.find(kWlSecret), std::string::npos);
    EXPECT_EQ(printed.find("acct-s3cret"), std::string::npos);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    const QList<QStringList> requests = SetRequests();
    const QList<QStringList> oids = SetOids();
    int security = -1, accounting = -1;
    for (int r = 0; r < oids.size(); ++r) {
        if (oids[r].contains(kWlAuthentication))
            security = r;
        if (oids[r].contains(kWlAccountingStatus))
            accounting = r;
    }
    ASSERT_GE(security, 0);
    // This also proves that the accounting request was found: security is at least 0, so a place
    // of -1 could not be greater.
    ASSERT_GT(accounting, security);
    // WPA-Enterprise is kind 5 on the device.
    EXPECT_TRUE(requests[security].contains(kWlAuthentication + QStringLiteral("=5")));
    EXPECT_TRUE(requests[security].contains(Trx(QStringLiteral("2.1.3.3.2.1.1.7.1")) + QStringLiteral("=10.77.0.5")));
    EXPECT_TRUE(requests[accounting].contains(kWlAccountingStatus + QStringLiteral("=1")));
    EXPECT_TRUE(requests[accounting].contains(kWlAccountingSecret + QStringLiteral("=acct-s3cret")));
    // Here the first request holds more than the band, unlike the apply with WPA2-Personal, where
    // the band goes alone.
    EXPECT_TRUE(oids.first().contains(Trx(QStringLiteral("2.1.3.3.2.1.1.21.1"))))
        << "Network Access Protection goes with the band";
    EXPECT_EQ(oids.last(), QStringList{kWlDeviceApply});
    EXPECT_FALSE(Status().contains(QLatin1String(kWlSecret)));
    EXPECT_FALSE(Status().contains(QStringLiteral("acct-s3cret")));
}

TEST_F(Trx5720Wireless, AWdsApplyClearsThePartnerListRightBeforeTheAddAndSwitchesLoadBalanceOff)
{
    ASSERT_TRUE(WdsDevice());
    ASSERT_TRUE(OpenWireless());
    ASSERT_TRUE(sim->ClearSets(Device()));
    // Typed in lower case, the address must reach the device in capitals, as the add request below
    // shows.
    W("wdsMac3")->setText(QStringLiteral("00a0c9000003"));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    const QList<QStringList> requests = SetRequests();
    const QList<QStringList> oids = SetOids();
    // indexOf compares whole requests, so this finds the clearing only if it is sent by itself.
    const int deleteAt = oids.indexOf(QStringList{kWlDeleteAll});
    ASSERT_GE(deleteAt, 0);
    ASSERT_LT(deleteAt + 1, requests.size());
    // One request repeats the add object, once per partner and in the order of the fields. The two
    // loaded partners go out again with the new one because the clearing has just emptied the
    // device's list.
    EXPECT_EQ(requests[deleteAt + 1],
              (QStringList{kWlPartnerAdd + QStringLiteral("=00A0C9000001"), kWlPartnerAdd + QStringLiteral("=00A0C9000002"),
                           kWlPartnerAdd + QStringLiteral("=00A0C9000003")}));
    // With the security settings sent before the clearing, a refusal of theirs can still stop the
    // apply while the device's list is whole.
    EXPECT_TRUE(oids[deleteAt - 1].contains(kWlAuthentication)) << "the security table goes right before";
    // Switching load balancing off is the last write before the device's apply.
    EXPECT_EQ(requests[requests.size() - 2], QStringList{kWlLoadBalance + QStringLiteral("=0")});
    EXPECT_EQ(oids.last(), QStringList{kWlDeviceApply});
    EXPECT_FALSE(AllSets().join(u' ').contains(kWlUserLimit)) << "the user limit is never written";
}

TEST_F(Trx5720Wireless, ARefusedSetStopsTheChainAndLeavesThePartnersAsTheDeviceHadThem)
{
    ASSERT_TRUE(WdsDevice());
    ASSERT_TRUE(OpenWireless());
    ASSERT_TRUE(sim->ClearSets(Device()));
    // The security settings are the step right before the clearing, so this refusal tests the last
    // point at which the chain can stop without touching the partners.
    ASSERT_TRUE(sim->Refuse(Device(), {kWlSecurityGroup}));
    W("wdsMac3")->setText(QStringLiteral("00A0C9000003"));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    const QStringList all = AllSets();
    EXPECT_FALSE(all.isEmpty()) << "band, channel width and basic settings went first";
    EXPECT_FALSE(all.join(u' ').contains(kWlDeleteAll)) << "the partner list was not cleared";
    EXPECT_FALSE(all.join(u' ').contains(kWlPartnerAdd));
    EXPECT_FALSE(all.join(u' ').contains(kWlDeviceApply)) << "no device apply after a refusal";
    EXPECT_NE(Status(), QStringLiteral("Setting Success!"));
}

TEST_F(Trx5720Wireless, ARefusedPartnerAddPutsTheLoadedPartnersBack)
{
    ASSERT_TRUE(WdsDevice());
    ASSERT_TRUE(OpenWireless());
    ASSERT_TRUE(sim->ClearSets(Device()));
    // The clearing is a different object and still gets through, so the refusal strikes when the
    // device's list is already empty.
    ASSERT_TRUE(sim->Refuse(Device(), {kWlPartnerAdd}));
    W("wdsMac2")->setText(QStringLiteral("00A0C90000FF"));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_TRUE(SetOids().contains(QStringList{kWlDeleteAll}));
    EXPECT_FALSE(AllSets().join(u' ').contains(kWlDeviceApply));
    // The typed 00A0C90000FF has gone from the second field, replaced by the address that was
    // loaded.
    EXPECT_EQ(Partners().mid(0, 3),
              (QStringList{QStringLiteral("00A0C9000001"), QStringLiteral("00A0C9000002"), QString()}))
        << "the fields hold what the device had, which the page wrote back";
}

// What the status pane tells once the window has settled after Apply: a
// refusal's failure stands (nothing after it takes its place), a success
// ends with the read back as it always has.
TEST_F(Trx5720Wireless, ARefusedApplysFailureStandsOnceTheWindowHasSettled)
{
    const QString refusal = QStringLiteral("(SNMP) Cannot perform operation, General Error!");
    // The WDS case stands last because the device stays in that mode. Its refusal names the value
    // as well as the object, so that just the new address is turned down and the loaded ones can
    // be written back.
    const struct
    {
        const char *what;
        bool wds;              // the device in WDS mode, a partner typed
        QString refused;       // empty: none
        QString settled;       // the line once settled (its start)
    } cases[] = {
        {"taken", false, QString(), QStringLiteral("Get: (NvSNMP++) Ok! Request:Multi-SSID.")},
        {"the band refused", false, kWlBand, refusal},
        {"the security settings refused", false, kWlSecurityGroup, refusal},
        // The new partner refused: the partners read last go back in a
        // write of their own, which the device takes.
        {"the new partner refused", true, kWlPartnerAdd + QStringLiteral("=00A0C90000FF"), refusal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wds) {
            ASSERT_TRUE(WdsDevice());
        }
        // The window opens in the first case and is reused afterwards. Reading the device again
        // removes what the case before had typed or failed to write.
        if (!frame) {
            ASSERT_TRUE(OpenWireless());
        } else {
            ASSERT_TRUE(Reread());
        }
        Type("ssid", QStringLiteral("harbour"));
        if (c.wds)
            W("wdsMac2")->setText(QStringLiteral("00A0C90000FF"));
        if (!c.refused.isEmpty()) {
            ASSERT_TRUE(sim->Refuse(Device(), {c.refused}));
        }
        ASSERT_TRUE(sim->ClearSets(Device()));
        // The watcher makes the click itself, so that it also sees the lines shown right at the
        // start of the apply.
        const awtest::ApplyLines lines =
            awtest::WatchApply(frame->statusBar(), frame, [this] { Click(kWlPage, "apply"); });
        const QString said = lines.shown.join(u'|');
        ASSERT_TRUE(lines.settledInTime) << said.toStdString();
        EXPECT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled(); }));
        EXPECT_TRUE(lines.settled.startsWith(c.settled)) << said.toStdString();
        // The loaded second partner appears in the record although the typed one had taken its
        // field. It can only come from the write that restores the list.
        if (c.wds) {
            // The device took the partners put back.
            EXPECT_TRUE(AllSets().contains(kWlPartnerAdd + QStringLiteral("=00A0C9000002")))
                << AllSets().join(u'|').toStdString();
        }
        if (!c.refused.isEmpty()) {
            const qsizetype told = lines.shown.indexOf(refusal);
            ASSERT_GE(told, 0) << said.toStdString();
            // mid() past the last line gives an empty list, so the comparison holds exactly when
            // the refusal is the last line shown.
            EXPECT_EQ(lines.shown.mid(told + 1), QStringList()) << said.toStdString();
            EXPECT_FALSE(said.contains(QLatin1String("Success"))) << said.toStdString();
            // A refusal stays in force until it is cleared and would strike in the next case too.
            ASSERT_TRUE(sim->ClearRefusals(Device()));
        } else {
            EXPECT_TRUE(lines.shown.contains(QStringLiteral("Setting Success!"))) << said.toStdString();
        }
    }
}

TEST_F(Trx5720Wireless, EachCheckRefusesWithItsTextAndSendsNothing)
{
    ASSERT_TRUE(OpenWireless());
    ASSERT_TRUE(sim->ClearSets(Device()));
    const auto mode = [this](const char *text) { Pick("apMode", QLatin1String(text)); };
    // A case must pass the checks made before its own, or another text would appear. The RADIUS
    // address case therefore fills in the secret first, and the two keys that differ both have the
    // ten digits required, 0123456789 against 0123456788. The short partner has 10 digits where 12
    // are needed, and the lower-case 00a0c9000002 repeats the loaded second partner.
    const struct
    {
        const char *what;
        std::function<void()> setUp;
        const char *message;
        const char *focus;
    } cases[] = {
        {"33 characters", [this] { W("ssid")->setText(QString(33, u'a')); }, "The Max Length of SSID is 32!", "ssid"},
        {"leading blank", [this] { W("ssid")->setText(QStringLiteral(" lab")); }, "The first character can't be blank.", "ssid"},
        {"no SSID", [this] { W("ssid")->clear(); }, "Please Input SSID.", "ssid"},
        {"no first partner", [&] { mode("WDS"); W("wdsMac1")->clear(); },
         "Please input MAC address in first blank space!", "wdsMac1"},
        {"short partner", [&] { mode("WDS with AP"); W("wdsMac3")->setText(QStringLiteral("00A0C90000")); },
         "The length of MAC address is 12", "wdsMac3"},
        {"same partner, other case", [&] { mode("WDS"); W("wdsMac3")->setText(QStringLiteral("00a0c9000002")); },
         "Exist same MAC address.", "wdsMac3"},
        {"short pass phrase", [&] { Pick("authentication", QStringLiteral("WPA2-Personal")); W("passPhrase")->setText(QStringLiteral("short")); },
         "The length of PassPhrase is between 8 and 63.", "passPhrase"},
        {"no RADIUS secret", [&] { Pick("authentication", QStringLiteral("WPA-Enterprise")); W("radiusSecret")->clear(); },
         "The Shared Secret of Radius Server can not be empty.", "radiusSecret"},
        {"no RADIUS address", [&] { Pick("authentication", QStringLiteral("WPA-Enterprise")); W("radiusSecret")->setText(QLatin1String(kWlSecret)); },
         "The Radius server's IP is illegal.", nullptr},
        // The device counts a secret's octets: 33 times "é" is 66 of them.
        {"RADIUS secret of 66 octets", [&] { Pick("authentication", QStringLiteral("WPA-Enterprise")); W<CNotifyIPAddressCtrl>("radiusServer")->SetAddress(QStringLiteral("10.77.0.5")); W("radiusSecret")->setText(QString(33, u'é')); },
         "Radius Secret can not be longer than 64 bytes.", "radiusSecret"},
        {"accounting secret of 66 octets", [&] { Pick("authentication", QStringLiteral("WPA-Enterprise")); W<CNotifyIPAddressCtrl>("radiusServer")->SetAddress(QStringLiteral("10.77.0.5")); W("radiusSecret")->setText(QLatin1String(kWlSecret)); Pick("accountingMode", QStringLiteral("Enable")); W<CNotifyIPAddressCtrl>("accountingServer")->SetAddress(QStringLiteral("10.77.0.6")); W("accountingSecret")->setText(QString(33, u'é')); },
         "Accounting Secret can not be longer than 64 bytes.", "accountingSecret"},
        {"short WEP key", [&] { Pick("authentication", QStringLiteral("Open System")); Pick("encryption", QStringLiteral("Enable")); Pick("keyType", QStringLiteral("HEX")); Pick("keySize", QStringLiteral("64 Bits")); W("networkKey")->setText(QStringLiteral("12345")); },
         "The Length of key must be 10!", "networkKey"},
        {"keys differ", [&] { Pick("securityChoice", QStringLiteral("Open System")); Pick("encryption", QStringLiteral("Enable")); Pick("keyType", QStringLiteral("HEX")); Pick("keySize", QStringLiteral("64 Bits")); W("networkKey")->setText(QStringLiteral("0123456789")); W("confirmKey")->setText(QStringLiteral("0123456788")); },
         "The Network Key and Confirm Key are not matched.", "confirmKey"},
        {"pass phrases differ", [&] { Pick("securityChoice", QStringLiteral("WPA-Personal")); W("passPhrase")->setText(QLatin1String(kWlPhrase)); W("confirmPassPhrase")->setText(QStringLiteral("correct-horse-43")); },
         "The Passphrase and Confirmed Passphrase are not matched.", "confirmPassPhrase"},
    };
    for (const auto &c : cases) {
        // The refresh puts the device's values back over the edits of the case before. As nothing
        // was written, these are the same at each start.
        ASSERT_TRUE(Reread()) << c.what;
        boxes.texts.clear();
        c.setUp();
        // A mode change lists the survey again: the apply waits for it.
        ASSERT_TRUE(Settle()) << c.what;
        Click(kWlPage, "apply");
        // Comparing the whole list proves that one box appeared and that no second check spoke
        // after it.
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)}) << c.what;
        Q_UNUSED(c.focus);
        EXPECT_TRUE(Settle()) << c.what;
    }
    // The record was cleared once, before the loop, so this covers all the cases together,
    // including the survey lists read on a mode change.
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
    EXPECT_EQ(WaitDialog(), nullptr);
}

TEST_F(Trx5720Wireless, TheSiteSurveyListsAndAClickFillsTheFirstFreePartner)
{
    // The first address is new and the second is already the device's first partner, one entry for
    // each outcome of a click.
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("wdssurvey"),
                                {{{QStringLiteral("bssid"), QStringLiteral("00A0C9AAAA01")}, {QStringLiteral("ssid"), QStringLiteral("north")}},
                                 {{QStringLiteral("bssid"), QStringLiteral("00A0C9000001")}, {QStringLiteral("ssid"), QStringLiteral("south")}}}));
    ASSERT_TRUE(WdsDevice());
    ASSERT_TRUE(OpenWireless());
    ASSERT_TRUE(sim->ClearSets(Device()));
    Click(kWlPage, "scan");
    auto *list = W<CNotifyListCtrl>("surveyList");
    // Waiting for the rows alone could end before the read has finished, while the status line and
    // the button are still those of a running scan.
    ASSERT_TRUE(WaitFor([&] { return !AnyBusy() && list->RowCount() == 2; }, 10000)) << Status().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_TRUE(W<QPushButton>("scan")->isEnabled());
    // Fields 1 and 2 hold the loaded partners, so the address goes into field 3.
    list->SelectItem(0);
    EXPECT_EQ(Partners().mid(0, 3), (QStringList{QStringLiteral("00A0C9000001"), QStringLiteral("00A0C9000002"),
                                                 QStringLiteral("00A0C9AAAA01")}));
    list->SelectItem(1);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The same MAC address has been added!")});
    EXPECT_EQ(W("wdsMac4")->text(), QString());
    // All eight full: the click changes nothing.
    for (int k = 4; k <= 8; ++k)
        W(QStringLiteral("wdsMac%1").arg(k).toLatin1().constData())->setText(QStringLiteral("00A0C90001%1").arg(k, 2, 10, QLatin1Char('0')));
    // Field 3 gives up the surveyed address. Otherwise the click below would meet the check for a
    // repeated address, and not the case of eight full fields.
    W("wdsMac3")->setText(QStringLiteral("00A0C90000EE"));
    boxes.texts.clear();
    const QStringList before = Partners();
    list->SelectItem(0);
    EXPECT_EQ(Partners(), before);
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The clicks in the list fill fields and write nothing, so the single set is the one that
    // started the scan.
    EXPECT_EQ(sim->Sets(Device()).size(), 1) << "the scan's refresh object alone";
}

TEST_F(Trx5720Wireless, OmittedServerObjectsLeaveThePageUsableAndSecretsStayOffThePane)
{
    // The objects are left out before the window opens, so the very first read already has to do
    // without them.
    ASSERT_TRUE(sim->Omit(Device(), {kWlAccounting, kWlBackupRadius}));
    ASSERT_TRUE(OpenWireless());
    EXPECT_EQ(W("ssid")->text(), QStringLiteral("Norvale-TRX"));
    ASSERT_TRUE(sim->ClearSets(Device()));
    Pick("securityChoice", QStringLiteral("WPA-Personal"));
    Type("passPhrase", QLatin1String(kWlPhrase));
    Type("confirmPassPhrase", QLatin1String(kWlPhrase));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_EQ(SetOids().last(), QStringList{kWlDeviceApply});
    EXPECT_FALSE(AllSets().join(u' ').contains(kWlAccountingStatus));
    // These three fields must hide their text whatever security is chosen, so the enterprise ones
    // are checked although WPA-Personal is in use.
    EXPECT_EQ(W("passPhrase")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(W("radiusSecret")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(W("accountingSecret")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(Status().contains(QLatin1String(kWlPhrase)));
}

// A key of the third size (32 hexadecimal digits) shows under that size, and
// the length check takes the same limit: the key goes out unrefused.
TEST_F(Trx5720Wireless, AThirdSizeKeyFromTheDeviceKeepsItsSizeAndPassesTheCheck)
{
    // 32 hexadecimal digits are 128 bits. With WEP's initialisation vector of 24 bits that makes
    // the 152 by which the size is listed.
    const QString key(32, u'a');
    // The key and its entry method are on the device before the page opens, so the page has to
    // work out the size from what it reads and not from a user's choice.
    ASSERT_TRUE(sim->SetValue(Device(), Trx(QStringLiteral("2.1.3.3.2.2.1.3.1")), u's', key));
    ASSERT_TRUE(sim->SetValue(Device(), Trx(QStringLiteral("2.1.3.3.2.2.1.2.1")), u'i', QStringLiteral("2")));
    ASSERT_TRUE(sim->SetValue(Device(), Trx(QStringLiteral("2.1.3.3.2.1.1.2.1")), u'i', QStringLiteral("1")));
    ASSERT_TRUE(OpenWireless());
    EXPECT_EQ(W<QComboBox>("keyType")->currentText(), QStringLiteral("HEX"));
    EXPECT_EQ(W<QComboBox>("keySize")->currentText(), QStringLiteral("152 Bits"));
    EXPECT_EQ(W("key1")->text(), key);
    ASSERT_TRUE(sim->ClearSets(Device()));
    // Nothing was edited. The apply takes the loaded key through the same length check that a
    // typed one meets.
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_TRUE(AllSets().contains(Trx(QStringLiteral("2.1.3.3.2.2.1.2.1")) + QStringLiteral("=2")))
        << "the chosen key's entry method goes with it";
    EXPECT_EQ(SetOids().last(), QStringList{kWlDeviceApply});
}

// The Grouping page reads load balancing and the user limit each from its
// own object: the load balance's object is not the user limit's.
TEST_F(Trx5720Wireless, TheGroupingPageReadsLoadBalanceAndUserLimitFromTheirOwnObjects)
{
    // The two values differ, so a page that read one object for both fields would show a wrong
    // one.
    ASSERT_TRUE(sim->SetValue(Device(), kWlLoadBalance, u'i', QStringLiteral("0")));
    ASSERT_TRUE(sim->SetValue(Device(), kWlUserLimit, u'i', QStringLiteral("20")));
    ASSERT_TRUE(Open());
    // The page is refreshed without being chosen in the window, which keeps other pages' reads out
    // of this test.
    CSettingsPage *grouping = Page(QStringLiteral("Grouping"));
    ASSERT_NE(grouping, nullptr);
    ASSERT_TRUE(grouping->Refresh());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Field<QComboBox>(QStringLiteral("Grouping"), "loadBalance")->currentText(), QStringLiteral("Disable"));
    EXPECT_EQ(Field<QLineEdit>(QStringLiteral("Grouping"), "userLimit")->text(), QStringLiteral("20"));
}

// The requests of a device's read log that asked for exactly `oids`.
int RequestsOfExactly(const QList<apsim::ObjectReadRecord> &reads, const QStringList &oids)
{
    // The log has one record per object, so the ids are first gathered by request number. The
    // comparison then covers content and order: a request with one id more, or with the same ids
    // in another order, does not count.
    QMap<int, QStringList> requests;
    for (const apsim::ObjectReadRecord &read : reads)
        requests[read.request] << read.oid;
    // A QMap iterator yields the value, so std::count compares the id lists and not the request
    // numbers.
    return int(std::count(requests.cbegin(), requests.cend(), oids));
}

// Each refresh reads the encryption and the authentication of Multi-SSID 1
// to 7 (the device's SSIDs 2 to 8), each table in a request of its own,
// into hidden holders: what the device holds there changes nothing the
// page shows, and no apply writes them. Their binders live and go with the
// page.
TEST_F(Trx5720Wireless, EachRefreshReadsTheMultiSsidSecurityIntoHoldersAndShowsNothingOfIt)
{
    const QString authentication = Trx(QStringLiteral("3.3.3.1.5."));
    const QString encryption = Trx(QStringLiteral("3.3.3.1.6."));
    QStringList authenticationOids, encryptionOids;
    // Multi-SSID k lives in slot k + 1, so the seven of them take the slots 2 to 8.
    for (int slot = 2; slot <= 8; ++slot) {
        authenticationOids << authentication + QString::number(slot);
        encryptionOids << encryption + QString::number(slot);
    }
    // Cleared before the window opens, so that the first refresh is in the count.
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(OpenWireless());
    CSettingsPage *page = Page(kWlPage);
    // Recognises a binder by its complete list of ids, in order, because it has no name to search
    // for. The QPointer becomes null when the binder is deleted, which the end of the test relies
    // on.
    const auto binderOf = [page](const QStringList &oids) {
        QPointer<CPageBinder> found;
        for (CPageBinder *binder : page->findChildren<CPageBinder *>()) {
            QStringList own;
            for (int e = 0; e < binder->VarList().GetCount(); ++e)
                own << QLatin1String(binder->VarList().GetAt(e)->oid);
            if (own == oids)
                found = binder;
        }
        return found;
    };
    QPointer<CPageBinder> authenticationBinder = binderOf(authenticationOids);
    QPointer<CPageBinder> encryptionBinder = binderOf(encryptionOids);
    ASSERT_FALSE(authenticationBinder.isNull()) << "a binder of the seven authentications";
    ASSERT_FALSE(encryptionBinder.isNull()) << "a binder of the seven encryptions";
    EXPECT_EQ(RequestsOfExactly(sim->Gets(Device()), authenticationOids), 1);
    EXPECT_EQ(RequestsOfExactly(sim->Gets(Device()), encryptionOids), 1);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(W<QComboBox>(QStringLiteral("mssidAuthentication%1").arg(k).toLatin1().constData())->currentText(),
                  QStringLiteral("Open System")) << k;
        EXPECT_EQ(W<QComboBox>(QStringLiteral("mssidEncryption%1").arg(k).toLatin1().constData())->currentText(),
                  QStringLiteral("Disable")) << k;
    }

    // The other networks' security changed on the device: the holders take
    // it, the page shows what it showed.
    const QStringList shown = Shown(page);
    // The new values differ from the first ones in both tables: 7 reads as WPA2-Enterprise where
    // Open System stood, and 1 as Enable where Disable stood.
    for (int slot = 2; slot <= 8; ++slot) {
        ASSERT_TRUE(sim->SetValue(Device(), authentication + QString::number(slot), u'i', QStringLiteral("7")));
        ASSERT_TRUE(sim->SetValue(Device(), encryption + QString::number(slot), u'i', QStringLiteral("1")));
    }
    ASSERT_TRUE(Reread());
    EXPECT_EQ(Shown(page), shown);
    // The read log has not been cleared since the opening, so two means one request for each of
    // the two refreshes.
    EXPECT_EQ(RequestsOfExactly(sim->Gets(Device()), authenticationOids), 2);
    EXPECT_EQ(RequestsOfExactly(sim->Gets(Device()), encryptionOids), 2);
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(W<QComboBox>(QStringLiteral("mssidAuthentication%1").arg(k).toLatin1().constData())->currentText(),
                  QStringLiteral("WPA2-Enterprise")) << k;
        EXPECT_EQ(W<QComboBox>(QStringLiteral("mssidEncryption%1").arg(k).toLatin1().constData())->currentText(),
                  QStringLiteral("Enable")) << k;
    }

    // An apply writes neither table.
    ASSERT_TRUE(sim->ClearSets(Device()));
    Type("ssid", QStringLiteral("Lab-AP"));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    // An empty record would let the loop below pass without looking at anything.
    ASSERT_FALSE(AllSets().isEmpty());
    for (const QString &set : AllSets())
        EXPECT_FALSE(set.startsWith(authentication) || set.startsWith(encryption)) << set.toStdString();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();

    // Closing the window deletes the page in later turns of the event loop, so the test pumps
    // events until the first pointer is null.
    Api().exit();
    EXPECT_TRUE(awtest::PumpUntil([&] { return authenticationBinder.isNull(); }, 5000)) << "deleted with the page";
    EXPECT_TRUE(encryptionBinder.isNull()) << "deleted with the page";
}

// The Grouping page's Ethernet link status is bound to a binder of its own,
// made and deleted with the page, that neither the page's refresh nor the
// load balance a WDS apply switches off reads or writes.
TEST_F(Trx5720Wireless, TheGroupingPagesLinkStatusBinderIsNeverReadOrWritten)
{
    const QString linkStatus = Trx(QStringLiteral("3.2.1.1.5.1"));
    // The WDS mode makes the apply switch load balancing off, a write to the same group of objects
    // as the link status.
    ASSERT_TRUE(WdsDevice());
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(OpenWireless());
    CSettingsPage *grouping = Page(QStringLiteral("Grouping"));
    ASSERT_NE(grouping, nullptr);
    QPointer<CPageBinder> link;
    for (CPageBinder *binder : grouping->findChildren<CPageBinder *>()) {
        // A binder without entries has no first one, so the pointer is tested before its id is
        // read.
        const SnmpVarEntry *entry = binder->VarList().GetAt(0);
        if (entry && QLatin1String(entry->oid) == linkStatus)
            link = binder;
    }
    ASSERT_FALSE(link.isNull()) << "the page makes the link status's binder";
    EXPECT_EQ(link->VarList().GetCount(), 1);
    // The page owns the binder as a child object, but its list of binders leaves it out. That list
    // is what keeps the link status out of the reads and writes tested below.
    EXPECT_FALSE(grouping->Binders().contains(link.data())) << "not one the page's refresh or apply runs";
    QPointer<QLineEdit> status = Field<QLineEdit>(QStringLiteral("Grouping"), "linkStatus");
    ASSERT_FALSE(status.isNull());
    EXPECT_FALSE(status->isEnabled());

    // Both routes that could touch the object are run: the Grouping page's own refresh and then
    // the Wireless page's apply.
    ASSERT_TRUE(grouping->Refresh());
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    // Confirms that the apply did write to the load balance, so the missing link status is not
    // just the result of an apply that sent nothing.
    EXPECT_TRUE(AllSets().contains(kWlLoadBalance + QStringLiteral("=0"))) << AllSets().join(u' ').toStdString();
    EXPECT_FALSE(AllSets().join(u' ').contains(linkStatus));
    for (const apsim::ObjectReadRecord &read : sim->Gets(Device()))
        EXPECT_NE(read.oid, linkStatus) << read.kind.toStdString();
    EXPECT_TRUE(status->text().isEmpty());

    Api().exit();
    awtest::DrainEvents();   // the window goes, its pages with it
    EXPECT_TRUE(link.isNull()) << "deleted with the page";
    EXPECT_TRUE(status.isNull());
}

TEST_F(Trx5720Wireless, TheBandPageInEachModeAndSecurityChoiceAsPictures)
{
    ASSERT_TRUE(OpenWireless());
    frame->resize(900, 700);
    const struct
    {
        const char *mode;
        const char *security;
        const char *file;
    } shots[] = {{"Access Point", "Open System", "trx5720_wireless_ap_open.png"},
                 {"Access Point", "WPA-Enterprise", "trx5720_wireless_ap_enterprise.png"},
                 {"WDS", "WPA-Personal", "trx5720_wireless_wds_personal.png"},
                 {"Wireless Client", "WPA-Personal", "trx5720_wireless_client.png"}};
    for (const auto &shot : shots) {
        // The mode is picked before the security, because it decides which security choices are
        // offered.
        Pick("apMode", QLatin1String(shot.mode));
        Pick("securityChoice", QLatin1String(shot.security));
        if (QLatin1String(shot.security) == QLatin1String("Open System"))
            Pick("encryption", QStringLiteral("Enable"));
        // Lets the layout react to the new choices before the picture is taken.
        QApplication::processEvents();
        // The picture is of the widget inside the scroll area, so it also holds what lies outside
        // the visible part.
        Grab(W<QScrollArea>("wirelessScroll")->widget(), QLatin1String(shot.file));
    }
    EXPECT_TRUE(W<QGroupBox>("accessProtectionGroup")->isVisibleTo(Page(kWlPage)) == false);
}

// The two visible selectors over the device's kind, per AP mode, both ways:
// a kind from the device shows as a security choice and a WPA mode (and the
// kind is what the mode can carry), and a choice names the kind written.
TEST_F(Trx5720Wireless, TheSecuritySelectorsMapOntoTheDevicesKindInEachApMode)
{
    ASSERT_TRUE(OpenWireless());
    bool multiSsidOn = false;
    // The Multi-SSID state comes from a local variable from now on, so a case can switch it
    // without a write to the device or another page.
    Sources()->mssidState = [&multiSsidOn] { return multiSsidOn ? 1 : 0; };
    auto *kind = W<QComboBox>("authenticationValue");
    auto *securityChoice = W<QComboBox>("securityChoice");
    auto *wpaMode = W<QComboBox>("wpaMode");
    // The user's choice of the AP mode lays the page out again.
    const auto chooseMode = [this](const char *mode) {
        Pick("apMode", QLatin1String(mode));
        return Settle();
    };
    enum Way { Shown, Chosen };
    // Some rules the cases hold to: the WDS and client modes have no enterprise kinds, so in WDS
    // with AP a WPA2-Enterprise from the device becomes WPA2-Personal, and WPA-Enterprise falls
    // back to Open System. In Access Point mode a kind without a matching choice leaves the
    // selector empty and the kind unchanged. Shared Key survives in WDS while Multi-SSID is on.
    const struct
    {
        Way way;
        const char *mode;
        bool multiSsid;
        const char *kind;      // Shown: the device's; Chosen: the one before
        const char *security;  // Shown: expected; Chosen: picked
        const char *wpaMode;   // as security (null: not picked)
        const char *result;    // the kind the device is written
    } cases[] = {
        {Shown, "Access Point", false, "WPA2-Enterprise", "WPA-Enterprise", "WPA2 Only", "WPA2-Enterprise"},
        {Shown, "Access Point", false, "WPA-Personal", "WPA-Personal", "WPA Only", "WPA-Personal"},
        {Shown, "Access Point", false, "WPA-Auto-Personal", "WPA-Personal", "Auto (WPA or WPA2)", "WPA-Auto-Personal"},
        {Shown, "Access Point", false, "Open System / Shared Key", "", "Auto (WPA or WPA2)", "Open System / Shared Key"},
        {Shown, "Access Point", true, "Shared Key", "", "Auto (WPA or WPA2)", "Shared Key"},
        {Shown, "WDS with AP", false, "WPA2-Enterprise", "WPA-Personal", "WPA2 Only", "WPA2-Personal"},
        {Shown, "WDS with AP", false, "WPA-Enterprise", "Open System", "Auto (WPA or WPA2)", "Open System"},
        {Shown, "WDS", false, "WPA-Auto-Personal", "Open System", "WPA2 Only", "Open System"},
        {Shown, "WDS", true, "Shared Key", "Shared Key", "WPA2 Only", "Shared Key"},
        {Shown, "Wireless Client", false, "Shared Key", "Open System", "Auto (WPA or WPA2)", "Open System"},
        {Shown, "Wireless Client", false, "WPA2-Enterprise", "WPA-Personal", "WPA2 Only", "WPA2-Personal"},
        {Chosen, "Access Point", false, "Open System", "WPA-Enterprise", "Auto (WPA or WPA2)", "WPA-Auto-Enterprise"},
        {Chosen, "Access Point", false, "Open System", "WPA-Enterprise", "WPA2 Only", "WPA2-Enterprise"},
        {Chosen, "Access Point", false, "Open System", "WPA-Personal", "WPA Only", "WPA-Personal"},
        {Chosen, "Access Point", false, "WPA-Personal", "Shared Key", nullptr, "Shared Key"},
        {Chosen, "WDS with AP", false, "Open System", "WPA-Personal", "Auto (WPA or WPA2)", "WPA-Auto-Personal"},
        {Chosen, "WDS", false, "Open System", "WPA-Personal", nullptr, "WPA2-Personal"},
        {Chosen, "Wireless Client", false, "WPA-Personal", "Open System", nullptr, "Open System"},
    };
    for (const auto &c : cases) {
        const std::string what = std::string(c.mode) + " / " + c.kind + " / " + c.security;
        multiSsidOn = c.multiSsid;
        // Setting the hidden selector puts the kind in place as a read would, and the mode chosen
        // next derives the two visible selectors from it.
        kind->setCurrentIndex(kind->findText(QLatin1String(c.kind)));
        // findText gives -1 for an unknown name, which would clear the selector, so a mistyped
        // kind stops the test here.
        ASSERT_GE(kind->currentIndex(), 0) << what;
        ASSERT_TRUE(chooseMode(c.mode)) << what;
        if (c.way == Chosen) {
            Pick("securityChoice", QLatin1String(c.security));
            // The security goes first, as it settles which WPA modes can be picked. A null mode
            // leaves the page's own in place: plain WDS with WPA-Personal ends in WPA2-Personal.
            if (c.wpaMode)
                Pick("wpaMode", QLatin1String(c.wpaMode));
        }
        EXPECT_EQ(kind->currentText(), QLatin1String(c.result)) << what;
        EXPECT_EQ(securityChoice->currentText(), QLatin1String(c.security)) << what;
        if (c.wpaMode) {
            EXPECT_EQ(wpaMode->currentText(), QLatin1String(c.wpaMode)) << what;
        }
    }
    // The plain WDS mode offers one WPA mode, fixed; Shared Key forces
    // encryption on.
    ASSERT_TRUE(chooseMode("WDS"));
    EXPECT_EQ(wpaMode->count(), 1);
    EXPECT_FALSE(wpaMode->isEnabled());
    Pick("securityChoice", QStringLiteral("Shared Key"));
    EXPECT_EQ(W<QComboBox>("encryption")->currentText(), QStringLiteral("Enable"));
    EXPECT_FALSE(W<QComboBox>("encryption")->isEnabled());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// With the VLANs on and Network Access Protection enabled, leaving
// WPA-Enterprise warns and switches the protection off.
TEST_F(Trx5720Wireless, LeavingEnterpriseWithVlansOnSwitchesAccessProtectionOff)
{
    ASSERT_TRUE(OpenWireless());
    bool vlanOn = false;
    // The page asks this function for the VLAN state, so changing the local variable is enough to
    // switch the VLANs between cases.
    Sources()->vlanStatus = [&vlanOn] { return vlanOn; };
    auto *protection = W<QComboBox>("accessProtection");
    // The second case picks WPA-Enterprise again, which is no leaving, and the third leaves it
    // with the VLANs off. In both the protection stays on and no box appears.
    const struct
    {
        bool vlan;
        const char *security;
        bool warned;
    } cases[] = {{true, "WPA-Personal", true}, {true, "WPA-Enterprise", false}, {false, "Open System", false}};
    for (const auto &c : cases) {
        vlanOn = c.vlan;
        boxes.texts.clear();
        // Each case first returns to WPA-Enterprise and switches the protection on, since the one
        // before may have left both changed.
        Pick("securityChoice", QStringLiteral("WPA-Enterprise"));
        protection->setCurrentIndex(1);
        Pick("securityChoice", QLatin1String(c.security));
        EXPECT_EQ(boxes.texts.size(), c.warned ? 1 : 0) << c.security;
        if (c.warned) {
            EXPECT_EQ(boxes.texts.value(0),
                      QStringLiteral("VLAN will disabled when Authencation is not configured in 'WPA-Enterprise'."));
        }
        EXPECT_EQ(protection->currentIndex(), c.warned ? 0 : 1) << c.security;
    }
}

// The refresh runs the VLAN, Multi-SSID and performance pages' loads once
// each, in that order.
TEST_F(Trx5720Wireless, TheRefreshRunsTheOtherPagesLoadsOnceInTurn)
{
    ASSERT_TRUE(OpenWireless());
    QStringList loads;
    // The replacements go in after the window has opened, so that the loads made while opening are
    // not in the list.
    Sources()->loadVlanTable = [&loads] { loads << QStringLiteral("vlan"); };
    Sources()->loadMultiSsidForWireless = [&loads] { loads << QStringLiteral("multi-ssid"); };
    Sources()->refreshPerformance = [&loads] { loads << QStringLiteral("performance"); };
    ASSERT_TRUE(Reread());
    EXPECT_EQ(loads, (QStringList{QStringLiteral("vlan"), QStringLiteral("multi-ssid"), QStringLiteral("performance")}));
}

// The hidden second radio page takes the copies of the server settings and
// prepares its keys on each refresh; nothing of it is read or written.
TEST_F(Trx5720Wireless, TheHiddenSecondRadioTakesTheCopiesAndIsNeverAskedFor)
{
    ASSERT_TRUE(OpenWireless());
    QWidget *second = Page(kWlPage)->findChild<QWidget *>(QStringLiteral("secondRadio"));
    ASSERT_NE(second, nullptr);
    // The hidden page's fields carry the first radio's names behind the prefix radio2, which keeps
    // the two sets apart in a lookup.
    const auto field = [second](const char *name) { return second->findChild<QLineEdit *>(QStringLiteral("radio2") + QLatin1String(name)); };
    const auto list = [second](const char *name) { return second->findChild<QComboBox *>(QStringLiteral("radio2") + QLatin1String(name)); };
    ASSERT_TRUE(sim->ClearGets(Device()));
    ASSERT_TRUE(sim->ClearSets(Device()));
    // HEX keys, the second chosen: its digit pairs become characters.
    list("keyType")->setCurrentIndex(0);
    list("validKey")->setCurrentIndex(1);
    // Both keys are digits in pairs, so the first would turn into "12" if it were converted as
    // well. Just the chosen second one is: 41, 42 and 43 are the codes of A, B and C, and the
    // first ends up empty.
    field("key1")->setText(QStringLiteral("3132"));
    field("key2")->setText(QStringLiteral("414243"));
    ASSERT_TRUE(Reread());
    // Keys and secrets are compared without being printed.
    EXPECT_TRUE(field("key2")->text() == QLatin1String("ABC"));
    EXPECT_TRUE(field("key1")->text().isEmpty());
    Pick("securityChoice", QStringLiteral("WPA-Enterprise"));
    auto *radius = W<CNotifyIPAddressCtrl>("radiusServer");
    radius->SetAddress(QStringLiteral("10.77.0.5"));
    // The signal is sent by hand so that the copying runs as it does after a user's edit.
    emit radius->Changed();
    Type("radiusPort", QStringLiteral("1812"));
    Type("radiusSecret", QLatin1String(kWlSecret));
    Pick("accountingMode", QStringLiteral("Enable"));
    auto *accounting = W<CNotifyIPAddressCtrl>("accountingServer");
    accounting->SetAddress(QStringLiteral("10.77.0.6"));
    emit accounting->Changed();
    Type("accountingPort", QStringLiteral("1813"));
    // Each setting has two copies, one of them under the same name with an x in front.
    for (const char *name : {"radiusServer", "xradiusServer"})
        EXPECT_EQ(field(name)->text(), QStringLiteral("10.77.0.5")) << name;
    for (const char *name : {"radiusPort", "xradiusPort"})
        EXPECT_EQ(field(name)->text(), QStringLiteral("1812")) << name;
    for (const char *name : {"radiusSecret", "xradiusSecret"})
        EXPECT_TRUE(field(name)->text() == QLatin1String(kWlSecret)) << name;
    for (const char *name : {"accountingServer", "xaccountingServer"})
        EXPECT_EQ(field(name)->text(), QStringLiteral("10.77.0.6")) << name;
    for (const char *name : {"accountingPort", "xaccountingPort"})
        EXPECT_EQ(field(name)->text(), QStringLiteral("1813")) << name;
    for (const char *name : {"accountingMode", "xaccountingMode"})
        EXPECT_EQ(list(name)->currentText(), QStringLiteral("Enable")) << name;
    W("accountingSecret")->setText(QStringLiteral("acct-s3cret"));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_FALSE(second->isVisible());
    // The second radio's objects are the .2 instances of the basic table.
    const QString basic = Trx(QStringLiteral("2.1.3.3.1.1.1."));
    QStringList touched;
    for (const apsim::ObjectReadRecord &get : sim->Gets(Device()))
        touched << get.oid;
    for (const apsim::SetRecord &set : sim->Sets(Device()))
        touched << set.oid;
    // Without this, an empty log would pass the loop below without a comparison.
    EXPECT_FALSE(touched.isEmpty());
    for (const QString &oid : std::as_const(touched))
        EXPECT_FALSE(oid.startsWith(basic) && oid.endsWith(QLatin1String(".2"))) << oid.toStdString();
}

// The channel width is the user's only where the radio's standards (the
// device's wireless mode) include 802.11n, and never on channel 165.
TEST_F(Trx5720Wireless, TheChannelWidthFollowsTheRadiosStandards)
{
    ASSERT_TRUE(OpenWireless());
    auto *width = W<QComboBox>("channelWidth");
    // The cases cover the ten modes in their band and then repeat 7 and 9 on channel 165. Mode 9
    // is the telling pair: the width is free on channel 36 and locked on 165.
    const struct
    {
        const char *mode;  // 0 802.11b, 1 g, 2 n, 3 b/g, 4 b/n, 5 g/n, 6 b/g/n, 7 a, 8 n, 9 a/n
        const char *band;  // 0 2.4GHz, 1 5GHz
        const char *channel;
        bool enabled;
    } cases[] = {
        {"0", "0", "6", false},   {"1", "0", "6", false},  {"2", "0", "6", true},    {"3", "0", "6", false},
        {"4", "0", "6", true},    {"5", "0", "6", true},   {"6", "0", "6", true},    {"7", "1", "36", false},
        {"8", "1", "36", true},   {"9", "1", "36", true},  {"7", "1", "165", false}, {"9", "1", "165", false},
    };
    // The device's list of 5 GHz channels must contain 36 and 165 before the loop, or the page
    // could not select them.
    ASSERT_TRUE(sim->SetValue(Device(), kWlChannelList5, u's', QStringLiteral("36 40 149 165")));
    for (const auto &c : cases) {
        const std::string what = std::string("mode ") + c.mode + ", channel " + c.channel;
        ASSERT_TRUE(sim->SetValue(Device(), kWlWifiMode, u'i', QLatin1String(c.mode)));
        ASSERT_TRUE(sim->SetValue(Device(), kWlBand, u'i', QLatin1String(c.band)));
        ASSERT_TRUE(sim->SetValue(Device(), kWlChannel, u'i', QLatin1String(c.channel)));
        ASSERT_TRUE(Reread()) << what;
        // If the page had settled on another channel, the width check would say nothing about this
        // case, so the test stops here.
        ASSERT_EQ(W<QComboBox>("channel")->currentText(), QLatin1String(c.channel)) << what;
        EXPECT_EQ(width->isEnabled(), c.enabled) << what;
    }
    // The user leaving channel 165 of an 802.11a/n radio frees the width.
    Pick("channel", QStringLiteral("40"));
    EXPECT_TRUE(width->isEnabled());
}

// The device's WMM switch is the performance page's: the wireless page
// neither writes it nor takes it for the radio's standards.
TEST_F(Trx5720Wireless, AnApplyAfterThePerformancePagesWmmKeepsTheWidthRule)
{
    // 6 stands for 802.11b/g/n, a mode in which the width is the user's.
    ASSERT_TRUE(sim->SetValue(Device(), kWlWifiMode, u'i', QStringLiteral("6")));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Choose(2, QStringLiteral("Performance")) && Settle());
    auto *wmm = Field<QComboBox>(QStringLiteral("Performance"), "wmm");
    const int disable = wmm->findText(QStringLiteral("Disable"));
    ASSERT_GE(disable, 0);
    wmm->setCurrentIndex(disable);
    // The signal that a user's choice would give, which setCurrentIndex does not send.
    emit wmm->activated(disable);
    Click(QStringLiteral("Performance"), "perfApply");
    ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    // The rest of the test rests on a WMM of 0 being on the device, so a different value ends it
    // here.
    ASSERT_EQ(DeviceValue(Device(), kWlWmm), QStringLiteral("0")) << "the performance page wrote its WMM";
    ASSERT_TRUE(Choose(kBasicFolder, kWlPage) && Settle());
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(SetOids().last(), QStringList{kWlDeviceApply}) << "the apply went through";
    // This is where a mix-up would show: the 0 of WMM, taken for the radio's standards, would mean
    // 802.11b and lock the width.
    EXPECT_TRUE(W<QComboBox>("channelWidth")->isEnabled()) << "802.11b/g/n has 40 MHz channels";
    const QString sent = AllSets().join(u' ');
    EXPECT_FALSE(sent.contains(kWlWmm)) << "WMM is left to the performance page";
    EXPECT_FALSE(sent.contains(kWlWifiMode)) << "the standards are left to the performance page";
    EXPECT_EQ(DeviceValue(Device(), kWlWmm), QStringLiteral("0"));
}

// Each new AP mode or security choice puts the group key interval the
// device gave back; a client's SSID broadcast is off and fixed, and so is
// its group key, which the apply then writes as loaded.
TEST_F(Trx5720Wireless, EachNewChoicePutsTheLoadedGroupKeyBackAndAClientKeepsItsSsidQuiet)
{
    // Set before the window opens, so that 3600 is the value loaded and 600, typed later, is
    // recognisably not.
    ASSERT_TRUE(sim->SetValue(Device(), Trx(QStringLiteral("2.1.3.3.2.1.1.6.1")), u'i', QStringLiteral("3600")));
    ASSERT_TRUE(OpenWireless());
    QLineEdit *interval = W("groupKeyInterval");
    auto *broadcast = W<QComboBox>("ssidBroadcast");
    ASSERT_EQ(interval->text(), QStringLiteral("3600"));
    // The cases build on one another and must stay in this order: the client's security is picked
    // while the client mode from the case before is still in force, and the last case leaves that
    // mode again.
    const struct
    {
        const char *what;
        std::function<void()> choose;
        bool clientFixed;
    } cases[] = {
        {"security choice", [this] { Pick("securityChoice", QStringLiteral("WPA-Personal")); }, false},
        {"WPA mode", [this] { Pick("wpaMode", QStringLiteral("WPA2 Only")); }, false},
        {"AP mode", [this] { Pick("apMode", QStringLiteral("WDS with AP")); }, false},
        {"client mode", [this] { Pick("apMode", QStringLiteral("Wireless Client")); }, true},
        {"client's security", [this] { Pick("securityChoice", QStringLiteral("Open System")); }, true},
        {"back to Access Point", [this] { Pick("apMode", QStringLiteral("Access Point")); }, false},
    };
    for (const auto &c : cases) {
        // Puts a different number in the field, so that the 3600 found afterwards must have been
        // put back by the choice. It is done in client mode too, where the field is disabled but
        // setText still works.
        interval->setText(QStringLiteral("600"));
        c.choose();
        EXPECT_EQ(interval->text(), QStringLiteral("3600")) << c.what;
        EXPECT_EQ(interval->isEnabled(), !c.clientFixed) << c.what;
        EXPECT_EQ(broadcast->isEnabled(), !c.clientFixed) << c.what;
        if (c.clientFixed) {
            EXPECT_EQ(broadcast->currentText(), QStringLiteral("Disable")) << c.what;
        }
    }
    // No refresh has run since the client mode, so the device's own setting has not been read
    // back. A refresh in Access Point mode would show it again.
    EXPECT_EQ(broadcast->currentText(), QStringLiteral("Disable")) << "leaving the client mode keeps the choice";
    // A client apply sends the broadcast off.
    Pick("apMode", QStringLiteral("Wireless Client"));
    Pick("securityChoice", QStringLiteral("WPA-Personal"));
    Type("passPhrase", QLatin1String(kWlPhrase));
    Type("confirmPassPhrase", QLatin1String(kWlPhrase));
    // The mode change starts a read of its own, which has to end before the record is cleared and
    // the apply begins.
    ASSERT_TRUE(Settle()) << "the mode's survey list is read";
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    const QStringList all = AllSets();
    ASSERT_FALSE(all.isEmpty());
    // 4 is the client mode. The broadcast goes out as 0 and the group key interval as 3600,
    // although both fields are disabled: being fixed on the page does not keep them out of the
    // write.
    EXPECT_TRUE(all.contains(kWlApMode + QStringLiteral("=4")));
    EXPECT_TRUE(all.contains(Trx(QStringLiteral("2.1.3.3.1.1.1.2.1")) + QStringLiteral("=0")));
    EXPECT_TRUE(all.contains(Trx(QStringLiteral("2.1.3.3.2.1.1.6.1")) + QStringLiteral("=3600")));
    EXPECT_EQ(SetOids().last(), QStringList{kWlDeviceApply});
}

} // namespace
} // namespace trxtest
