// The TRV-6830's settings pages of the Tools and Advanced folders through the
// plug-in's window: what each reads from the simulated device, its checks as
// tables (message, focus, nothing in the simulator's record of sets), then
// the sets the device took, read back with snmpget.

#include "plugins/trv6830/tests/page_fixture.h"

#include "common/controls/notify_list_ctrl.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace trvtest {
namespace {

using trv6830test::SnmpGet;

class Trv6830SettingsPages : public Trv6830Pages
{
protected:
    // Shows the page through its menu item and waits for its read.
    CSettingsPage *Show(const char *menu, const char *item, const char *title)
    {
        QAction *action = MenuItem(QLatin1String(menu), QLatin1String(item));
        EXPECT_NE(action, nullptr) << item;
        if (!action)
            return nullptr;
        action->trigger();
        EXPECT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        return Page(QLatin1String(title));
    }
    QString Get(const QString &relative) { return SnmpGet(sim->SnmpPort(), Device(), Trv(relative)); }
    bool HasFocus(QWidget *field) const
    {
        return field->hasFocus() || field->isAncestorOf(QApplication::focusWidget());
    }
};

TEST_F(Trv6830SettingsPages, SntpShowsTheDeviceAndOffersDaylightSavingWhereTheShippedFileSays)
{
    ASSERT_TRUE(Open());
    CSettingsPage *sntp = Show("&Tools", "&SNTP", "SNTP");
    ASSERT_NE(sntp, nullptr);
    EXPECT_EQ(Text(QStringLiteral("SNTP"), "serverShown"), QStringLiteral("192.168.1.254"));
    EXPECT_EQ(Text(QStringLiteral("SNTP"), "timeZoneShown"),
              QStringLiteral("(GMT-08:00) Pacific Time (US & Canada); Tijuana"));
    EXPECT_EQ(Text(QStringLiteral("SNTP"), "time"), QStringLiteral("2009/03/14 15:09:26"));
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_TRUE(boxes.texts.isEmpty()) << "the daylight file ships beside the plug-in";
    Grab(QStringLiteral("trv6830_page_sntp.png"));

    QFile file(QStringLiteral(TRVTEST_SNTP_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = file.readAll().split('\n');
    auto *zones = sntp->FieldAs<CNotifyComboBox>("timeZone");
    auto *daylight = sntp->FieldAs<QCheckBox>("daylightSaving");
    ASSERT_EQ(zones->count(), 75);
    int keeping = -1;
    for (int zone = 0; zone < zones->count(); ++zone) {
        daylight->setEnabled(true);
        daylight->setChecked(true);
        zones->setCurrentIndex(zone);
        emit zones->SelectionChanged(zone);
        const bool keeps = lines.value(zone).startsWith('1');
        if (keeps)
            keeping = zone;
        EXPECT_EQ(daylight->isEnabled(), keeps) << zones->currentText().toStdString();
        EXPECT_EQ(daylight->isChecked(), keeps) << "a zone without daylight saving unticks it";
    }
    ASSERT_GE(keeping, 0);

    // A zone that keeps it, ticked: the three settings, read back.
    sim->ClearSets(Device());
    zones->setCurrentIndex(keeping);
    emit zones->SelectionChanged(keeping);
    daylight->setChecked(true);
    sntp->FieldAs<CNotifyIPAddressCtrl>("timeServer")->SetAddress(QStringLiteral("10.77.1.9"));
    sntp->FieldAs<QPushButton>("sntpApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Status(), QStringLiteral("Setting Success"));
    EXPECT_EQ(SetLines().size(), 3) << SetLines().join(u'|').toStdString();
    EXPECT_EQ(Get(QStringLiteral("4.8.1.0")), QStringLiteral("10.77.1.9"));
    EXPECT_EQ(Get(QStringLiteral("4.8.2.0")), QString::number(keeping + 1));
    EXPECT_EQ(Get(QStringLiteral("4.8.3.0")), QStringLiteral("1"));
}

TEST_F(Trv6830SettingsPages, SntpRefusesABadServerAndSendsAnEmptyOneAsNone)
{
    ASSERT_TRUE(Open());
    CSettingsPage *sntp = Show("&Tools", "&SNTP", "SNTP");
    ASSERT_NE(sntp, nullptr);
    auto *server = sntp->FieldAs<CNotifyIPAddressCtrl>("timeServer");
    auto *apply = sntp->FieldAs<QPushButton>("sntpApply");
    sim->ClearSets(Device());
    for (const char *bad : {"0.1.2.3", "127.0.0.1", "224.0.0.1", "10.77.1.255", "10.77.1.0"}) {
        SCOPED_TRACE(bad);
        boxes.texts.clear();
        server->SetAddress(QLatin1String(bad));
        apply->click();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Please input valid IP address")});
        EXPECT_TRUE(server->IsBlank());
        EXPECT_TRUE(HasFocus(server));
    }
    awtest::PumpFor(100);
    EXPECT_TRUE(SetLines().isEmpty()) << SetLines().join(u'|').toStdString();

    // Empty: written as 0.0.0.0, which a read shows as no server.
    apply->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Get(QStringLiteral("4.8.1.0")), QStringLiteral("0.0.0.0"));
    ASSERT_TRUE(sntp->Refresh());
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_TRUE(server->IsBlank());
    EXPECT_EQ(Text(QStringLiteral("SNTP"), "serverShown"), QString());
}

// The radio's list rows on the device: row `row` of radio `radio`.
QString MacRow(int radio, int row)
{
    return Trv(QStringLiteral("2.1.3.3.2.3.3.1.3.%1.%2").arg(radio).arg(row));
}

class Trv6830FilterPage : public Trv6830SettingsPages
{
protected:
    CSettingsPage *OpenFilter()
    {
        if (!Open())
            return nullptr;
        return Show("&Advanced", "&Filter", "Filter");
    }
    void FillRow(int radio, int row, const char *mac)
    {
        ASSERT_TRUE(sim->SetValue(Device(), MacRow(radio, row), u'x', QLatin1String(mac)));
    }
    // The access control as the user picks it.
    void ChooseAccess(CSettingsPage *page, int index)
    {
        auto *access = page->FieldAs<CNotifyComboBox>("accessControl");
        access->setCurrentIndex(index);
        emit access->SelectionChanged(index);
    }
    // The list as shown: "ID MAC" per row.
    QStringList Shown(CSettingsPage *page) const
    {
        QStringList rows;
        auto *list = page->FieldAs<CNotifyListCtrl>("macList");
        for (int row = 0; row < list->RowCount(); ++row)
            rows << list->ItemText(row, 0) + u' ' + list->ItemText(row, 1);
        return rows;
    }
    // The sets the device took of its MAC rows, as "OID=value".
    QStringList RowSets()
    {
        QStringList sets;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid.startsWith(Trv(QStringLiteral("2.1.3.3.2.3.3."))))
                sets << set.oid + u'=' + set.value;
        }
        return sets;
    }
    QString RowValue(int radio, int row) { return DeviceValue(Device(), MacRow(radio, row)).remove(u' ').toUpper(); }
};

TEST_F(Trv6830FilterPage, ListsTheUsedRowsNumberedFromOne)
{
    FillRow(1, 2, "00A0C9112233");
    FillRow(1, 4, "00A0C9445566");
    FillRow(2, 1, "00A0C9ABCDEF");
    CSettingsPage *filter = OpenFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));
    EXPECT_EQ(Shown(filter), (QStringList{QStringLiteral("1 00A0C9112233"), QStringLiteral("2 00A0C9445566")}));
    Grab(QStringLiteral("trv6830_page_filter.png"));

    // The other radio: its own list, the typed address emptied.
    filter->FieldAs<QLineEdit>("macAddress")->setText(QStringLiteral("00A0C9"));
    auto *band = filter->FieldAs<CNotifyComboBox>("band");
    band->setCurrentIndex(1);
    emit band->SelectionChanged(1);
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Shown(filter), QStringList{QStringLiteral("1 00A0C9ABCDEF")});
    EXPECT_TRUE(filter->FieldAs<QLineEdit>("macAddress")->text().isEmpty());
}

