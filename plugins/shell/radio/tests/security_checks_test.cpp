// The security frame's checks where a model record says its Wireless page
// works otherwise (RadioModel::SecurityChecks): each case is run on a frame
// of the TRV-6830's record, whose checks are the kit's own, and on one whose
// record sets the case's rule, and the two must come out as the record says.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/shell/radio/security_frame.h"
#include "plugins/trv6830/radio_record.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Authentication by the bound selector's index, the kinds these cases use.
constexpr int kSecurityTestOpen = 0;
constexpr int kSecurityTestPersonal = 3;
constexpr int kSecurityTestEnterprise = 4;
constexpr int kSecurityTestDot1x = 9;

// Makes the process's one QApplication, which Qt needs before any widget exists. A later call
// finds the instance and does nothing, so each test can call this first in any order. The object
// is not deleted and stays until the process ends.
void SecurityTestApp()
{
    // QApplication takes argc by reference and needs argc and argv valid for as long as it lives,
    // so all three are static, not locals of the call.
    static int argc = 1;
    static char name[] = "radio_kit_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Qt chooses its platform plugin while the application is constructed, so this has to be
        // set before the next line. With "offscreen" the tests need no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// What a check left: its refusal (message, the refused field's name, the
// caption) and a field's text afterwards (the case's probe).
struct SecurityOutcome
{
    // The cases name as many of the four as they check.
    SecurityOutcome(QString message = {}, QString field = {}, QString caption = {}, QString probe = {})
        : message(std::move(message)), field(std::move(field)), caption(std::move(caption)), probe(std::move(probe))
    {
    }

    QString message;
    QString field;
    QString caption;
    QString probe;

    // All four texts are compared, so a text that a case leaves out is an expectation too: it must
    // come out empty. An outcome of {} therefore means the check passed and the probe read
    // nothing.
    bool operator==(const SecurityOutcome &) const = default;
};

// GoogleTest finds this operator by the argument's type and prints both outcomes with it when
// EXPECT_EQ fails.
std::ostream &operator<<(std::ostream &out, const SecurityOutcome &o)
{
    return out << "{\"" << o.message.toStdString() << "\", field " << o.field.toStdString() << ", caption \""
               << o.caption.toStdString() << "\", probe \"" << o.probe.toStdString() << "\"}";
}

using Frame = CSecurityFrame;

Frame::ServerCopy SecurityTestServers(const Frame &frame, Frame::Copy copy)
{
    return frame.F().servers[copy];
}

// Address() gives null for an item that is not held by an address control; the text then goes to
// the item's plain edit. Callers can so set servers and ports alike.
void SecurityTestSetServer(const Frame &frame, Frame::Copy copy, Frame::ServerItem item, const QString &text)
{
    if (auto *address = SecurityTestServers(frame, copy).Address(item))
        address->SetAddress(text);
    else
        SecurityTestServers(frame, copy).Edit(item)->setText(text);
}

void SecurityTestSetServerMode(const Frame &frame, Frame::Copy copy, Frame::ServerItem item, int index)
{
    SecurityTestServers(frame, copy).Combo(item)->setCurrentIndex(index);
}

// An Enterprise kind whose RADIUS server and accounting pass, with the
// secondary accounting server in use and refused.
void EnterpriseWithBadSecondaryAccounting(Frame &frame)
{
    const auto &f = frame.F();
    f.authenticationValue->setCurrentIndex(kSecurityTestEnterprise);
    // 3600 lies within the 300 to 9999999 the interval check asks for, so that check does not
    // refuse before the servers are reached.
    f.groupKeyInterval->setText(QStringLiteral("3600"));
    frame.SetSecondaryServers(true);
    SecurityTestSetServer(frame, Frame::MainCopy, Frame::RadiusServer, QStringLiteral("10.0.0.5"));
    SecurityTestSetServer(frame, Frame::MainCopy, Frame::RadiusPort, QStringLiteral("1812"));
    SecurityTestSetServerMode(frame, Frame::MainCopy, Frame::AccountingMode, 1);
    SecurityTestSetServer(frame, Frame::MainCopy, Frame::AccountingServer, QStringLiteral("10.0.0.6"));
    SecurityTestSetServer(frame, Frame::MainCopy, Frame::AccountingPort, QStringLiteral("1813"));
    // Without this mode on, the bad address below would not matter: the case needs the secondary
    // accounting server in use.
    SecurityTestSetServerMode(frame, Frame::MainCopy, Frame::SecAccountingMode, 1);
    // The loopback address is the one value meant to be refused; every other server and port here
    // passes, so a refusal can come from this field alone.
    SecurityTestSetServer(frame, Frame::MainCopy, Frame::SecAccountingServer, QStringLiteral("127.0.0.1"));
    SecurityTestSetServer(frame, Frame::MainCopy, Frame::SecAccountingPort, QStringLiteral("1813"));
}

// 802.1x with the section's RADIUS server passing and its own accounting
// mode off while the main copy's is on; its accounting server refused.
void Dot1xWithAccountingOnInTheMainCopyOnly(Frame &frame)
{
    frame.F().authenticationValue->setCurrentIndex(kSecurityTestDot1x);
    frame.F().encryption->setCurrentIndex(0);
    frame.F().xencryption->setCurrentIndex(0);
    SecurityTestSetServer(frame, Frame::Dot1xCopy, Frame::RadiusServer, QStringLiteral("10.0.0.9"));
    SecurityTestSetServer(frame, Frame::Dot1xCopy, Frame::RadiusPort, QStringLiteral("1812"));
    // The two copies are set to differ on purpose: whichever mode the check reads decides whether
    // the section's accounting server is looked at.
    SecurityTestSetServerMode(frame, Frame::MainCopy, Frame::AccountingMode, 1);
    SecurityTestSetServerMode(frame, Frame::Dot1xCopy, Frame::AccountingMode, 0);
    // Refused only if it is checked. Read by the section's own mode (0) the case passes; read by
    // the main copy's (1) it ends in "Accounting Server IP is illegal."
    SecurityTestSetServer(frame, Frame::Dot1xCopy, Frame::AccountingServer, QStringLiteral("127.0.0.1"));
}

// Sets up an open network with WEP and puts the key in the first of the key fields, which is also
// the one selected. A key type of 0 takes the key as ASCII, 1 as hexadecimal digits.
void SecurityTestWepKey(Frame &frame, int keyType, const QString &key)
{
    const auto &f = frame.F();
    f.authenticationValue->setCurrentIndex(kSecurityTestOpen);
    f.encryption->setCurrentIndex(1);
    f.keyType->setCurrentIndex(keyType);
    f.validKey->setCurrentIndex(0);
    // QLineEdit cuts a text to its maximum length when it is set, so the limit is widened first;
    // otherwise the check might see a shortened key.
    f.keys[0]->setMaxLength(32);
    f.keys[0]->setText(key);
}

// One row of the table: `set` fills the frame, the check runs for `radio`, and `probe` reads a
// field afterwards. The same steps are run twice, without and with `rule`, against `kit` and
// `ruled`.
struct SecurityHookCase
{
    const char *name;
    std::function<void(RadioModel::SecurityChecks &)> rule;
    // The radio the check is run for. In the rules that hold a number, bit n stands for radio n:
    // 1u applies to radio 0 only and 2u to radio 1 only, which the "other radio" rows confirm.
    int radio;
    std::function<void(Frame &)> set;
    std::function<QString(const Frame &)> probe;
    SecurityOutcome kit;     // the TRV-6830's record
    SecurityOutcome ruled;   // with the case's rule
};

// Compared letter by letter, so the two spaces after "input" must stay.
const QString kHexRefusal = QStringLiteral("Please input  Hexadecimal digits!");
const QString kAsciiKey = QStringLiteral("ab#de");
// The character codes of "ab#de" in hexadecimal: a is 61, b 62, # 23, d 64 and e 65. Five
// characters become ten digits.
const QString kAsciiKeyHex = QStringLiteral("6162236465");

QString SecurityTestFirstKey(const Frame &frame) { return frame.F().keys[0]->text(); }
QString SecurityTestMainRadiusServer(const Frame &frame)
{
    return SecurityTestServers(frame, Frame::MainCopy).Address(Frame::RadiusServer)->Address();
}
// For cases that look at the refusal only; the probe then stays empty in both outcomes.
QString SecurityTestNothing(const Frame &) { return {}; }

// Within a row the kit's outcome comes first and the ruled one second. Where the refused field's
// name is left out beside a message, the refusal must name no field.
const SecurityHookCase kSecurityHookCases[] = {
    {"group key caption", [](RadioModel::SecurityChecks &c) { c.groupKeyCaption = "Model X"; }, 0,
     [](Frame &frame) {
         // An interval of 5 is below 300, so both runs refuse with the same message and field; the
         // caption alone tells them apart.
         frame.F().authenticationValue->setCurrentIndex(kSecurityTestPersonal);
         frame.F().groupKeyInterval->setText(QStringLiteral("5"));
     },
     SecurityTestNothing, {QStringLiteral("Please input a number between 300 and 9999999."), QStringLiteral("groupKeyInterval")},
     {QStringLiteral("Please input a number between 300 and 9999999."), QStringLiteral("groupKeyInterval"),
      QStringLiteral("Model X")}},
    {"hex key refused without focus", [](RadioModel::SecurityChecks &c) { c.hexKeyRefusalFocus = false; }, 0,
     [](Frame &frame) { SecurityTestWepKey(frame, 1, QStringLiteral("00a0c9zz01")); }, SecurityTestFirstKey,
     {kHexRefusal, QStringLiteral("key1")}, {kHexRefusal, {}}},
    {"ascii key hexadecimal only when sent", [](RadioModel::SecurityChecks &c) { c.asciiKeysHexWhenSent = true; }, 0,
     [](Frame &frame) { SecurityTestWepKey(frame, 0, kAsciiKey); },
     [](const Frame &frame) { return SecurityTestFirstKey(frame) + QLatin1Char('/') + frame.KeyForDevice(SecurityTestFirstKey(frame)); },
     {{}, {}, {}, kAsciiKeyHex + QLatin1Char('/') + kAsciiKeyHex},
     {{}, {}, {}, kAsciiKey + QLatin1Char('/') + kAsciiKeyHex}},
    {"server address as typed", [](RadioModel::SecurityChecks &c) { c.serverAddressAsTyped = true; }, 0,
     [](Frame &frame) {
         frame.F().authenticationValue->setCurrentIndex(kSecurityTestEnterprise);
         frame.F().groupKeyInterval->setText(QStringLiteral("3600"));
         // A blank part, which the address field reads as 0.
         SecurityTestServers(frame, Frame::MainCopy).Address(Frame::RadiusServer)->setText(QStringLiteral("10.1..5"));
         SecurityTestSetServer(frame, Frame::MainCopy, Frame::RadiusPort, QStringLiteral("1812"));
     },
     SecurityTestNothing, {}, {QStringLiteral("The Radius server's IP is illegal."), {}}},
    {"802.1x copies left out", [](RadioModel::SecurityChecks &c) { c.dot1xCopiesTaken = false; }, 0,
     [](Frame &frame) {
         frame.F().authenticationValue->setCurrentIndex(kSecurityTestDot1x);
         frame.F().encryption->setCurrentIndex(0);
         frame.F().xencryption->setCurrentIndex(0);
         SecurityTestSetServer(frame, Frame::MainCopy, Frame::RadiusServer, QStringLiteral("10.0.0.5"));
         SecurityTestSetServer(frame, Frame::Dot1xCopy, Frame::RadiusServer, QStringLiteral("10.0.0.9"));
         SecurityTestSetServer(frame, Frame::Dot1xCopy, Frame::RadiusPort, QStringLiteral("1812"));
     },
     SecurityTestMainRadiusServer, {{}, {}, {}, QStringLiteral("10.0.0.9")}, {{}, {}, {}, QStringLiteral("10.0.0.5")}},
    {"802.1x accounting by the main mode", [](RadioModel::SecurityChecks &c) { c.dot1xAccountingByMainMode = 1u; },
     0, Dot1xWithAccountingOnInTheMainCopyOnly, SecurityTestNothing, {},
     {QStringLiteral("Accounting Server IP is illegal."), QStringLiteral("xaccountingServer")}},
    {"802.1x accounting by the main mode, other radio",
     [](RadioModel::SecurityChecks &c) { c.dot1xAccountingByMainMode = 1u; }, 1,
     Dot1xWithAccountingOnInTheMainCopyOnly, SecurityTestNothing, {}, {}},
    {"no secondary accounting", [](RadioModel::SecurityChecks &c) { c.noSecondaryAccountingInMain = 2u; }, 1,
     EnterpriseWithBadSecondaryAccounting, SecurityTestNothing,
     {QStringLiteral("Secondary Accounting Server IP is illegal."), QStringLiteral("secAccountingServer")}, {}},
    {"no secondary accounting, other radio",
     [](RadioModel::SecurityChecks &c) { c.noSecondaryAccountingInMain = 2u; }, 0,
     EnterpriseWithBadSecondaryAccounting, SecurityTestNothing,
     {QStringLiteral("Secondary Accounting Server IP is illegal."), QStringLiteral("secAccountingServer")},
     {QStringLiteral("Secondary Accounting Server IP is illegal."), QStringLiteral("secAccountingServer")}},
};

// Runs one case on a record and frame of its own, so neither a rule nor a field's text carries
// over to the next run.
SecurityOutcome RunSecurityCase(const SecurityHookCase &c, bool ruled)
{
    RadioModel model = Trv6830Radio::Record("1.3.6.1.4.1.38517.10.37.32");
    // The rule is set before the frame is built from the record, so it holds from the frame's
    // construction on.
    if (ruled)
        c.rule(model.securityChecks);
    Frame frame(model, QStringLiteral("11g"), true);
    c.set(frame);
    Frame::Marks marks;
    const Frame::Refusal refusal = frame.CheckSecurity(&marks, c.radio);
    // The check can change the controls, so the probe is read only after it. A refusal without a
    // field gives an empty name.
    return {refusal.check.message, refusal.check.field ? refusal.check.field->objectName() : QString(),
            refusal.check.caption, c.probe(frame)};
}

// The run without the rule matters as much as the other: it shows that the difference comes from
// the rule and not from the way the case fills the frame.
TEST(RadioSecurityChecks, EachRuleOfTheRecordChangesWhatItNames)
{
    SecurityTestApp();
    for (const SecurityHookCase &c : kSecurityHookCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunSecurityCase(c, false), c.kit);
        EXPECT_EQ(RunSecurityCase(c, true), c.ruled);
    }
}

