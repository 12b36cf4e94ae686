// The Wireless page and SSIDs the device holds in octets that are not UTF-8
// text, against a simulated device in a device network: an Apply the user
// did not touch sends each SSID back octet for octet; an SSID the user
// typed is counted in the octets it goes as. Built into each build's page
// program (the suite's name says which build ran).

#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/tests/wireless_test_steps.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace device_texts {

using R = CWirelessRadioPage;
constexpr char kTextDevice[] = "10.77.1.1";

QString SsidOid(int radio)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.2.1.3.3.1.1.1.2.%1").arg(radio + 1);
}

class TRVTEST_TEXT_SUITE : public trvtest::WirelessPageTest
{
public:
    TRVTEST_TEXT_SUITE() : WirelessPageTest(kTextDevice) {}

    void Apply()
    {
        boxes.clear();
        ASSERT_TRUE(sim->ClearSets(QLatin1String(kTextDevice)));
        page->ApplyButton()->click();
        ASSERT_TRUE(Idle());
    }

    // The octets each write of an object brought the device.
    QList<QByteArray> Sent(const QString &oid)
    {
        QList<QByteArray> octets;
        for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kTextDevice))) {
            if (set.oid == oid)
                octets << set.octets;
        }
        return octets;
    }
};

// An 8-bit SSID and one with a zero inside, shown readably, go back as the
// device holds them after an Apply that changed nothing.
TEST_F(TRVTEST_TEXT_SUITE, AnApplyThatChangedNothingSendsEachSsidAsTheDeviceHeldIt)
{
    const QByteArray held[] = {QByteArray("Caf\xE9"), QByteArray("Lob\0by", 6)};
    ASSERT_TRUE(sim->SetValue(QLatin1String(kTextDevice), SsidOid(0), u'x', QStringLiteral("436166E9")));
    ASSERT_TRUE(sim->SetValue(QLatin1String(kTextDevice), SsidOid(1), u'x', QStringLiteral("4C6F62006279")));
    Refresh();
    EXPECT_EQ(page->RadioPage(0)->Edit(R::Ssid)->text(), QString::fromUtf8("Café"));
    EXPECT_EQ(page->RadioPage(1)->Edit(R::Ssid)->text(), QStringLiteral("Lob") + QChar(0) + QStringLiteral("by"));
    Apply();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
    for (int radio = 0; radio < 2; ++radio)
        EXPECT_EQ(Sent(SsidOid(radio)), QList<QByteArray>{held[radio]}) << "radio " << radio;
}

// 32 times "é" (which the field shows whole, as the device holds it) is 64
// octets: refused with the SSID's message, nothing sent.
TEST_F(TRVTEST_TEXT_SUITE, AnSsidLongerThan32OctetsIsRefused)
{
    const QString ssid(32, u'é');
    ASSERT_TRUE(sim->SetValue(QLatin1String(kTextDevice), SsidOid(0), u'x',
                              QString::fromLatin1(ssid.toUtf8().toHex())));
    Refresh();
    EXPECT_EQ(page->RadioPage(0)->Edit(R::Ssid)->text(), ssid);
    trvtest::ShowWirelessBand(page, 0);
    Apply();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("The Max Length of SSID is 32 in 11a!")});
    EXPECT_TRUE(sim->Sets(QLatin1String(kTextDevice)).isEmpty());
}

// The RADIUS secret is counted in the octets it goes as: 33 times "é" is
// 66, refused with the field named and nothing sent; 32 times is 64.
TEST_F(TRVTEST_TEXT_SUITE, ARadiusSecretLongerThan64OctetsIsRefused)
{
    Refresh();
    trvtest::ShowWirelessBand(page, 0);
    R *radio = page->RadioPage(0);
    trvtest::ChooseText(radio->PlainCombo(R::Authentication), QStringLiteral("WPA-Enterprise"));
    const struct
    {
        int times;
        bool refused;
    } cases[] = {{33, true}, {32, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.times);
        radio->Edit(R::RadiusSecret)->setText(QString(c.times, u'é'));
        emit radio->Edit(R::RadiusSecret)->editingFinished();
        Apply();
        const QString secretOid = QStringLiteral("1.3.6.1.4.1.38517.10.37.25.2.1.3.3.2.1.1.11.1");
        if (c.refused) {
            EXPECT_EQ(boxes, QStringList{QStringLiteral("Radius Secret can not be longer than 64 bytes.")});
            EXPECT_TRUE(sim->Sets(QLatin1String(kTextDevice)).isEmpty());
        } else {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
            QList<QByteArray> sent;
            for (const apsim::SetRecord &set : sim->Sets(QLatin1String(kTextDevice))) {
                if (set.oid == secretOid)
                    sent << set.value.toUtf8();
            }
            EXPECT_EQ(sent, QList<QByteArray>{QString(c.times, u'é').toUtf8()});
        }
    }
}

} // namespace device_texts
