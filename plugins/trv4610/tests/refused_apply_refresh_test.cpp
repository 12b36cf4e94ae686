// The Wireless page after an Apply its checks refused, against a simulated
// device in a device network: the next refresh shows what the device holds
// in every place of the RADIUS and accounting server settings on both
// radios, whatever the refused radio's fields held. Built into each build's
// page program (the suite's name says which build ran).

#include "common/controls/notify_combo_box.h"
#include "plugins/trv4610/pages/wireless_page.h"
#include "plugins/trv4610/pages/wireless_radio_page.h"
#include "plugins/trv4610/tests/page_test_support.h"
#include "plugins/trv4610/tests/wireless_test_steps.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace refused_refresh {

using R = CWirelessRadioPage;
constexpr char kRefusedRefreshDevice[] = "10.77.1.1";
constexpr char kRefusedRefreshPortMessage[] = "Please input a number between 1 and 65535.";

QString RefusedRefreshOid(const char *rest)
{
    return QStringLiteral("1.3.6.1.4.1.38517.10.37.25.") + QLatin1String(rest);
}

// A server setting as a field shows it: a selector's index, else its text.
QString RefusedRefreshShown(const QWidget *field)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(field))
        return QString::number(combo->currentIndex());
    return qobject_cast<const QLineEdit *>(field)->text();
}

// What the user leaves on a radio before pressing Apply: an authentication
// kind, and one of its server fields emptied.
struct RefusedRefreshCase
{
    const char *name;
    int radio;
    const char *authentication;
    R::Control emptied;
};

class TRVTEST_REFUSAL_SUITE : public trvtest::WirelessPageTest
{
public:
    TRVTEST_REFUSAL_SUITE() : WirelessPageTest(kRefusedRefreshDevice) {}

    QString Held(const QString &oid)
    {
        QChar type;
        QString value;
        return sim->GetValue(QLatin1String(kRefusedRefreshDevice), oid, &type, &value) ? value
                                                                                      : QStringLiteral("(none)");
    }

    // Every server setting the device holds, by control: each radio's own
    // RADIUS server, port and secret, and the one accounting server.
    QList<QPair<R::Control, QString>> DeviceServers(int radio)
    {
        const QByteArray instance = QByteArray::number(radio + 1);
        const auto security = [&](const char *column) {
            return Held(RefusedRefreshOid("2.1.3.3.2.1.1.") + QLatin1String(column) + QLatin1Char('.')
                        + QLatin1String(instance));
        };
        return {{R::RadiusServer, security("9")},
                {R::RadiusPort, security("10")},
                {R::RadiusSecret, security("11")},
                {R::AccMode, QString::number(Held(RefusedRefreshOid("2.1.3.3.3.1.1.2.1")).toInt())},
                {R::AccServer, Held(RefusedRefreshOid("2.1.3.3.3.1.1.3.1"))},
                {R::AccPort, Held(RefusedRefreshOid("2.1.3.3.3.1.1.4.1"))}};
    }

    // Both radios show the device's server settings in both their places,
    // the secrets masked.
    void ExpectDeviceServersShown()
    {
        for (int radio = 0; radio < 2; ++radio) {
            for (const auto &[control, held] : DeviceServers(radio)) {
                ASSERT_NE(held, QStringLiteral("(none)")) << control;
                for (R::Control place : {control, R::X(control)}) {
                    QWidget *field = page->RadioPage(radio)->W(place);
                    EXPECT_EQ(RefusedRefreshShown(field), held)
                        << "radio " << radio << " field " << field->objectName().toStdString();
                }
            }
            for (R::Control secret : {R::RadiusSecret, R::X(R::RadiusSecret)})
                EXPECT_EQ(page->RadioPage(radio)->Edit(secret)->echoMode(), QLineEdit::Password) << radio;
        }
    }
};

// A radio's server field left empty refuses the Apply (nothing sent, the
// field focused); the next refresh shows the device's server settings on
// both radios, not the refused radio's empty field copied over the other.
TEST_F(TRVTEST_REFUSAL_SUITE, ARefreshAfterARefusedServerFieldShowsTheDevicesServersOnBothRadios)
{
    const RefusedRefreshCase cases[] = {
        {"second radio's RADIUS port", 1, "WPA-Enterprise", R::RadiusPort},
        {"first radio's RADIUS port", 0, "WPA2-Enterprise", R::RadiusPort},
        {"second radio's accounting port", 1, "WPA-Enterprise", R::AccPort},
        {"second radio's 802.1x RADIUS port", 1, "802.1x", R::X(R::RadiusPort)},
    };
    Refresh();
    ExpectDeviceServersShown();
    for (const RefusedRefreshCase &c : cases) {
        SCOPED_TRACE(c.name);
        R *radio = page->RadioPage(c.radio);
        trvtest::ShowWirelessBand(page, c.radio);
        trvtest::ChooseText(radio->PlainCombo(R::Authentication), QLatin1String(c.authentication));
        // The user empties the field and leaves it: the other radio shows
        // the same (one server serves both).
        radio->Edit(c.emptied)->clear();
        emit radio->Edit(c.emptied)->editingFinished();
        EXPECT_TRUE(page->RadioPage(1 - c.radio)->Edit(c.emptied)->text().isEmpty());
        page->ApplyButton()->setFocus();
        boxes.clear();
        ASSERT_TRUE(sim->ClearSets(QLatin1String(kRefusedRefreshDevice)));
        page->ApplyButton()->click();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(boxes, QStringList{QLatin1String(kRefusedRefreshPortMessage)});
        EXPECT_TRUE(sim->Sets(QLatin1String(kRefusedRefreshDevice)).isEmpty());
        EXPECT_EQ(host.focusWidget(), radio->W(c.emptied));

        Refresh();
        // The refresh itself shows no message.
        EXPECT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
        ExpectDeviceServersShown();
    }
}

} // namespace refused_refresh
