// The TRV-6830's Admin page through the plug-in's window, over three kinds
// of firmware (ranges and the management VLAN; two single addresses;
// neither, without ping control or management over WLAN): the layout each
// gets, the range table's Add and its refusals, the Multi-SSID VLAN state,
// and a write the device refuses midway (the simulator's record of sets).

#include "plugins/trv6830/tests/page_fixture.h"

#include "common/controls/notify_list_ctrl.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace trvtest {
namespace {

using trv6830test::SnmpGet;

class Trv6830AdminPage : public Trv6830Pages
{
protected:
    CSettingsPage *OpenAdmin()
    {
        if (!Open())
            return nullptr;
        QAction *action = MenuItem(QStringLiteral("&Tools"), QStringLiteral("&Admin"));
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        action->trigger();
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        return Page(QStringLiteral("Admin"));
    }
    QString Get(const QString &relative) { return SnmpGet(sim->SnmpPort(), Device(), Trv(relative)); }
    void Click(CSettingsPage *page, const char *name)
    {
        boxes.texts.clear();
        page->FieldAs<QPushButton>(name)->click();
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    }
    void SetRange(CSettingsPage *page, const char *from, const char *to)
    {
        page->FieldAs<CNotifyIPAddressCtrl>("adminIp1")->SetAddress(QLatin1String(from));
        page->FieldAs<CNotifyIPAddressCtrl>("adminIp2")->SetAddress(QLatin1String(to));
    }
    // The sets the device took under a relative OID, as "OID=value".
    QStringList SetsUnder(const QString &relative)
    {
        QStringList sets;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid.startsWith(Trv(relative)))
                sets << set.oid + u'=' + set.value;
        }
        return sets;
    }
    QStringList Listed(CSettingsPage *page) const
    {
        QStringList rows;
        auto *list = page->FieldAs<CNotifyListCtrl>("rangeList");
        for (int row = 0; row < list->RowCount(); ++row)
            rows << list->ItemText(row, 0) + u' ' + list->ItemText(row, 1) + u'-' + list->ItemText(row, 2);
        return rows;
    }
    static bool Shown(CSettingsPage *page, const char *name) { return page->Field(name)->isVisible(); }
};

// Each kind of firmware gets its layout; the groups it lacks are hidden,
// and a second refresh on other firmware brings them back.
TEST_F(Trv6830AdminPage, LayoutFollowsWhatTheFirmwareAnswers)
{
    const struct
    {
        const char *name;
        QStringList omitted;
        bool group, ranges, vid, ping;
        const char *label1;
    } cases[] = {
        {"ranges", {}, true, true, true, true, "IP Range From"},
        {"single", {Trv(QStringLiteral("4.12"))}, true, false, false, true, "Limit Administrator IP 1"},
        {"neither",
         {Trv(QStringLiteral("4.12")), Trv(QStringLiteral("4.10.2")), Trv(QStringLiteral("4.11"))},
         false, false, false, false, nullptr},
    };
    CSettingsPage *page = OpenAdmin();
    ASSERT_NE(page, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(sim->Command(QStringLiteral("omit %1 clear").arg(Device())));
        if (!c.omitted.isEmpty()) {
            ASSERT_TRUE(sim->Omit(Device(), c.omitted));
        }
        ASSERT_TRUE(page->Refresh());
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        auto *address = page->Field("adminIp1");
        EXPECT_EQ(address->parentWidget()->isVisible(), c.group);
        EXPECT_EQ(Shown(page, "rangeList"), c.ranges);
        EXPECT_EQ(Shown(page, "rangeAdd"), c.ranges);
        EXPECT_EQ(Shown(page, "limitVid"), c.vid);
        EXPECT_EQ(Shown(page, "pingControl"), c.ping);
        EXPECT_FALSE(Shown(page, "adminWithWlan") && !c.ping);
        if (c.label1) {
            auto *form = qobject_cast<QFormLayout *>(address->parentWidget()->layout());
            EXPECT_EQ(qobject_cast<QLabel *>(form->labelForField(address))->text(), QLatin1String(c.label1));
        }
        Grab(QStringLiteral("trv6830_page_admin_%1.png").arg(QLatin1String(c.name)));
    }
}

