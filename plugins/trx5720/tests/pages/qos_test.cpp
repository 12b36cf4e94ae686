// The QoS page of the TRX-5720 window against a simulated device with a rule
// table of 8 fixed rows: the rule checks by cases, the protocol numbers by
// type, a rule written with its fill-ins into the first free row and listed,
// the list's cells, rule states addressed by the rows' indexes past a free
// row, a full table, and the switch alone when QoS is off.
// Picture: build/test-output/trx5720_page_qos.png.

#include "common/controls/check_list_ctrl.h"
#include "plugins/trx5720/pages/filters/qos_page.h"
#include "plugins/trx5720/tests/pages/page_fixture.h"

#include <QCheckBox>
#include <QLineEdit>

namespace trxtest {
namespace {

// Checks that an edit on the page turns into the right SNMP writes and comes back right in the
// list. A test puts values straight into the simulated device, opens the page so that it reads
// them, fills the editor and presses a button. The recorded requests are then compared as
// "oid=value" texts, grouped by request, so both the grouping and the order count. ClearSets
// therefore comes just before the action under test. A finished apply reads the device again, and
// the list is compared after that.
const QString kQos = QStringLiteral("QoS");
// The switch leads the first request of an apply, as 1 or 0; refusing this one object stops the
// apply there.
const QString kQosStatusOid = Trx(QStringLiteral("3.6.1"));
// Written as 1 in a request of its own, after the other requests of an apply.
const QString kQosDeviceApply = Trx(QStringLiteral("4.2.3.0"));
constexpr int kQosAdvancedFolder = 2;
constexpr int kQosRows = 8;

QString QosCell(int column, int row)
{
    return Trx(QStringLiteral("3.6.2.5.1.%1.%2").arg(column).arg(row));
}

// Builds the same text as an entry of SetRequests(), so numbers and addresses are compared as text
// too.
QString QosSet(const QString &oid, const char *value)
{
    return oid + u'=' + QLatin1String(value);
}

// What the editor is given: blank texts leave a field empty.
struct QosInput
{
    const char *name;
    // The index in the combo box, not the protocol number: 2 chooses UDP, which goes out as 17.
    int protocolType;  // 0 Any, 1 TCP, 2 UDP, 3 Both, 4 ICMP, 5 Other
    // In the order host 1 start, host 1 end, host 2 start, host 2 end; Fill pairs them with the
    // field names by position, and the ports below follow the same order.
    const char *hosts[4];
    const char *ports[4];
};

class Trx5720Qos : public Trx5720Pages
{
protected:
    // Stops at the first step that fails. Settle comes last so that the page's read is over before
    // a test looks at a field; rules the list should show are placed in the device before this
    // call.
    bool OpenQos() { return Open() && Choose(kQosAdvancedFolder, kQos) && Settle(); }
    CCheckListCtrl *List() const { return Field<CCheckListCtrl>(kQos, "qosList"); }
    CNotifyComboBox *Combo(const char *name) const { return Field<CNotifyComboBox>(kQos, name); }
    // Puts a case into the editor without sending it. The priority is not part of the input, so a
    // test that wants one chooses it after this call.
    void Fill(const QosInput &input)
    {
        // Clearing first keeps values of the previous case out of the fields.
        Click(kQos, "qosClear");
        Field<QLineEdit>(kQos, "qosName")->setText(QString::fromUtf8(input.name));
        // The type goes before the ports, because it decides whether the port fields are enabled.
        Combo("qosProtocolType")->setCurrentIndex(input.protocolType);
        const char *hosts[4] = {"qosHost1Start", "qosHost1End", "qosHost2Start", "qosHost2End"};
        const char *ports[4] = {"qosPort1Start", "qosPort1End", "qosPort2Start", "qosPort2End"};
        for (int i = 0; i < 4; ++i) {
            Field<CNotifyIPAddressCtrl>(kQos, hosts[i])->SetAddress(QLatin1String(input.hosts[i]));
            Field<QLineEdit>(kQos, ports[i])->setText(QLatin1String(input.ports[i]));
        }
    }
    // Presses a button that starts a write and waits up to 20 seconds for the whole run to end: no
    // wait dialog, the window enabled again and nothing busy. It tells that the run ended, not
    // that it succeeded; a refused switch returns true as well.
    bool RunAndWait(const char *button)
    {
        Click(kQos, button);
        return WaitFor([this] { return WaitDialog() == nullptr && frame->isEnabled() && !AnyBusy(); }, 20000);
    }
    QStringList Listed() const
    {
        QStringList rows;
        for (int row = 0; row < List()->RowCount(); ++row) {
            QStringList cells{List()->GetCheckbox(row) ? QStringLiteral("[x]") : QStringLiteral("[ ]")};
            // Relies on the columns from name to ports being consecutive: name, priority, host 1,
            // host 2, and protocol with ports.
            for (int column = Trx5720::CQosPage::NameColumn; column <= Trx5720::CQosPage::PortsColumn; ++column)
                cells << List()->ItemText(row, column);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // A named rule in the device's row: TCP from host 1's range to any.
    void PlaceRule(int row, const QString &name, int state)
    {
        // The letter is the value's type: s for text, i for a number, a for an address.
        // ASSERT_TRUE returns from the function it stands in, so a failure here leaves this helper
        // and not the test that called it.
        ASSERT_TRUE(sim->SetValue(Device(), QosCell(3, row), u's', name));
        ASSERT_TRUE(sim->SetValue(Device(), QosCell(2, row), u'i', QString::number(state)));
        ASSERT_TRUE(sim->SetValue(Device(), QosCell(4, row), u'i', QStringLiteral("1")));
        ASSERT_TRUE(sim->SetValue(Device(), QosCell(6, row), u'i', QStringLiteral("1")));
        ASSERT_TRUE(sim->SetValue(Device(), QosCell(7, row), u'a', QStringLiteral("10.0.%1.1").arg(row)));
        ASSERT_TRUE(sim->SetValue(Device(), QosCell(8, row), u'a', QStringLiteral("10.0.%1.9").arg(row)));
        ASSERT_TRUE(sim->SetValue(Device(), QosCell(10, row), u'i', QStringLiteral("80")));
        ASSERT_TRUE(sim->SetValue(Device(), QosCell(11, row), u'i', QStringLiteral("88")));
    }
    void SwitchOn() { ASSERT_TRUE(sim->SetValue(Device(), kQosStatusOid, u'i', QStringLiteral("1"))); }
};

// Each case is meant to break one rule with everything before it in order, so the message and the
// focused field show which check stopped it.
TEST_F(Trx5720Qos, ARuleThatFailsItsChecksIsRefusedWithItsFieldAndSendsNothing)
{
    SwitchOn();
    ASSERT_TRUE(OpenQos());
    struct Case
    {
        QosInput input;
        const char *message;
        const char *field;
    };
    const Case cases[] = {
        {{"", 1, {"10.0.0.1", "", "", ""}, {"80", "", "", ""}}, "The Name field can not be blank.", "qosName"},
        // Seventeen "é" are 34 octets, as the device counts the name.
        {{"ééééééééééééééééé", 1, {"10.0.0.1", "", "", ""}, {"80", "", "", ""}},
         "The Name field can not be longer than 32 bytes.", "qosName"},
        {{"web", 1, {"", "", "", ""}, {"80", "", "", ""}}, "Invalid IP address.", "qosHost1Start"},
        {{"web", 1, {"10.0.0.1", "10.0.1.5", "", ""}, {"", "", "", ""}}, "Invalid IP range.", "qosHost1End"},
        {{"web", 1, {"10.0.0.9", "10.0.0.5", "", ""}, {"", "", "", ""}}, "Invalid IP range.", "qosHost1End"},
        {{"web", 1, {"10.0.0.1", "10.0.0.255", "", ""}, {"", "", "", ""}}, "Invalid IP address.", "qosHost1End"},
        {{"web", 1, {"10.0.0.1", "", "", ""}, {"0", "", "", ""}}, "Invalid Port.", "qosPort1Start"},
        {{"web", 1, {"10.0.0.1", "", "", ""}, {"65536", "", "", ""}}, "Invalid Port.", "qosPort1Start"},
        {{"web", 1, {"10.0.0.1", "", "", ""}, {"80", "99999", "", ""}}, "Invalid Port.", "qosPort1End"},
        {{"web", 1, {"10.0.0.1", "", "", ""}, {"80", "79", "", ""}}, "Invalid Port range", "qosPort1End"},
        {{"web", 2, {"10.0.0.1", "", "10.1.1.0", ""}, {"", "", "", ""}}, "Invalid IP address.", "qosHost2Start"},
        {{"web", 2, {"10.0.0.1", "", "192.168.1.250", "192.168.2.1"}, {"", "", "", ""}}, "Invalid IP range.",
         "qosHost2End"},
        {{"web", 2, {"10.0.0.1", "", "192.168.1.9", "192.168.1.8"}, {"", "", "", ""}}, "Invalid IP range.",
         "qosHost2End"},
        {{"web", 3, {"10.0.0.1", "", "", ""}, {"", "", "70000", ""}}, "Invalid Port.", "qosPort2Start"},
        {{"web", 3, {"10.0.0.1", "", "", ""}, {"", "", "443", "442"}}, "Invalid Port range", "qosPort2End"},
    };
    // Done once before the loop, so the empty check at the end covers all the cases together.
    ASSERT_TRUE(sim->ClearSets(Device()));
    for (const Case &c : cases) {
        // Emptied for each case, so the comparison with a one-entry list also proves that a single
        // box came up.
        boxes.texts.clear();
        Fill(c.input);
        Click(kQos, "qosAdd");
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)}) << c.field << ' ' << c.input.hosts[1];
        EXPECT_EQ(QApplication::focusWidget(), Field<QWidget>(kQos, c.field)) << c.message << ' ' << c.field;
        EXPECT_EQ(WaitDialog(), nullptr);
    }
    EXPECT_TRUE(SetRequests().isEmpty());
}

TEST_F(Trx5720Qos, EachProtocolTypeGivesItsNumberAndItsPorts)
{
    SwitchOn();
    ASSERT_TRUE(OpenQos());
    struct Case
    {
        int type;
        const char *number;
        bool numberEditable, ports;
    };
    // Typed before Other is chosen: the first case expects the choice to keep 47. It has to be the
    // first case, since the later types put their own number into the field.
    Field<QLineEdit>(kQos, "qosProtocol")->setText(QStringLiteral("47"));
    // 6, 17 and 1 are the IP protocol numbers of TCP, UDP and ICMP. Any and Both use 256 and 257,
    // which do not fit the one-octet protocol field of an IP header and so cannot clash with a
    // real protocol.
    const Case cases[] = {{5, "47", true, false}, {1, "6", false, true}, {2, "17", false, true},
                          {3, "257", false, true}, {4, "1", false, false}, {0, "256", false, false}};
    for (const Case &c : cases) {
        Combo("qosProtocolType")->setCurrentIndex(c.type);
        EXPECT_EQ(Field<QLineEdit>(kQos, "qosProtocol")->text(), QLatin1String(c.number)) << c.type;
        EXPECT_EQ(Field<QLineEdit>(kQos, "qosProtocol")->isEnabled(), c.numberEditable) << c.type;
        EXPECT_EQ(Field<QLineEdit>(kQos, "qosPort2End")->isEnabled(), c.ports) << c.type;
    }
    // Off, nothing of the editor takes input.
    Combo("qosStatus")->setCurrentIndex(0);
    for (const char *name : {"qosName", "qosHost1Start", "qosAdd", "qosClear", "qosList", "qosHttp"})
        EXPECT_FALSE(Field<QWidget>(kQos, name)->isEnabled()) << name;
}

TEST_F(Trx5720Qos, AddWritesTheFirstFreeRowWithItsFillInsAndListsIt)
{
    SwitchOn();
    // Takes row 1, which makes row 2 the first free one.
    PlaceRule(1, QStringLiteral("voip"), 1);
    ASSERT_TRUE(OpenQos());
    Fill({"web", 1, {"192.168.5.10", "", "172.16.0.1", ""}, {"8080", "", "443", ""}});
    // Index 1 goes out as 2 in column 4 and is listed as BE.
    Combo("qosPriority")->setCurrentIndex(1);
    Field<QCheckBox>(kQos, "qosHttp")->setChecked(true);
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("qosAdd"));
    const QStringList rule{QosSet(QosCell(2, 2), "1"),          QosSet(QosCell(3, 2), "web"),
                           QosSet(QosCell(4, 2), "2"),          QosSet(QosCell(5, 2), "6"),
                           QosSet(QosCell(6, 2), "1"),          QosSet(QosCell(7, 2), "192.168.5.10"),
                           QosSet(QosCell(8, 2), "192.168.5.10"), QosSet(QosCell(10, 2), "8080"),
                           QosSet(QosCell(11, 2), "8080"),      QosSet(QosCell(13, 2), "172.16.0.1"),
                           QosSet(QosCell(14, 2), "172.16.0.1"), QosSet(QosCell(16, 2), "443"),
                           QosSet(QosCell(17, 2), "443")};
    // Three requests in order: the switch with the page's two check values, the whole rule in one
    // request, the device's apply. The 1 after the switch follows the ticked qosHttp box.
    EXPECT_EQ(SetRequests(),
              (QList<QStringList>{{QosSet(kQosStatusOid, "1"), QosSet(Trx(QStringLiteral("3.6.2.1")), "1"),
                                   QosSet(Trx(QStringLiteral("3.6.2.2")), "0")},
                                  rule,
                                  {QosSet(kQosDeviceApply, "1")}}));
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("[x]|voip|VI|10.0.1.1 - 10.0.1.9|Any|TCP / 80-88 / Any"),
                                     QStringLiteral("[x]|web|BE|192.168.5.10 - 192.168.5.10|172.16.0.1 - 172.16.0.1|"
                                                    "TCP / 8080-8080 / 443-443")}));
    EXPECT_TRUE(Field<QLineEdit>(kQos, "qosName")->text().isEmpty()) << "the editor is cleared after the read";
    EXPECT_TRUE(Field<QCheckBox>(kQos, "qosHttp")->isChecked());

    // Any protocol: no ports, no second host; the next free row.
    Fill({"all", 0, {"10.9.9.1", "10.9.9.20", "", ""}, {"", "", "", ""}});
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("qosAdd"));
    const QList<QStringList> sets = SetRequests();
    // Must hold before sets[1] is read below.
    ASSERT_EQ(sets.size(), 3);
    EXPECT_TRUE(sets[1].contains(QosSet(QosCell(3, 3), "all")));
    EXPECT_TRUE(sets[1].contains(QosSet(QosCell(5, 3), "256")));
    EXPECT_TRUE(sets[1].contains(QosSet(QosCell(10, 3), "0")));
    EXPECT_TRUE(sets[1].contains(QosSet(QosCell(13, 3), "0.0.0.0")));
    EXPECT_EQ(Listed().value(2), QStringLiteral("[x]|all|BK|10.9.9.1 - 10.9.9.20|Any|Any / Any / Any"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    Grab(frame, QStringLiteral("trx5720_page_qos.png"));
}

// With rules in rows 2 and 5, list indexes 0 and 1 must lead to those device rows. Counting list
// positions would write rows 1 and 2 instead.
TEST_F(Trx5720Qos, RuleStatesAddressEachRuleByItsRowPastAFreeOne)
{
    SwitchOn();
    PlaceRule(2, QStringLiteral("voip"), 1);
    PlaceRule(5, QStringLiteral("mail"), 0);
    ASSERT_TRUE(OpenQos());
    ASSERT_EQ(Listed(), (QStringList{QStringLiteral("[x]|voip|VI|10.0.2.1 - 10.0.2.9|Any|TCP / 80-88 / Any"),
                                     QStringLiteral("[ ]|mail|VI|10.0.5.1 - 10.0.5.9|Any|TCP / 80-88 / Any")}));
    // Both states are flipped, so a write to the wrong row or a missing one shows up in the list
    // that is read back.
    List()->SetCheckbox(0, false);
    List()->SetCheckbox(1, true);
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("qosApply"));
    // The two states share one request, and no other column of the rules is written.
    EXPECT_EQ(SetRequests(),
              (QList<QStringList>{{QosSet(kQosStatusOid, "1"), QosSet(Trx(QStringLiteral("3.6.2.1")), "0"),
                                   QosSet(Trx(QStringLiteral("3.6.2.2")), "0")},
                                  {QosSet(QosCell(2, 2), "0"), QosSet(QosCell(2, 5), "1")},
                                  {QosSet(kQosDeviceApply, "1")}}));
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("[ ]|voip|VI|10.0.2.1 - 10.0.2.9|Any|TCP / 80-88 / Any"),
                                     QStringLiteral("[x]|mail|VI|10.0.5.1 - 10.0.5.9|Any|TCP / 80-88 / Any")}));
}

