// The status pages of the TRX-5720 window against a simulated device: the
// device information page (its texts, the security text by the radio's
// settings, "Wrong!" for a silent device), the client list (none, 32
// stations) with its count and the joined client list, the traffic
// counters with Clear, and the WDS links under their channel title.

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>

namespace trxtest {
namespace {

// The radio settings the security text is made from: authentication, encryption, key, cipher and
// key type. Their values are listed case by case in kSecurity.
const QString kAuthentication = Trx(QStringLiteral("2.1.3.3.2.1.1.1.1"));
const QString kEncryption = Trx(QStringLiteral("2.1.3.3.2.1.1.2.1"));
const QString kKey = Trx(QStringLiteral("3.3.3.1.8.1"));
const QString kCipher = Trx(QStringLiteral("3.3.3.1.10.1"));
const QString kKeyType = Trx(QStringLiteral("3.3.3.1.12.1"));
const QString kWlanClear = Trx(QStringLiteral("5.2.2.1.1.1.16.1"));
const QString kEthernetClear = Trx(QStringLiteral("5.2.1.1.1.1.16.1"));

class Trx5720StatusPages : public Trx5720Pages
{
protected:
    // Choosing a page makes it read the device again, even if it is already the one shown. The
    // tests rely on this: they change a value on the device, call Show and expect the new value.
    bool Show(const QString &item)
    {
        return Choose(kStatusFolder, item) && Settle();
    }
    // Joins the cells of each top-level row with '|'. The client and WDS pages both name their
    // list "visibleList", so the lookup needs the page.
    QStringList Rows(const QString &page) const
    {
        QStringList rows;
        auto *list = Field<QTreeWidget>(page, "visibleList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            rows << cells.join(u'|');
        }
        return rows;
    }
};

// The security text as the radio's settings make it.
struct SecurityCase
{
    const char *authentication;
    const char *encryption;
    const char *cipher;
    const char *keyType;  // 1 ASCII, 2 HEX
    const char *key;
    const char *shown;
};
// Authentication 4 and 6 give the WPA texts whatever the encryption value, with cipher 2 as AES
// and 3 as TKIP. Authentication 1 without encryption is "None" even with a key set. Otherwise the
// key's length gives the bits: 5 characters or 10 hex digits are 64, 13 characters or 26 hex
// digits are 128. The last case has 16 hex digits, which fits neither length, and is shown as 64.
const SecurityCase kSecurity[] = {
    {"6", "1", "2", "2", "", "WPA2-Personal / AES"},
    {"4", "0", "3", "2", "", "WPA-Personal / TKIP"},
    {"1", "0", "1", "2", "0123456789", "None"},
    {"1", "1", "4", "1", "abcde", "Open System / 64 Bits"},
    {"1", "1", "4", "1", "abcdefghijklm", "Open System / 128 Bits"},
    {"2", "1", "4", "2", "0123456789abcdef0123456789", "Shared Key / 128 Bits"},
    {"2", "1", "4", "2", "0123456789", "Shared Key / 64 Bits"},
    {"1", "1", "4", "2", "0123456789abcdef", "Open System / 64 Bits"},
};

TEST_F(Trx5720StatusPages, TheDevicePageShowsTheDeviceAndItsSecurityText)
{
    ASSERT_TRUE(sim->Configure(Device(), {QStringLiteral("gateway=0.0.0.0"), QStringLiteral("mac=024e56a0fffc")}));
    ASSERT_TRUE(Open());
    const QString page = QStringLiteral("Device Information");
    // Each case writes all five settings, so none depends on what the case before left on the
    // device.
    for (const SecurityCase &c : kSecurity) {
        ASSERT_TRUE(sim->SetValue(Device(), kAuthentication, u'i', QLatin1String(c.authentication)));
        ASSERT_TRUE(sim->SetValue(Device(), kEncryption, u'i', QLatin1String(c.encryption)));
        ASSERT_TRUE(sim->SetValue(Device(), kCipher, u'i', QLatin1String(c.cipher)));
        ASSERT_TRUE(sim->SetValue(Device(), kKeyType, u'i', QLatin1String(c.keyType)));
        ASSERT_TRUE(sim->SetValue(Device(), kKey, u's', QLatin1String(c.key)));
        ASSERT_TRUE(Show(page));
        EXPECT_EQ(Text(page, "security"), QLatin1String(c.shown)) << c.shown;
        EXPECT_EQ(Status(), QStringLiteral("OK!"));
    }
    EXPECT_EQ(Text(page, "gateway"), QStringLiteral("N/A"));
    EXPECT_EQ(Text(page, "ipAddress"), Device());
    EXPECT_EQ(Text(page, "ethernetMac"), QStringLiteral("024E56A0FFFC"));
    EXPECT_EQ(Text(page, "wirelessMac"), QStringLiteral("024E56A0FFFC"));
    // The range runs from the device's MAC plus 1 to the MAC plus 7. With the low digits FFFC the
    // end is FFFC + 7 = 10003, so the carry has to reach the next digit and turn A0 into A1.
    EXPECT_EQ(Text(page, "ssidRange"), QStringLiteral("024E56A0FFFD    ~    024E56A10003"));
    EXPECT_EQ(Text(page, "firmware"), QStringLiteral("v1.00r0011"));
    EXPECT_EQ(Text(page, "cpu"), QStringLiteral("12"));
    EXPECT_EQ(Page(page)->findChild<QGroupBox *>(QStringLiteral("Wireless"))->title(),
              QStringLiteral("Wireless (2.4GHz)"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    Grab(frame, QStringLiteral("trx5720_page_device.png"));
}

// The SSID range counted past FFFFFFFFFFFF ends in twelve zeros with
// "Invalid MAC!", never in an empty text.
TEST_F(Trx5720StatusPages, TheDevicePageRangePastTheLastMacEndsInZeros)
{
    // One below the last MAC: plus 1 still fits and gives FFFFFFFFFFFF, while plus 7 runs past 48
    // bits.
    ASSERT_TRUE(sim->Configure(Device(), {QStringLiteral("mac=fffffffffffe")}));
    ASSERT_TRUE(Open());
    const QString page = QStringLiteral("Device Information");
    // Drops any box raised while the window opened, so the single message expected below comes
    // from this Show.
    boxes.texts.clear();
    ASSERT_TRUE(Show(page));
    EXPECT_EQ(Text(page, "ethernetMac"), QStringLiteral("FFFFFFFFFFFE"));
    EXPECT_EQ(Text(page, "ssidRange"), QStringLiteral("FFFFFFFFFFFF    ~    000000000000"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Invalid MAC!")});
}

// A radio summary that arrives outside the page's own refresh (the client
// page reads it through this page) makes the security text again.
TEST_F(Trx5720StatusPages, ASummaryReadForAnotherPageRedoesTheSecurityText)
{
    ASSERT_TRUE(Open());
    const QString page = QStringLiteral("Device Information");
    ASSERT_TRUE(Show(page));
    EXPECT_EQ(Text(page, "security"), QStringLiteral("None"));
    // Only the device changes here. The device page is not chosen again, so its text can change
    // only through the summary the client page reads.
    ASSERT_TRUE(sim->SetValue(Device(), kAuthentication, u'i', QStringLiteral("6")));
    ASSERT_TRUE(sim->SetValue(Device(), kCipher, u'i', QStringLiteral("2")));
    ASSERT_TRUE(Show(QStringLiteral("Client Information")));
    EXPECT_EQ(Text(page, "security"), QStringLiteral("WPA2-Personal / AES"));
}

TEST_F(Trx5720StatusPages, ASilentDeviceShowsWrongAndNeverOk)
{
    ASSERT_TRUE(Open());
    const QString page = QStringLiteral("Device Information");
    // The device goes down after the window has opened, so it is the page's refresh that meets the
    // silence.
    ASSERT_TRUE(sim->Down(Device()));
    ASSERT_TRUE(Choose(kStatusFolder, page));
    // Unanswered requests have to run out first, hence a far longer wait than for a device that
    // answers.
    ASSERT_TRUE(Settle(60000));
    for (const char *name : {"firmware", "ipAddress", "ssid", "channel", "dataRate"})
        EXPECT_EQ(Text(page, name), QStringLiteral("Wrong!")) << name;
    EXPECT_EQ(Page(page)->findChild<QGroupBox *>(QStringLiteral("Wireless"))->title(),
              QStringLiteral("Wireless(Wrong!)"));
    EXPECT_NE(Status(), QStringLiteral("OK!"));
    EXPECT_FALSE(Status().isEmpty());
    // A refresh that failed must still hand the window back to the user.
    EXPECT_TRUE(frame->isEnabled());
}

// Makes stations whose fields all follow from their number, so that a row can be worked out by
// hand. Station 32 has the MAC 00A0C9 plus 000020 (32 in hex), band 32 % 4 = 0, authentication 32
// % 10 + 1 = 3, rssi 40 + 32 = 72, psm 0 and ssid-index 0. Counting starts at 1, so a count of 0
// gives an empty list.
QList<QHash<QString, QString>> Stations(int count)
{
    QList<QHash<QString, QString>> stations;
    for (int i = 1; i <= count; ++i) {
        stations.append({{QStringLiteral("mac"), QStringLiteral("00A0C9%1").arg(i, 6, 16, QLatin1Char('0')).toUpper()},
                         {QStringLiteral("band"), QString::number(i % 4)},
                         {QStringLiteral("authentication"), QString::number(i % 10 + 1)},
                         {QStringLiteral("rssi"), QString::number(40 + i)},
                         {QStringLiteral("psm"), QString::number(i % 2)},
                         {QStringLiteral("ssid-index"), QString::number(i % 8)}});
    }
    return stations;
}

TEST_F(Trx5720StatusPages, TheClientListHoldsTheDevicesStationsInItsOrder)
{
    ASSERT_TRUE(Open());
    const QString page = QStringLiteral("Client Information");
    // The return to 0 after 32 proves that old rows are removed, both from the page and from the
    // joined list.
    for (const int count : {0, 32, 0}) {
        ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("clients"), Stations(count)));
        ASSERT_TRUE(Show(page));
        const QStringList rows = Rows(page);
        ASSERT_EQ(rows.size(), count);
        EXPECT_EQ(Text(page, "stationCount"), QString::number(count));
        EXPECT_EQ(Text(page, "heading"), QStringLiteral("Station association (2.4GHz) :"));
        EXPECT_EQ(Joined<QStringList>("Clients").size(), count);
        // first() and last() need a list that is not empty, so the rows are looked at only in the
        // round with 32 stations.
        if (count == 32) {
            EXPECT_EQ(rows.first(), QStringLiteral("00A0C9000001|B|WEP|41 %|On|1"));
            EXPECT_EQ(rows.last(), QStringLiteral("00A0C9000020|A|Open System / Shared Key|72 %|Off|0"));
            EXPECT_EQ(Joined<QStringList>("Clients").last(), QStringLiteral("00A0C9000020"));
            Grab(frame, QStringLiteral("trx5720_page_clients.png"));
        }
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(Trx5720StatusPages, ARefusedRefreshKeepsTheLastListAndSaysWhy)
{
    ASSERT_TRUE(Open());
    const QString page = QStringLiteral("Client Information");
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("clients"), Stations(3)));
    ASSERT_TRUE(Show(page));
    ASSERT_EQ(Rows(page).size(), 3);
    ASSERT_TRUE(sim->Refuse(Device(), {Trx(QStringLiteral("2.1.3.3.3.1.1.1.1"))}));
    // Five stations against the three shown: the row count alone then tells whether the old list
    // was kept or a new one got through.
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("clients"), Stations(5)));
    ASSERT_TRUE(Show(page));
    EXPECT_EQ(Rows(page).size(), 3);
    EXPECT_FALSE(Status().isEmpty());
    // A check for "not equal" passes on any other spelling, so this text must match the window's
    // progress text letter for letter to prove anything.
    EXPECT_NE(Status(), QStringLiteral("Refresh Cilent information..."));
}

// The counters of the choice shown; Clear zeroes them on the device and the
// page shows the device's new values.
TEST_F(Trx5720StatusPages, ClearThenTheNewCountersOfEachChoice)
{
    ASSERT_TRUE(Open());
    const QString page = QStringLiteral("Stats");
    ASSERT_TRUE(Show(page));
    EXPECT_EQ(Text(page, "wlanTxPackets"), QStringLiteral("48213"));
    EXPECT_EQ(Text(page, "wlanRxBytes"), QStringLiteral("30555112"));
    // Both sets of counters exist on the page at once; the choice only decides which is visible,
    // and the wireless one is shown first.
    EXPECT_TRUE(Field(page, "wlanTxPackets")->isVisible());
    EXPECT_FALSE(Field(page, "ethTxPackets")->isVisible());
    struct
    {
        const char *choice;
        const char *counter;
        const char *before;
        QString clearObject;
    } choices[] = {
        {"wlanChoice", "wlanTxBytes", "9120455", kWlanClear},
        {"ethernetChoice", "ethLen1518", "25142", kEthernetClear},
    };
    // The order adds a check: the Ethernet counter still reads 25142 after the wireless counters
    // were cleared, so one Clear does not touch the other set.
    for (const auto &c : choices) {
        Field<QRadioButton>(page, c.choice)->click();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Text(page, c.counter), QLatin1String(c.before)) << c.counter;
        ASSERT_TRUE(sim->ClearSets(Device()));
        Click(page, "clearCounters");
        // Has to be read straight after the click, before Settle lets the refresh go on and
        // replace the text.
        EXPECT_EQ(Status(), QStringLiteral("Clear..."));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Text(page, c.counter), QStringLiteral("0")) << c.counter;
        // One request with one object: Clear writes to the chosen interface only.
        EXPECT_EQ(SetRequests(), (QList<QStringList>{{c.clearObject + QStringLiteral("=1")}}));
    }
    Grab(frame, QStringLiteral("trx5720_page_stats.png"));
}

