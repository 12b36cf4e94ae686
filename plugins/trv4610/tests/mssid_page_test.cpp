// The TRV-4610's Multi-SSID page over a simulated dual-band device in a
// device network (tests/apsim/in-device-network): what a refresh lists for
// each band as the device's Multi-SSID, VLAN and priority states and its
// Multi-SSID table change, and what the switches do.

#include "common/controls/modal_seam.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_list_ctrl.h"
#include "plugins/shell/plugin_settings.h"
#include "plugins/trv4610/pages/multi_ssid_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QHostAddress>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char kDevice[] = "10.77.1.1";

QString Trv(const QString &rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + rest;
}

// A column of the Multi-SSID table at a radio's network.
QString Cell(int column, int radio, int index)
{
    return Trv(QStringLiteral("3.3.3.1.%1.%2.%3").arg(column).arg(radio).arg(index));
}

// Every column the device keeps of one network.
QStringList Row(int radio, int index)
{
    QStringList oids;
    for (int column : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20, 21, 22, 23})
        oids << Cell(column, radio, index);
    return oids;
}

struct Value
{
    QString oid;
    QChar type;
    QString value;
};

class MssidTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        trvtest::PreparePageModule();
        QString error;
        sim = trvtest::StartModuleDevice(kDevice, &error);
        ASSERT_TRUE(sim) << error.toStdString();
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
            boxes << request.text;
            return int(QMessageBox::Ok);
        });
        page = new CMultiSsidPage;
        page->SetStatusBar(host.statusBar());
        host.setCentralWidget(page);
        host.resize(780, 900);
        host.show();
    }

    void TearDown() override
    {
        ModalSeam::SetResponder(m_previous);
        host.setCentralWidget(nullptr);
        awtest::PumpFor(20);
        sim.reset();
    }

    void Refresh()
    {
        ASSERT_TRUE(page->Refresh()) << host.statusBar()->currentMessage().toStdString();
        ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
    }
    void ChooseBand(int band)
    {
        page->BandSelector()->setCurrentIndex(band);
        emit page->BandSelector()->SelectionChanged(band);
    }
    // The network list as "Index|SSID|Band|Encryption|VLAN ID" lines.
    QStringList Networks() const
    {
        QStringList rows;
        const CNotifyListCtrl *list = page->NetworkList();
        for (int row = 0; row < list->RowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 5; ++column)
                cells << list->ItemText(row, column);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    QMainWindow host;
    CMultiSsidPage *page = nullptr;
    QStringList boxes;
    ModalSeam::Responder m_previous;
};

TEST_F(MssidTest, RefreshReadsEveryRowOfBothRadiosIntoTheTableList)
{
    Refresh();
    const CNotifyListCtrl *table = page->TableList();
    ASSERT_EQ(table->RowCount(), 16);
    // Radio and index come from each row's instance, the values as labels.
    EXPECT_EQ(table->ItemText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(table->ItemText(1, 1), QStringLiteral("2"));
    EXPECT_EQ(table->ItemText(1, 2), QStringLiteral("Enable"));
    EXPECT_EQ(table->ItemText(1, 3), QStringLiteral("guests-a"));
    EXPECT_EQ(table->ItemText(1, 4), QStringLiteral("WPA2-Personal"));
    EXPECT_EQ(table->ItemText(9, 0), QStringLiteral("2"));
    EXPECT_EQ(table->ItemText(9, 1), QStringLiteral("2"));
    EXPECT_TRUE(page->PriorityFlag());
    EXPECT_EQ(page->State(0)->currentText(), QStringLiteral("Enable"));
    EXPECT_EQ(page->State(1)->currentText(), QStringLiteral("Disable"));
}

// What the network list and the switches show for a device state.
struct ListCase
{
    const char *name;
    QList<Value> values;
    QStringList omitted;
    int band;
    QStringList networks;
    bool multiSsid;
    bool multiSsidEnabled;
    bool vlan;
    bool priority;
};

class NetworkLists : public MssidTest, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(NetworkLists, ShowTheBandsEnabledNetworksAndSwitches)
{
    const ListCase &c = GetParam();
    for (const Value &v : c.values)
        ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), v.oid, v.type, v.value)) << v.oid.toStdString();
    if (!c.omitted.isEmpty()) {
        ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), c.omitted));
    }
    Refresh();
    ChooseBand(c.band);
    EXPECT_EQ(Networks(), c.networks);
    EXPECT_EQ(page->MultiSsidBox()->isChecked(), c.multiSsid);
    EXPECT_EQ(page->MultiSsidBox()->isEnabled(), c.multiSsidEnabled);
    EXPECT_EQ(page->VlanBox()->isChecked(), c.vlan);
    EXPECT_EQ(page->PriorityBox()->isChecked(), c.priority);
}

const QString kOpenA = QStringLiteral("Primary|Norvale-A|11a|OFF|OFF");
const QString kGuestsA = QStringLiteral("Multi-SSID1|guests-a|11a|WPA2-Personal|OFF");