TEST_F(Trv6830FilterPage, RefusedAddressesWriteNoRow)
{
    FillRow(1, 1, "00A0C9112233");
    CSettingsPage *filter = OpenFilter();
    ASSERT_NE(filter, nullptr);
    ChooseAccess(filter, 0);
    auto *edit = filter->FieldAs<QLineEdit>("macAddress");
    sim->ClearSets(Device());
    const struct
    {
        const char *mac;
        const char *message;
    } cases[] = {
        {"00A0C911223", "The length is 12 in MAC Address."},
        {"000000000000", "Please input a valid MAC Address."},
        {"00a0c9112233", "Reject: The MAC already exists "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mac);
        boxes.texts.clear();
        edit->setText(QLatin1String(c.mac));
        filter->FieldAs<QPushButton>("macApply")->click();
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(HasFocus(edit));
    }
    awtest::PumpFor(100);
    EXPECT_TRUE(RowSets().isEmpty()) << RowSets().join(u'|').toStdString();
    // The access control went first, as each apply sends it.
    EXPECT_EQ(Get(QStringLiteral("2.1.3.3.2.3.2.1.2.1")), QStringLiteral("1"));

    // A full list keeps its rows and says so.
    for (int row = 2; row <= 4; ++row)
        FillRow(1, row, QByteArray("00A0C911223").append(char('0' + row)).constData());
    ASSERT_TRUE(filter->Refresh());
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    ASSERT_EQ(Shown(filter).size(), 4);
    boxes.texts.clear();
    edit->setText(QStringLiteral("00A0C9778899"));
    filter->FieldAs<QPushButton>("macApply")->click();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The MAC Address list is full.")});
    awtest::PumpFor(100);
    EXPECT_TRUE(RowSets().isEmpty()) << RowSets().join(u'|').toStdString();
    EXPECT_EQ(RowValue(1, 4), QStringLiteral("00A0C9112234"));
}

