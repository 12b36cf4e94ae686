// The Wireless page built for a one-radio model of the family: one band
// under the 802.11g name, the band selector fixed, the first radio's
// instance read and written and nothing of a second radio sent.

#include "common/controls/settings_page.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "plugins/trv6830/tests/trv6830_test_support.h"
#include "tests/support/test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

namespace trvtest {
namespace {

using namespace trv6830test;

// The host is given the variant's record: its own texts and bands, and what
// it took over from the TRV-6830's record unchanged.
TEST(OneRadioModel, TheHostIsGivenTheVariantsRecord)
{
    ASSERT_NE(Plugin().getModuleCaps, nullptr);
    PlugModuleCaps caps{};
    ASSERT_EQ(Plugin().getModuleCaps(&caps), 1);
    EXPECT_STREQ(caps.modelName, "TRV-6810");
    EXPECT_STREQ(caps.moduleText, "Airwarden Module for TRV-6810 v0.01r01 (2026-12-14)");
    EXPECT_STREQ(caps.bands, "11b/g");
    EXPECT_STREQ(caps.sysObjectId, "1.3.6.1.4.1.38517.10.37.21");
    EXPECT_EQ(caps.capability1, 2);
    EXPECT_EQ(caps.capability2, 4);
    EXPECT_EQ(caps.capabilityFlags, 2);
}

class OneRadioWireless : public DeviceTest
{
protected:
    OneRadioWireless() : DeviceTest(1) {}
    void SetUp() override
    {
        DeviceTest::SetUp();
        SetSnmp(Ip(0));
    }
    void TearDown() override
    {
        if (frame)
            WaitFor([this] { return !AnyPageBusy(frame); }, 5000);
        Plugin().exit();
        awtest::DrainEvents();
        DeviceTest::TearDown();
    }
    bool Idle() const { return !AnyPageBusy(frame); }
    template <class T> T *Band(const char *name) const
    {
        return page->findChild<QWidget *>(QStringLiteral("band11a"))->findChild<T *>(QLatin1String(name));
    }

    QMainWindow *frame = nullptr;
    CSettingsPage *page = nullptr;
    shelltest::AnsweredBoxes boxes;
};

TEST_F(OneRadioWireless, OneBandIsReadAndOnlyItsInstanceIsWritten)
{
    frame = OpenWindow();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    page = frame->findChild<CSettingsPage *>(QStringLiteral("Wireless"));
    ASSERT_NE(page, nullptr);
    page->Refresh();
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    auto *band = page->findChild<QComboBox *>(QStringLiteral("band"));
    ASSERT_EQ(band->count(), 1);
    EXPECT_EQ(band->itemText(0), QStringLiteral("IEEE 802.11g"));
    EXPECT_FALSE(band->isEnabled());
    EXPECT_EQ(Band<QLineEdit>("ssid")->text(), QStringLiteral("Norvale-6830a"));
    // The second band page holds nothing read.
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("band11g"))
                    ->findChild<QLineEdit *>(QStringLiteral("ssid"))->text().isEmpty());

    // The one radio's messages name the 802.11g band.
    Band<QLineEdit>("ssid")->clear();
    sim->ClearSets(Ip(0));
    EXPECT_FALSE(page->Apply());
    EXPECT_EQ(boxes.texts.value(boxes.texts.size() - 1), QStringLiteral("Please Input SSID in 11g"));
    EXPECT_TRUE(sim->Sets(Ip(0)).isEmpty());

    Band<QLineEdit>("ssid")->setText(QStringLiteral("single"));
    EXPECT_TRUE(page->Apply()) << boxes.texts.join(u'|').toStdString();
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    const QList<apsim::SetRecord> sets = sim->Sets(Ip(0));
    ASSERT_FALSE(sets.isEmpty());
    EXPECT_EQ(SetValues(sets).value(Trv(QStringLiteral("2.1.3.3.1.1.1.2.1"))), QStringLiteral("single"));
    // Radio and security entries end in the radio's instance; keys and WDS
    // partners carry it before their own index.
    for (const apsim::SetRecord &set : sets) {
        const QStringList parts = set.oid.mid(MibRoot().size() + 1).split(u'.');
        const QString table = parts.mid(0, 7).join(u'.');
        if (table == QLatin1String("2.1.3.3.1.1.1") || table == QLatin1String("2.1.3.3.2.1.1")) {
            EXPECT_EQ(parts.last(), QStringLiteral("1")) << set.oid.toStdString();
        }
        if (table == QLatin1String("2.1.3.3.2.2.1") || table == QLatin1String("2.1.3.3.1.2.1")) {
            EXPECT_EQ(parts.value(parts.size() - 2), QStringLiteral("1")) << set.oid.toStdString();
        }
    }
    EXPECT_EQ(Band<QLineEdit>("ssid")->text(), QStringLiteral("single"));
}

// A survey gives the controls back as they were: the band selector stays
// fixed.
TEST_F(OneRadioWireless, ASurveyLeavesTheBandSelectorFixed)
{
    frame = OpenWindow();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    page = frame->findChild<CSettingsPage *>(QStringLiteral("Wireless"));
    page->Refresh();
    ASSERT_TRUE(WaitFor([this] { return Idle(); }));
    auto *scan = Band<QPushButton>("scan");
    scan->click();
    ASSERT_TRUE(WaitFor([this, scan] { return Idle() && scan->isEnabled(); }));
    EXPECT_FALSE(page->findChild<QComboBox *>(QStringLiteral("band"))->isEnabled());
    EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("apply"))->isEnabled());
    EXPECT_TRUE(frame->isEnabled());
}

} // namespace
} // namespace trvtest