// The MAC ends in two hex digits, so counts up to 255 give proper addresses; 256 would add a
// thirteenth digit. Authentication is the same for each link, so a different text in that column
// must come from the radio's settings.
QList<QHash<QString, QString>> Links(int count)
{
    QList<QHash<QString, QString>> links;
    for (int i = 1; i <= count; ++i) {
        links.append({{QStringLiteral("mac"), QStringLiteral("0002B30000%1").arg(i, 2, 16, QLatin1Char('0')).toUpper()},
                      {QStringLiteral("name"), QStringLiteral("peer-%1").arg(i)},
                      {QStringLiteral("authentication"), QStringLiteral("7")},
                      {QStringLiteral("rssi"), QString::number(40 + i)}});
    }
    return links;
}

TEST_F(Trx5720StatusPages, WdsLinksUnderTheirChannelAndATitleThatKeepsItsWidth)
{
    ASSERT_TRUE(Open());
    const QString page = QStringLiteral("WDS Information");
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("wds"), Links(2)));
    ASSERT_TRUE(Show(page));
    // The frequency belongs to the channel: in this band channel n lies at 2.407 + 0.005 * n GHz,
    // so 6 gives 2.437.
    EXPECT_EQ(Text(page, "heading"), QStringLiteral("WDS Information Channel: 6 (2.437 GHz):"));
    EXPECT_EQ(Rows(page), (QStringList{QStringLiteral("peer-1|0002B3000001|None|41 %|Connected"),
                                       QStringLiteral("peer-2|0002B3000002|None|42 %|Connected")}));
    // Taken after the first refresh as the measure for the later ones. Several rounds follow, so a
    // title that grew a little with each refresh would be caught.
    const int width = Field(page, "heading")->minimumWidth();
    ASSERT_TRUE(sim->SetValue(Device(), kEncryption, u'i', QStringLiteral("1")));
    for (int refresh = 0; refresh < 3; ++refresh) {
        Click(page, "refreshList");
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Field(page, "heading")->minimumWidth(), width);
    }
    // The link entries were not touched since the first reading. Turning on the radio's encryption
    // alone changes the text for authentication 7 from "None" to "WPA2-Personal".
    EXPECT_EQ(Rows(page).first(), QStringLiteral("peer-1|0002B3000001|WPA2-Personal|41 %|Connected"));
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("wds"), {}));
    Click(page, "refreshList");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Rows(page).isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

} // namespace
} // namespace trxtest