// Ranges: the fourth row in use with the second free takes the range in the
// second; a duplicate, a range over two /24 networks and one upside down
// are refused; with no row free Add says so first. Nothing refused is sent.
TEST_F(Trv6830AdminPage, RangeAddFillsAFreeRowAndRefusesWithNothingSent)
{
    const QString row4From = Trv(QStringLiteral("4.10.3.1.2.4"));
    const QString row4To = Trv(QStringLiteral("4.10.3.1.3.4"));
    ASSERT_TRUE(sim->SetValue(Device(), row4From, u'a', QStringLiteral("172.16.0.1")));
    ASSERT_TRUE(sim->SetValue(Device(), row4To, u'a', QStringLiteral("172.16.0.5")));
    CSettingsPage *page = OpenAdmin();
    ASSERT_NE(page, nullptr);
    if (!page->FieldAs<QCheckBox>("limitAdministratorIp")->isChecked())
        page->FieldAs<QCheckBox>("limitAdministratorIp")->click();
    EXPECT_EQ(Listed(page).size(), 3);

    const struct
    {
        const char *from;
        const char *to;
        const char *message;
    } refused[] = {
        {"192.168.1.10", "192.168.1.20", "The same IP Address Range has been added!"},
        {"192.168.0.10", "192.168.1.20", "The IP range is not right,please check..."},
        {"192.168.0.20", "192.168.0.10", "The IP range is not right,please check..."},
    };
    sim->ClearSets(Device());
    for (const auto &c : refused) {
        SCOPED_TRACE(c.from);
        SetRange(page, c.from, c.to);
        Click(page, "rangeAdd");
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
    }
    EXPECT_TRUE(SetsUnder(QStringLiteral("4.10")).isEmpty()) << SetsUnder(QStringLiteral("4.10")).join(u'|').toStdString();

    SetRange(page, "192.168.7.1", "192.168.7.9");
    Click(page, "rangeAdd");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(Get(QStringLiteral("4.10.3.1.2.2")), QStringLiteral("192.168.7.1"));
    EXPECT_EQ(Get(QStringLiteral("4.10.3.1.3.2")), QStringLiteral("192.168.7.9"));
    EXPECT_EQ(Listed(page).size(), 4);

    sim->ClearSets(Device());
    SetRange(page, "192.168.8.1", "192.168.8.9");
    Click(page, "rangeAdd");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Maximum number of IP Range List is 4.")});
    EXPECT_TRUE(SetsUnder(QStringLiteral("4.10")).isEmpty());
}

// The VID limit needs the device's Multi-SSID VLAN state: without it Apply
// unticks the box, says so and sends nothing.
TEST_F(Trv6830AdminPage, VidLimitNeedsTheMultiSsidVlanState)
{
    ASSERT_TRUE(sim->SetValue(Device(), Trv(QStringLiteral("3.3.2.1.1.1")), u'i', QStringLiteral("0")));
    CSettingsPage *page = OpenAdmin();
    ASSERT_NE(page, nullptr);
    auto *vid = page->FieldAs<QCheckBox>("limitVid");
    vid->click();
    ASSERT_TRUE(vid->isChecked());
    sim->ClearSets(Device());
    Click(page, "adminApply");
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please enable Multi-SSID and VLAN first!")});
    EXPECT_FALSE(vid->isChecked());
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(u'|').toStdString();
}

// Writes go out in their order, each after the previous one succeeded: a
// device refusing ping control gets neither the VLAN nor the WLAN write,
// and the page says "Setting Error." after reading the device again.
TEST_F(Trv6830AdminPage, WriteRefusedMidwayStopsThere)
{
    CSettingsPage *page = OpenAdmin();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Shown(page, "pingControl"));
    ASSERT_TRUE(sim->Omit(Device(), {Trv(QStringLiteral("4.11.1"))}));
    sim->ClearSets(Device());
    Click(page, "adminApply");
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_FALSE(SetsUnder(QStringLiteral("4.1.1.1.3")).isEmpty());
    EXPECT_FALSE(SetsUnder(QStringLiteral("4.4.")).isEmpty());
    EXPECT_TRUE(SetsUnder(QStringLiteral("4.12.")).isEmpty());
    EXPECT_TRUE(SetsUnder(QStringLiteral("4.11.3")).isEmpty());
    EXPECT_EQ(Status(), QStringLiteral("Setting Error."));
}

} // namespace
} // namespace trvtest