TEST_F(Trv6830FilterPage, AddsIntoTheFirstFreeRowAndDeletesWithOneSetEach)
{
    FillRow(1, 1, "00A0C9112233");
    FillRow(1, 3, "00A0C9445566");
    CSettingsPage *filter = OpenFilter();
    ASSERT_NE(filter, nullptr);
    ChooseAccess(filter, 1);
    sim->ClearSets(Device());
    filter->FieldAs<QLineEdit>("macAddress")->setText(QStringLiteral("00A0C9778899"));
    filter->FieldAs<QPushButton>("macApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(RowSets(), QStringList{MacRow(1, 2) + QStringLiteral("=00A0C9778899")});
    EXPECT_EQ(RowValue(1, 2), QStringLiteral("00A0C9778899"));
    EXPECT_EQ(Get(QStringLiteral("2.1.3.3.2.3.2.1.2.1")), QStringLiteral("2"));
    EXPECT_EQ(Shown(filter), (QStringList{QStringLiteral("1 00A0C9112233"), QStringLiteral("2 00A0C9778899"),
                                          QStringLiteral("3 00A0C9445566")}));
    EXPECT_EQ(Status(), QStringLiteral("Get OK."));

    // Del without a selection does nothing; with one it frees that row.
    sim->ClearSets(Device());
    auto *list = filter->FieldAs<CNotifyListCtrl>("macList");
    list->clearSelection();
    filter->FieldAs<QPushButton>("macDelete")->click();
    awtest::PumpFor(100);
    EXPECT_TRUE(RowSets().isEmpty());
    list->SelectItem(2);
    filter->FieldAs<QPushButton>("macDelete")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(RowSets(), QStringList{MacRow(1, 3) + QStringLiteral("=000000000000")});
    EXPECT_EQ(Shown(filter), (QStringList{QStringLiteral("1 00A0C9112233"), QStringLiteral("2 00A0C9778899")}));
}

TEST_F(Trv6830FilterPage, DisableSetsOnlyTheAccessControl)
{
    CSettingsPage *filter = OpenFilter();
    ASSERT_NE(filter, nullptr);
    ChooseAccess(filter, 2);
    EXPECT_FALSE(filter->Field("macAddress")->isEnabled());
    sim->ClearSets(Device());
    filter->FieldAs<QPushButton>("macApply")->click();
    ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    EXPECT_EQ(Status(), QStringLiteral("Set OK."));
    EXPECT_EQ(SetLines().size(), 1) << SetLines().join(u'|').toStdString();
    EXPECT_EQ(Get(QStringLiteral("2.1.3.3.2.3.2.1.2.1")), QStringLiteral("3"));
}

} // namespace
} // namespace trvtest