TEST_F(Trx5720Qos, AFullTableTakesNoRuleButApplyStillWritesTheStates)
{
    SwitchOn();
    // Odd rows are on and even rows off, so row 1 must come first in the request with the value 1.
    for (int row = 1; row <= kQosRows; ++row)
        PlaceRule(row, QStringLiteral("r%1").arg(row), row % 2);
    ASSERT_TRUE(OpenQos());
    ASSERT_EQ(List()->RowCount(), kQosRows);
    EXPECT_FALSE(Field<QPushButton>(kQos, "qosAdd")->isEnabled());
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("qosApply"));
    const QList<QStringList> sets = SetRequests();
    ASSERT_EQ(sets.size(), 3);
    // One state for each row, whether it was changed or not.
    EXPECT_EQ(sets[1].size(), kQosRows);
    EXPECT_EQ(sets[1].first(), QosSet(QosCell(2, 1), "1"));
    EXPECT_FALSE(Field<QPushButton>(kQos, "qosAdd")->isEnabled());
}

TEST_F(Trx5720Qos, SwitchedOffApplyWritesTheSwitchAloneAndEndsTheWaitOnItsReply)
{
    SwitchOn();
    // A rule is present on purpose: the requests below must hold no state for it and neither of
    // the two check values.
    PlaceRule(1, QStringLiteral("voip"), 1);
    ASSERT_TRUE(OpenQos());
    Combo("qosStatus")->setCurrentIndex(0);
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("qosApply"));
    EXPECT_EQ(SetRequests(), (QList<QStringList>{{QosSet(kQosStatusOid, "0")}, {QosSet(kQosDeviceApply, "1")}}));

    // A refused switch ends the wait without the device's apply.
    Combo("qosStatus")->setCurrentIndex(1);
    Combo("qosStatus")->setCurrentIndex(0);
    ASSERT_TRUE(sim->Refuse(Device(), {kQosStatusOid}));
    ASSERT_TRUE(sim->ClearSets(Device()));
    ASSERT_TRUE(RunAndWait("qosApply"));
    // The refused switch is not recorded as a set, and the apply that would follow it was not
    // sent.
    EXPECT_TRUE(SetRequests().isEmpty());
    EXPECT_TRUE(Field<QPushButton>(kQos, "qosApply")->isEnabled());
}

} // namespace
} // namespace trxtest
