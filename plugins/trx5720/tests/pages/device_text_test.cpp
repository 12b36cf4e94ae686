// The TRX-5720 window's Wireless page and an SSID the device holds in octets
// that are not UTF-8 text, against a simulated device in the test's device
// network: an Apply the user did not touch sends it back octet for octet
// (the field's ASCII filter is for typing); an SSID the user typed is
// counted in the octets it goes as.

#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QLineEdit>

namespace trxtest {
namespace {

const QString kTextSsid = Trx(QStringLiteral("2.1.3.3.1.1.1.1.1"));
const QString kTextPage = QStringLiteral("Wireless");

class Trx5720DeviceTexts : public Trx5720Pages
{
protected:
    bool OpenWireless() { return Open() && Choose(kBasicFolder, kTextPage) && Settle(); }
    QLineEdit *Ssid() const { return Field<QLineEdit>(kTextPage, "ssid"); }
    bool ApplyAndWaitForTheEnd()
    {
        boxes.texts.clear();
        EXPECT_TRUE(sim->ClearSets(Device()));
        Click(kTextPage, "apply");
        return WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000);
    }
    QList<QByteArray> SentSsid()
    {
        QList<QByteArray> octets;
        for (const apsim::SetRecord &set : sim->Sets(Device())) {
            if (set.oid == kTextSsid)
                octets << set.octets;
        }
        return octets;
    }
};

// "Café" in ISO 8859-1 is shown readably and goes back as its four octets
// after an Apply that changed nothing.
TEST_F(Trx5720DeviceTexts, AnApplyThatChangedNothingSendsTheSsidAsTheDeviceHeldIt)
{
    ASSERT_TRUE(sim->SetValue(Device(), kTextSsid, u'x', QStringLiteral("436166E9")));
    ASSERT_TRUE(OpenWireless());
    EXPECT_EQ(Ssid()->text(), QString::fromUtf8("Café"));
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(SentSsid(), QList<QByteArray>{QByteArray("Caf\xE9")});
}

// 32 times "é" (which the field shows whole, as the device holds it) is 64
// octets: refused with the SSID's message, nothing sent.
TEST_F(Trx5720DeviceTexts, AnSsidLongerThan32OctetsIsRefused)
{
    const QString ssid(32, u'é');
    ASSERT_TRUE(sim->SetValue(Device(), kTextSsid, u'x', QString::fromLatin1(ssid.toUtf8().toHex())));
    ASSERT_TRUE(OpenWireless());
    EXPECT_EQ(Ssid()->text(), ssid);
    ASSERT_TRUE(ApplyAndWaitForTheEnd());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The Max Length of SSID is 32!")});
    EXPECT_TRUE(sim->Sets(Device()).isEmpty());
}

} // namespace
} // namespace trxtest