// Where the accounting follows the main copy's mode, the marks say so too:
// the status and the servers go out with the 802.1x section's addresses.
TEST(RadioSecurityChecks, TheMainAccountingModeMarksThe8021xServers)
{
    SecurityTestApp();
    RadioModel model = Trv6830Radio::Record("1.3.6.1.4.1.38517.10.37.32");
    // Bit 0 alone, so the rule holds for radio 0 and not for radio 1; the test checks both on the
    // same frame.
    model.securityChecks.dot1xAccountingByMainMode = 1u;
    Frame frame(model, QStringLiteral("11g"), true);
    Dot1xWithAccountingOnInTheMainCopyOnly(frame);
    // Replaces the refused loopback address left by the set-up, and the port is filled in too, so
    // that the check passes and the marks can be looked at.
    SecurityTestSetServer(frame, Frame::Dot1xCopy, Frame::AccountingServer, QStringLiteral("10.0.0.7"));
    SecurityTestSetServer(frame, Frame::Dot1xCopy, Frame::AccountingPort, QStringLiteral("1813"));
    Frame::Marks marks;
    EXPECT_TRUE(frame.CheckSecurity(&marks, 0).check.Passed());
    EXPECT_TRUE(marks.accountingStatus);
    EXPECT_TRUE(marks.accountingServer);
    // A fresh set of marks, so that nothing marked for radio 0 can show up in the answer for radio
    // 1.
    Frame::Marks otherRadio;
    EXPECT_TRUE(frame.CheckSecurity(&otherRadio, 1).check.Passed());
    EXPECT_TRUE(otherRadio.accountingStatus);
    // For radio 1 the section's own mode decides, and it is off: the status is still marked, the
    // server is not.
    EXPECT_FALSE(otherRadio.accountingServer);
}

} // namespace
