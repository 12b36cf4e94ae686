// The Filters page of the TRX-5720 window against a simulated device: the
// wireless MAC access list (the device's add and delete objects, the
// checks, the client mode) and the WLAN partition switches with the
// device's apply; pictures in build/test-output/trx5720_page_filters_*.png.

#include "common/controls/notify_list_ctrl.h"
#include "plugins/trx5720/pages/page_sources.h"
#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace trxtest {
namespace {

const QString kMacAccess = Trx(QStringLiteral("2.1.3.3.2.3.2.1.1.1"));
const QString kMacAdd = Trx(QStringLiteral("2.1.3.3.2.3.2.1.2.1"));
const QString kMacDelete = Trx(QStringLiteral("2.1.3.3.2.3.2.1.3.1"));
const QString kMacRows = Trx(QStringLiteral("2.1.3.3.2.3.3.1.2."));
const QString kInternalStation = Trx(QStringLiteral("2.1.3.3.2.3.1.1.1.1"));
const QString kEthernetToWlan = Trx(QStringLiteral("2.1.3.3.2.3.1.1.2.1"));
const QString kFilterDeviceApply = Trx(QStringLiteral("4.2.3.0"));
const QString kFilters = QStringLiteral("Filters");
constexpr int kFilterAdvancedFolder = 2;
enum FilterAccessChoice { kFilterAccept, kFilterReject, kFilterDisable };

class Trx5720Filters : public Trx5720Pages
{
protected:
    bool OpenFilters() { return Open() && ShowFilters(); }
    bool ShowFilters() { return Choose(kFilterAdvancedFolder, kFilters) && Settle(); }
    QLineEdit *MacEdit() const { return Field<QLineEdit>(kFilters, "macAddress"); }
    CNotifyComboBox *Access() const { return Field<CNotifyComboBox>(kFilters, "accessControl"); }
    CNotifyListCtrl *List() const { return Field<CNotifyListCtrl>(kFilters, "macList"); }
    QStringList Listed() const
    {
        QStringList rows;
        for (int row = 0; row < List()->RowCount(); ++row)
            rows << List()->ItemText(row, 0) + u'|' + List()->ItemText(row, 1);
        return rows;
    }
    // Chooses the access control, types the address and clicks Add; waits
    // for the list to be read again.
    void Add(FilterAccessChoice access, const QString &mac)
    {
        Access()->setCurrentIndex(access);
        MacEdit()->setText(mac);
        Click(kFilters, "macAdd");
        ASSERT_TRUE(Settle());
    }
    // Puts an address into a row of the device's list, as another manager would.
    void Place(int row, const QString &mac)
    {
        ASSERT_TRUE(sim->SetValue(Device(), kMacRows + QString::number(row), u'x', mac));
    }
    QString AccessSet(FilterAccessChoice access) const { return kMacAccess + u'=' + QString::number(access + 1); }
    Trx5720::CPageSources *Sources() const
    {
        return static_cast<Trx5720::CPageSources *>(frame->findChild<QObject *>(QStringLiteral("pageSources")));
    }
};

TEST_F(Trx5720Filters, AddWritesTheAccessControlThenTheAddressAndListsTheDevicesRows)
{
    Place(3, QStringLiteral("00A0C9000003"));
    ASSERT_TRUE(OpenFilters());
    EXPECT_EQ(Page(kFilters)->property("selection").toInt(), 1) << "the wireless MAC list first";
    EXPECT_TRUE(List()->isVisible());
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("1|00A0C9000003")});
    ASSERT_TRUE(sim->ClearSets(Device()));
    Add(kFilterAccept, QStringLiteral("00a0c9abcdef"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{AccessSet(kFilterAccept)}, {kMacAdd + QStringLiteral("=00A0C9ABCDEF")}}));
    // The device placed it in its first free row; the list counts from 1.
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("1|00A0C9ABCDEF"), QStringLiteral("2|00A0C9000003")}));
    EXPECT_TRUE(MacEdit()->text().isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_TRUE(Field<QPushButton>(kFilters, "macDelete")->isEnabled());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

// Each refusal: its text, nothing sent (the address is checked before the
// access control goes), the edit cleared for a listed address and kept for
// a malformed one.
TEST_F(Trx5720Filters, ARefusedAddressSendsNothing)
{
    ASSERT_TRUE(OpenFilters());
    Add(kFilterAccept, QStringLiteral("00A0C9ABCDEF"));
    struct Case
    {
        const char *typed;
        const char *message;
        bool keptInEdit;
    };
    const Case cases[] = {
        {"00a0c9abcdef", "Reject: The MAC already exists ", false},  // the listed one in other letter case
        {"00A0C9ABCD", "The length is 12 in MAC Address.", true},
        {"000000000000", "Please input a valid MAC Address.", true},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(sim->ClearSets(Device()));
        boxes.texts.clear();
        Add(kFilterReject, QLatin1String(c.typed));
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)}) << c.typed;
        EXPECT_TRUE(SetRequests().isEmpty()) << c.typed;
        EXPECT_EQ(MacEdit()->text(), c.keptInEdit ? QLatin1String(c.typed) : QString()) << c.typed;
    }
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("1|00A0C9ABCDEF")});
}

