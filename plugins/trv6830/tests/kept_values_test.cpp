// Values the first radio holds that a selector's list does not name, on the
// Wireless and Performance pages through the plug-in's window against a
// simulated device in the test's own device network: each shows as the
// device holds it, and an apply that changed something else leaves it as it
// was (the simulator's set record and the value the device holds
// afterwards). Built into the program of each build of the family (the
// suite's name says which).

#include "plugins/trv6830/tests/page_fixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace trvtest {
namespace {

// The device's twin in the device network, given the same values.
constexpr char kKeptTwin[] = "10.77.1.2";

// A selector as the user sees it: its item, or (no item chosen) the value
// it shows in place of one.
QString KeptShown(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

// The device's value of `object` (relative to the MIB root, the first
// radio's instance) that no item of the selector `field` names, what the
// selector shows, and a setting the device is given first (none: null).
struct KeptCase
{
    const char *name;
    const char *page;
    const char *field;
    const char *object;
    QChar type;
    const char *held;
    const char *shown;
    const char *alsoObject;
    const char *alsoValue;
};

// What the pages' own rules write whatever the device held: a WPA kind's
// encryption on (the simulated second radio holds WPA2-Personal with it
// off), and the data rate at its first choice, "Auto", while super mode or
// data-rate control is on.
bool PageRuleWrites(const apsim::SetRecord &set)
{
    const QString relative = set.oid.mid(MibRoot().size() + 1);
    if (relative == QLatin1String("2.1.3.3.2.1.1.3.2"))
        return set.value == QLatin1String("1");
    return relative.startsWith(QLatin1String("2.1.3.3.1.1.1.12.")) && set.value == QLatin1String("Auto");
}

class TRVTEST_KEPT_SUITE : public Trv6830Pages
{
protected:
    void ConfigureSimulator() override
    {
        Trv6830Pages::ConfigureSimulator();
        if (!ModelsDir().isEmpty())
            options.extraArguments << QStringLiteral("--models-dir") << ModelsDir();
    }
    static QString Oid(const char *relative) { return MibRoot() + u'.' + QLatin1String(relative); }
    QString Held(const char *relative)
    {
        QChar type;
        QString value;
        return sim->GetValue(Device(), Oid(relative), &type, &value) ? value : QStringLiteral("(none)");
    }
    QWidget *Radio(const char *page) const
    {
        const bool wireless = QLatin1String(page) == QLatin1String("Wireless");
        return Page(QLatin1String(page))
            ->findChild<QWidget *>(wireless ? QStringLiteral("band11a") : QStringLiteral("perf11a"));
    }
    QComboBox *Selector(const KeptCase &c) const
    {
        return Radio(c.page)->findChild<QComboBox *>(QLatin1String(c.field));
    }

    // The case's page read, something else changed on it (the SSID, the
    // beacon interval), and its Apply.
    void ReadChangeAndApply(const KeptCase &c)
    {
        const bool wireless = QLatin1String(c.page) == QLatin1String("Wireless");
        CSettingsPage *page = wireless ? Show("&Basic", "&Wireless", "Wireless")
                                       : Show("&Advanced", "&Performance", "Performance");
        ASSERT_NE(page, nullptr);
        page->Refresh();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
        EXPECT_EQ(KeptShown(Selector(c)), QLatin1String(c.shown));
        Grab(QStringLiteral("%1_kept_%2_%3.png")
                 .arg(SimModel().toLower().remove(u'-'), QString::fromLatin1(c.page).toLower(), QLatin1String(c.field)));
        Radio(c.page)->findChild<QLineEdit *>(wireless ? QStringLiteral("ssid") : QStringLiteral("beacon"))
            ->setText(wireless ? QStringLiteral("kept-values") : QStringLiteral("150"));
        ASSERT_TRUE(sim->ClearSets(Device()));
        if (wireless)
            EXPECT_TRUE(page->Apply());
        else
            page->findChild<QPushButton *>(QStringLiteral("apply"))->click();
        ASSERT_TRUE(WaitFor([this] { return !AnyBusy(); }));
    }
};

// A value the list does not name shows as it is, and an Apply that changed
// something else writes it unchanged or not at all: the device still holds
// it. The first case is the simulated TRV-6830's own radio: channel 36 under
// static turbo, whose channel list does not hold 36.
TEST_F(TRVTEST_KEPT_SUITE, AValueNoListNamesShowsAndStaysAsTheDeviceHoldsIt)
{
    const KeptCase cases[] = {
        {"channel 36 as read", "Wireless", "channel", "2.1.3.3.1.1.1.4.1", u's', "36", "36", nullptr, nullptr},
        {"channel beyond every list", "Wireless", "channel", "2.1.3.3.1.1.1.4.1", u's', "149", "149", nullptr, nullptr},
        {"AP mode without a label", "Wireless", "apMode", "2.1.3.3.1.1.1.29.1", u'i', "7", "7", nullptr, nullptr},
        {"authentication without a label", "Wireless", "authenticationValue", "2.1.3.3.2.1.1.2.1", u'i', "12", "12",
         nullptr, nullptr},
        {"Performance channel beyond every list", "Performance", "channel", "2.1.3.3.1.1.1.4.1", u's', "149", "149",
         nullptr, nullptr},
        // Super mode off, so that the rate is the user's to choose.
        {"data rate the rate list lacks", "Performance", "dataRate", "2.1.3.3.1.1.1.12.1", u's', "7", "7 Mb",
         "2.1.3.3.1.1.1.23.1", "4"},
        {"transmit power without a label", "Performance", "txPower", "2.1.3.3.1.1.1.22.1", u'i', "9", "9", nullptr,
         nullptr},
    };
    ASSERT_TRUE(Open());
    for (const KeptCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The device of the window, and a twin left alone that holds what
        // the device held before the apply.
        for (const QString &ip : {Device(), QString::fromLatin1(kKeptTwin)}) {
            sim->Remove(ip);
            ASSERT_EQ(sim->AddDevices(1, SimModel(), {QStringLiteral("ip=") + ip}), QStringList{ip})
                << sim->LastError().toStdString();
            if (c.alsoObject)
                sim->SetValue(ip, Oid(c.alsoObject), u'i', QLatin1String(c.alsoValue));
            ASSERT_TRUE(sim->SetValue(ip, Oid(c.object), c.type, QLatin1String(c.held)));
        }
        ASSERT_NO_FATAL_FAILURE(ReadChangeAndApply(c));
        const QString changedOid = Oid(QLatin1String(c.page) == QLatin1String("Wireless") ? "2.1.3.3.1.1.1.2.1"
                                                                                          : "2.1.3.3.1.1.1.18.1");
        bool changed = false;
        QStringList otherwise;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid == changedOid) {
                changed = true;
                continue;
            }
            QChar type;
            QString before;
            sim->GetValue(QLatin1String(kKeptTwin), set.oid, &type, &before);
            if (set.value != before && !PageRuleWrites(set))
                otherwise << QStringLiteral("%1=%2 (held %3)").arg(set.oid.mid(MibRoot().size() + 1), set.value, before);
        }
        EXPECT_TRUE(changed) << SetLines().join(u'|').toStdString();
        EXPECT_TRUE(otherwise.isEmpty()) << otherwise.join(u'|').toStdString();
        EXPECT_EQ(Held(c.object), QLatin1String(c.held));
    }
}

} // namespace
} // namespace trvtest
