// The Wireless page of the family's builds and an SSID the device holds in
// octets that are not UTF-8 text, through the plug-in's window against a
// simulated device in the test's own device network (10.77.1.1): an Apply
// the user did not touch sends it back octet for octet; an SSID the user
// typed is counted in the octets it goes as. Built into each build's page
// program (the suite's name says which build ran).

#include "plugins/trv6830/tests/page_fixture.h"

#include <QLineEdit>

namespace trvtest {
namespace {

class TRVTEST_TEXT_SUITE : public Trv6830WirelessPages
{
protected:
    // The first radio's SSID field and object.
    QLineEdit *Ssid() const
    {
        return page->findChild<QWidget *>(QStringLiteral("band11a"))->findChild<QLineEdit *>(QStringLiteral("ssid"));
    }
    static QString SsidOid() { return Trv(QStringLiteral("2.1.3.3.1.1.1.2.1")); }
    // The first radio's band as the messages name it.
    static QString FirstBand() { return QLatin1String(SimModel() == QLatin1String("TRV-6840") ? "11g" : "11a"); }

    QList<QByteArray> SentSsid()
    {
        QList<QByteArray> octets;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid == SsidOid())
                octets << set.octets;
        }
        return octets;
    }
};

// "Café" in ISO 8859-1 is shown readably and goes back as its four octets
// after an Apply that changed nothing. The window is grabbed to
// build/test-output/trv68x0_wireless_8bit_ssid.png.
TEST_F(TRVTEST_TEXT_SUITE, AnApplyThatChangedNothingSendsTheSsidAsTheDeviceHeldIt)
{
    ASSERT_TRUE(sim->SetValue(Device(), SsidOid(), u'x', QStringLiteral("436166E9")));
    ASSERT_TRUE(OpenWireless());
    EXPECT_EQ(Ssid()->text(), QString::fromUtf8("Café"));
    Grab(SimModel().toLower().remove(u'-') + QStringLiteral("_wireless_8bit_ssid.png"));
    EXPECT_TRUE(ApplyAndWait()) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(SentSsid(), QList<QByteArray>{QByteArray("Caf\xE9")});
}

// 32 times "é" fits the field but is 64 octets: refused with the SSID's
// message and nothing sent; 16 of them go as UTF-8.
TEST_F(TRVTEST_TEXT_SUITE, AnSsidLongerThan32OctetsIsRefused)
{
    ASSERT_TRUE(OpenWireless());
    Ssid()->setText(QString(32, u'é'));
    EXPECT_FALSE(ApplyAndWait());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The Max Length of SSID is 32 in %1!").arg(FirstBand())});
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());

    Ssid()->setText(QString(16, u'é'));
    EXPECT_TRUE(ApplyAndWait()) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(SentSsid(), QList<QByteArray>{QString(16, u'é').toUtf8()});
}

} // namespace
} // namespace trvtest