INSTANTIATE_TEST_SUITE_P(States, NetworkLists, ::testing::Values(
    ListCase{"FirstRadioAsShipped", {}, {}, 0, {kOpenA, kGuestsA}, true, true, false, false},
    ListCase{"SecondRadioOff", {}, {}, 1, {}, false, true, false, false},
    // A row the walk does not deliver leaves the later networks' names as they are.
    ListCase{"GapBeforeALaterNetwork",
             {{Cell(3, 1, 4), u'i', QStringLiteral("1")}, {Cell(4, 1, 4), u's', QStringLiteral("lobby")},
              {Cell(7, 1, 4), u'i', QStringLiteral("1")}},
             Row(1, 3), 0,
             {kOpenA, kGuestsA, QStringLiteral("Multi-SSID3|lobby|11a|Open|OFF")}, true, true, false, false},
    ListCase{"LastNetworkOfTheSecondRadio",
             {{Trv(QStringLiteral("3.3.1.1.2.2")), u'i', QStringLiteral("1")},
              {Cell(3, 2, 8), u'i', QStringLiteral("1")}, {Cell(4, 2, 8), u's', QStringLiteral("eighth")},
              {Cell(6, 2, 8), u'i', QStringLiteral("2")}, {Cell(7, 2, 8), u'i', QStringLiteral("1")}},
             {}, 1,
             {QStringLiteral("Primary|Norvale-G|11g|OFF|OFF"), QStringLiteral("Multi-SSID7|eighth|11g|Shared|OFF")},
             true, true, false, false},
    ListCase{"VlanOnShowsTagsAndHoldsMultiSsidOn",
             {{Trv(QStringLiteral("3.3.2.1.1.1")), u'i', QStringLiteral("1")},
              {Cell(21, 1, 2), u'i', QStringLiteral("2")}},
             {}, 0,
             {QStringLiteral("Primary|Norvale-A|11a|OFF|1"), QStringLiteral("Multi-SSID1|guests-a|11a|WPA2-Personal|Dynamic")},
             true, false, true, false},
    ListCase{"PriorityOn",
             {{Trv(QStringLiteral("3.3.4.1.1.1")), u'i', QStringLiteral("1")}},
             {}, 0, {kOpenA, kGuestsA}, true, true, false, true}),
    [](const ::testing::TestParamInfo<ListCase> &info) { return std::string(info.param.name); });

TEST_F(MssidTest, SwitchingMultiSsidOffEmptiesTheListAndOnRefillsIt)
{
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(20, 1, 1), u'i', QStringLiteral("0")));
    Refresh();
    page->MultiSsidBox()->click();
    EXPECT_TRUE(Networks().isEmpty());
    EXPECT_EQ(page->State(0)->currentIndex(), 0);
    EXPECT_FALSE(page->PriorityBox()->isEnabled());
    page->MultiSsidBox()->click();
    EXPECT_EQ(Networks(), (QStringList{kOpenA, kGuestsA}));
    EXPECT_EQ(page->State(0)->currentIndex(), 1);
    // Priority with the primary network's WMM off warns that WMM comes on.
    page->PriorityBox()->click();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("If you enable Priority, WMM will be enabled.")});
}

// A network of the list shows its own row of the table, also where the
// walk left out a row before it.
TEST_F(MssidTest, ClickingANetworkShowsItsOwnRow)
{
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(3, 1, 5), u'i', QStringLiteral("1")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Cell(4, 1, 5), u's', QStringLiteral("fifth")));
    ASSERT_TRUE(sim->Omit(QLatin1String(kDevice), Row(1, 3)));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kDevice), Trv(QStringLiteral("3.3.1.1.2.2")), u'i', QStringLiteral("1")));
    Refresh();
    auto *ssid = page->FieldAs<QLineEdit>("ssid");
    auto *network = page->FieldAs<QComboBox>("network");
    ASSERT_TRUE(ssid && network);
    EXPECT_EQ(ssid->text(), QStringLiteral("Norvale-A"));
    const struct {
        int band;
        int row;
        QString network;
        QString ssid;
    } clicks[] = {
        {0, 2, QStringLiteral("Multi-SSID 4"), QStringLiteral("fifth")},
        {0, 1, QStringLiteral("Multi-SSID 1"), QStringLiteral("guests-a")},
        {0, 0, QStringLiteral("Primary SSID"), QStringLiteral("Norvale-A")},
        {1, 0, QStringLiteral("Primary SSID"), QStringLiteral("Norvale-G")},
    };
    for (const auto &click : clicks) {
        ChooseBand(click.band);
        page->NetworkList()->SelectItem(click.row);
        EXPECT_EQ(network->currentText(), click.network) << click.ssid.toStdString();
        EXPECT_EQ(ssid->text(), click.ssid);
    }
}

TEST_F(MssidTest, PageGrab)
{
    Refresh();
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(host.grab().save(QDir(folder).filePath(QStringLiteral("trv4610-multi-ssid.png"))));
}

} // namespace