TEST_F(Trx5720Filters, AFullListIsRefusedBeforeTheAddressIsSent)
{
    for (int row = 1; row <= 8; ++row)
        Place(row, QStringLiteral("00A0C900000%1").arg(row));
    ASSERT_TRUE(OpenFilters());
    ASSERT_EQ(Listed().size(), 8);
    ASSERT_TRUE(sim->ClearSets(Device()));
    Add(kFilterAccept, QStringLiteral("00A0C9ABCDEF"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The MAC Address list is full.")});
    EXPECT_TRUE(SetRequests().isEmpty());
}

TEST_F(Trx5720Filters, DelSendsTheSelectedRowsAddressAndNothingWithoutASelection)
{
    Place(2, QStringLiteral("00A0C9000002"));
    Place(5, QStringLiteral("00A0C9000005"));
    ASSERT_TRUE(OpenFilters());
    ASSERT_EQ(Listed().size(), 2);
    ASSERT_TRUE(sim->ClearSets(Device()));
    Click(kFilters, "macDelete");
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(SetRequests().isEmpty()) << "no row selected";
    List()->SelectItem(1);
    Click(kFilters, "macDelete");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kMacDelete + QStringLiteral("=00A0C9000005")}}));
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("1|00A0C9000002")});
    EXPECT_TRUE(Field<QPushButton>(kFilters, "macApply")->isEnabled());
}

TEST_F(Trx5720Filters, DisableAndApplyWriteTheAccessControlAlone)
{
    ASSERT_TRUE(OpenFilters());
    ASSERT_TRUE(sim->ClearSets(Device()));
    Access()->setCurrentIndex(kFilterDisable);
    EXPECT_FALSE(MacEdit()->isEnabled());
    MacEdit()->setText(QStringLiteral("00A0C9ABCDEF"));
    Click(kFilters, "macAdd");
    ASSERT_TRUE(Settle());
    Access()->setCurrentIndex(kFilterReject);
    Click(kFilters, "macApply");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{AccessSet(kFilterDisable)}, {AccessSet(kFilterReject)}}));
    EXPECT_EQ(Status(), QStringLiteral("Set OK."));
    EXPECT_TRUE(Listed().isEmpty());
}

TEST_F(Trx5720Filters, AWirelessClientKeepsTheAccessControlDisabledWithItsWarning)
{
    ASSERT_TRUE(Open());
    // The wireless page's AP modes: Access Point, WDS with AP, WDS, Wireless Client.
    constexpr int kWirelessClient = 3;
    Sources()->apModeIndex = [] { return kWirelessClient; };
    ASSERT_TRUE(ShowFilters());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("AP Mode is Wireless Client, the Wireless MAC ACL will be invalid!")});
    EXPECT_EQ(Access()->currentText(), QStringLiteral("Disable"));
    EXPECT_FALSE(Access()->isEnabled());
    EXPECT_FALSE(MacEdit()->isEnabled());
    Sources()->apModeIndex = [] { return 0; };
    boxes.texts.clear();
    ASSERT_TRUE(ShowFilters());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(Access()->isEnabled());
}

TEST_F(Trx5720Filters, TheAssociatedStationsAreListedBelowTheAccessList)
{
    QList<QHash<QString, QString>> stations;
    for (const char *mac : {"00A0C9000011", "00A0C9000012"})
        stations.append({{QStringLiteral("mac"), QLatin1String(mac)}});
    ASSERT_TRUE(sim->SetEntries(Device(), QStringLiteral("clients"), stations));
    Place(4, QStringLiteral("00A0C9000004"));
    ASSERT_TRUE(Open() && Choose(kStatusFolder, QStringLiteral("Client Information")) && Settle());
    ASSERT_TRUE(ShowFilters());
    auto *listed = Field<CNotifyListCtrl>(kFilters, "macStations");
    ASSERT_EQ(listed->RowCount(), 2);
    EXPECT_EQ(listed->ItemText(1, 0), QStringLiteral("00A0C9000012"));
    EXPECT_EQ(Listed(), QStringList{QStringLiteral("1|00A0C9000004")});
    Grab(frame, QStringLiteral("trx5720_page_filters_mac.png"));
}

TEST_F(Trx5720Filters, ThePartitionAsksBeforeBlockingTheEthernetSideAndEndsInTheDevicesApply)
{
    ASSERT_TRUE(OpenFilters());
    Field<QRadioButton>(kFilters, "filterPartition")->click();
    ASSERT_TRUE(Settle());
    auto *internal = Field<QCheckBox>(kFilters, "internalStation1");
    auto *ethernet = Field<QCheckBox>(kFilters, "ethernetToWlan1");
    ASSERT_TRUE(ethernet->isVisible());
    EXPECT_TRUE(internal->isChecked());
    EXPECT_TRUE(ethernet->isChecked());
    const QString warning = QStringLiteral("AP will block all multicast/broadcast packets from Ethernet to Wireless, except DHCP's");
    boxes.answer = QMessageBox::Cancel;
    ethernet->click();
    EXPECT_TRUE(ethernet->isChecked()) << "Cancel restores the box";
    boxes.answer = QMessageBox::Ok;
    ethernet->click();
    EXPECT_FALSE(ethernet->isChecked());
    EXPECT_EQ(boxes.texts, (QStringList{warning, warning}));
    ethernet->click();
    EXPECT_EQ(boxes.texts.size(), 2) << "ticking it again asks nothing";
    ethernet->click();
    ASSERT_TRUE(sim->ClearSets(Device()));
    Click(kFilters, "partitionApply");
    ASSERT_TRUE(WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{kInternalStation + QStringLiteral("=1"), kEthernetToWlan + QStringLiteral("=0")},
                                                 {kFilterDeviceApply + QStringLiteral("=1")}}));
    EXPECT_FALSE(ethernet->isChecked());
    Grab(frame, QStringLiteral("trx5720_page_filters_partition.png"));
}

} // namespace
} // namespace trxtest
