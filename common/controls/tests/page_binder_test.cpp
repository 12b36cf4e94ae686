// The binder's work between entries and controls, without an agent: values
// are put into the entries as a read would leave them, and the binder's read
// and write steps are run directly.
#include "common/controls/list_binder.h"
#include "common/controls/mac_edit.h"
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/device_text.h"
#include "common/nv_exception.h"
#include "common/nv_option_list.h"
#include "controls_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QValidator>

namespace {

// The protected read and write steps, for driving a binder without an agent.
template <class Binder>
class Driven : public Binder
{
public:
    explicit Driven(QWidget *owner = nullptr) : Binder(owner) {}
    // A read of rows: each row's values go into the entries, then the
    // binder's row step runs.
    void Read(const QList<QStringList> &rows)
    {
        this->OnBeforeLoad();
        for (const QStringList &row : rows) {
            for (int i = 0; i < row.size(); ++i)
                this->VarList().GetAt(i)->value = row[i];
            this->OnRow();
        }
        this->OnAfterLoad();
    }
    // A read of rows whose entry `text` the device sent as the octets given
    // beside the other values.
    void ReadDeviceTexts(const QList<QStringList> &rows, int text, const QList<QByteArray> &octets)
    {
        this->OnBeforeLoad();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (int i = 0; i < rows[r].size(); ++i)
                this->VarList().GetAt(i)->value = rows[r][i];
            this->VarList().GetAt(text)->value = DeviceText::Shown(octets[r]);
            this->VarList().GetAt(text)->octets = DeviceText::Kept(octets[r]);
            this->OnRow();
        }
        this->OnAfterLoad();
    }
    void Collect() { this->OnCollect(); }
    QString Value(int entry) { return this->VarList().GetAt(entry)->value; }
    QByteArray Octets(int entry) { return this->VarList().GetAt(entry)->octets; }
};

const OptionPair kBinderEnablePairs[] = {{0, "Disable"}, {1, "Enable"}, kOptionEnd};
const OptionPair kChannelPairs[] = {{1, "Channel 1"}, {6, "Channel 6"}, {11, "Channel 11"},
                                    kOptionEnd};
const OptionPair kPrefixPairs[] = {{"0x", "Hex-"}, kOptionEnd};
NvOptionList g_binderEnable(kBinderEnablePairs);
NvOptionList g_channels(kChannelPairs);
NvOptionList g_prefix(kPrefixPairs, NvOptionList::TextPrefixes);

const SnmpVarEntry kScalars[] = {
    {"1.3.6.1.4.1.38517.10.37.25.9.1", "state", SyntaxInteger, AccessReadWrite, &g_binderEnable},
    {"1.3.6.1.4.1.38517.10.37.25.9.2", "octets", SyntaxOctetString, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.9.3", "flag", SyntaxBoolean, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.9.4", "channel", SyntaxInteger, AccessReadWrite, &g_channels},
    {"1.3.6.1.4.1.38517.10.37.25.9.5", "name", SyntaxDisplayString, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.9.6", "mac", SyntaxMacAddress, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.9.7", "server", SyntaxIpAddress, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.9.8", "count", SyntaxInteger, AccessReadOnly},
    {},
};

class PageBinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controlstest::App();
        binder.SetTable(kScalars, SVT_SV);
    }
    int ThrownCode(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const CNVException &e) {
            return e.GetCode();
        }
        return 0;
    }
    Driven<CPageBinder> binder;
};

TEST_F(PageBinderTest, ACheckBoxWithATwoPairListIsCheckedForTheSecondPair)
{
    QCheckBox box;
    binder.Bind(0, &box);
    binder.Read({{"Enable"}});
    EXPECT_TRUE(box.isChecked());
    binder.Read({{"Disable"}});
    EXPECT_FALSE(box.isChecked());
    binder.Read({{"7"}});   // a value without a pair is not the second pair
    EXPECT_FALSE(box.isChecked());

    box.setChecked(true);
    binder.Collect();
    EXPECT_EQ(binder.Value(0), "Enable");
    box.setChecked(false);
    binder.Collect();
    EXPECT_EQ(binder.Value(0), "Disable");
}

TEST_F(PageBinderTest, ACheckBoxNeedsABooleanOrAList)
{
    QCheckBox flag;
    QCheckBox count;
    binder.Bind(2, &flag);
    binder.VarList().GetAt(2)->value = "true";
    binder.UpdateControls(2);
    EXPECT_TRUE(flag.isChecked());
    flag.setChecked(false);
    binder.UpdateEntries(2);
    EXPECT_EQ(binder.Value(2), "false");

    binder.Bind(4, &count);   // a display string
    EXPECT_EQ(ThrownCode([&] { binder.UpdateControls(4); }), -517);
    EXPECT_EQ(ThrownCode([&] { binder.UpdateEntries(4); }), -517);
}

TEST_F(PageBinderTest, PartsAndBitsOfAValueAreShownAndWrittenBackAlone)
{
    CNotifyEdit address;
    CNotifyEdit unsigned16;
    CNotifyEdit signed16;
    QList<QCheckBox *> bits;
    for (int i = 0; i < 4; ++i)
        bits << new QCheckBox(&address);
    binder.AddBinding(1, 4, SyntaxIpAddress, nullptr, &address);
    binder.AddBinding(1, 8, SyntaxUInt16, nullptr, &unsigned16);
    binder.AddBinding(1, 10, SyntaxInt16, nullptr, &signed16);
    binder.BindBits(1, "0,1,6,7", {bits[0], bits[1], bits[2], bits[3]});

    // Byte 0 has bits 0 and 2 to 5 set (0xBC); bits 2 to 5 have no check box.
    binder.Read({{"Enable", "BC112233C0A80114AABBFFFE"}});
    EXPECT_EQ(address.text(), "192.168.1.20");
    EXPECT_EQ(unsigned16.text(), "43707");
    EXPECT_EQ(signed16.text(), "-2");
    EXPECT_TRUE(bits[0]->isChecked());
    EXPECT_FALSE(bits[1]->isChecked());
    EXPECT_FALSE(bits[2]->isChecked());
    EXPECT_FALSE(bits[3]->isChecked());

    address.setText("10.0.0.5");
    signed16.setText("-300");
    bits[0]->setChecked(false);
    bits[3]->setChecked(true);
    binder.Collect();
    // Bytes 1 to 3, bits 2 to 5 of byte 0 and bytes 8 and 9 come back as
    // they were: only what the controls show changes.
    EXPECT_EQ(binder.Value(1), "3D1122330A000005AABBFED4");
}

TEST_F(PageBinderTest, PartsBeyondTheValueFail)
{
    CNotifyEdit beyond;
    binder.AddBinding(1, 10, SyntaxIpAddress, nullptr, &beyond);
    binder.VarList().GetAt(1)->value = "00112233445566778899AABB";   // 12 bytes
    EXPECT_EQ(ThrownCode([&] { binder.UpdateControls(1); }), -519);

    Driven<CPageBinder> bits;
    bits.SetTable(kScalars, SVT_SV);
    QCheckBox high;
    QCheckBox far;
    bits.BindBits(1, "0,17", {&high, &far});
    bits.VarList().GetAt(1)->value = "8000";   // two bytes: bit 17 is in the third
    EXPECT_EQ(ThrownCode([&] { bits.UpdateControls(1); }), -519);
    EXPECT_EQ(ThrownCode([&] { bits.BindBits(1, "0,1", {&high}); }), -522);
}

TEST_F(PageBinderTest, BindingsThatCannotWorkAreRefused)
{
    CNotifyComboBox combo;
    QSpinBox spin;
    EXPECT_EQ(ThrownCode([&] { binder.Bind(4, &combo); }), -520);   // no list
    EXPECT_EQ(ThrownCode([&] { binder.AddBinding(4, 0, SyntaxDisplayString, &g_prefix, &combo); }),
              -522);
    EXPECT_EQ(ThrownCode([&] { binder.Bind(99, &combo); }), -519);
    EXPECT_EQ(ThrownCode([&] { binder.Bind(4, nullptr); }), -521);
    binder.Bind(4, &spin);   // a control of no known kind fails when shown
    EXPECT_EQ(ThrownCode([&] { binder.UpdateControls(4); }), -521);
    EXPECT_EQ(binder.Bindings().last().kind, BoundNone);
}

TEST_F(PageBinderTest, EachKindOfControlShowsAndReturnsItsValue)
{
    CNotifyComboBox channel;
    CNotifyEdit name;
    CMacEdit mac;
    CNotifyIPAddressCtrl server;
    QLabel count;
    binder.Bind(3, &channel);
    binder.Bind(4, &name);
    binder.Bind(5, &mac);
    binder.Bind(6, &server);
    binder.Bind(7, &count);
    EXPECT_EQ(channel.count(), 3);   // filled from the entry's list
    const QList<BoundCtrlKind> kinds = {BoundComboBox, BoundEdit, BoundMacEdit, BoundIpAddress,
                                        BoundStatic};
    for (int i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(binder.Bindings()[i].kind, kinds[i]);

    name.setMaxLength(4);
    binder.Read({{"Enable", "00", "true", "Channel 6", "Access point 7", "001122AABBCC",
                  "(NULL)", "42"}});
    EXPECT_EQ(channel.currentText(), "Channel 6");
    EXPECT_EQ(name.text(), "Access point 7") << "a device value is never cut";
    EXPECT_EQ(mac.text(), "00:11:22:AA:BB:CC");
    EXPECT_TRUE(server.IsBlank());
    EXPECT_EQ(count.text(), "42");

    channel.setCurrentIndex(2);
    name.setText("AP");
    mac.SetMacText("0211223344FF");
    server.SetAddress("10.1.2.3");
    binder.Collect();
    EXPECT_EQ(binder.Value(3), "Channel 11");
    EXPECT_EQ(binder.Value(4), "AP");
    EXPECT_EQ(binder.Value(5), "0211223344FF");
    EXPECT_EQ(binder.Value(6), "10.1.2.3");
    EXPECT_EQ(binder.Value(7), "") << "a read-only entry is not collected";

    server.ClearAddress();
    binder.Collect();
    EXPECT_EQ(binder.Value(6), "0.0.0.0");
}

TEST_F(PageBinderTest, AValueTheListDoesNotKnowGoesBackAsItCame)
{
    CNotifyComboBox channel;
    binder.Bind(3, &channel);
    binder.Read({{"Enable", "00", "true", "13"}});
    EXPECT_EQ(channel.currentIndex(), -1);
    binder.Collect();
    EXPECT_EQ(binder.Value(3), "13");
    channel.setCurrentIndex(0);
    binder.Collect();
    EXPECT_EQ(binder.Value(3), "Channel 1");
}

// No octets are a value of their own (an empty OCTET STRING) and go back as
// no octets; "(NULL)" is no value at all and goes back so. Octets may be
// typed in any form a page shows them.
TEST_F(PageBinderTest, AnEmptyOctetStringGoesBackAsNoOctetsNotAsNoValue)
{
    struct Case
    {
        const char *read;
        const char *typed;   // null: left as read
        const char *value;
    };
    const Case cases[] = {
        {"", nullptr, ""},
        {"(NULL)", nullptr, "(NULL)"},
        {"C0FFEE", "", ""},
        {"", "0a 1b:2C", "0A1B2C"},
    };
    CNotifyEdit octets;
    binder.Bind(1, &octets);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.read);
        binder.Read({{"Enable", c.read}});
        EXPECT_EQ(octets.text(), c.read);
        if (c.typed)
            octets.setText(c.typed);
        binder.Collect();
        EXPECT_EQ(binder.Value(1), c.value);
    }
}

TEST_F(PageBinderTest, AnInvalidEntryLeavesItsControlAlone)
{
    CNotifyEdit name;
    binder.Bind(4, &name);
    name.setText("typed");
    binder.VarList().GetAt(4)->access |= AccessInvalid;
    binder.Read({{"Enable", "00", "true", "1", "from the device"}});
    EXPECT_EQ(name.text(), "typed");
}

TEST_F(PageBinderTest, ModifiedFollowsTheUsersChangesUntilTheNextRead)
{
    CNotifyComboBox channel;
    CNotifyEdit name;
    binder.Bind(3, &channel);
    binder.Bind(4, &name);
    binder.Read({{"Enable", "00", "true", "Channel 1", "ap"}});
    EXPECT_FALSE(binder.IsModified());

    channel.show();
    channel.setFocus();
    QTest::keyClick(&channel, Qt::Key_Down);
    EXPECT_TRUE(binder.IsModified());
    binder.SetModified(false);
    EXPECT_FALSE(binder.IsModified());

    name.show();
    QTest::keyClicks(&name, "x");
    EXPECT_TRUE(binder.IsModified());
    binder.Read({{"Enable", "00", "true", "Channel 1", "ap"}});
    EXPECT_FALSE(binder.IsModified());
    EXPECT_EQ(name.text(), "ap");
}

// One value's text spread over several edits by a format.
class FormatBindingTest : public PageBinderTest
{
protected:
    QList<CNotifyEdit *> Edits(int count)
    {
        QList<CNotifyEdit *> edits;
        for (int i = 0; i < count; ++i)
            edits << new CNotifyEdit(&owner);
        return edits;
    }
    QStringList Texts(const QList<CNotifyEdit *> &edits)
    {
        QStringList texts;
        for (const CNotifyEdit *edit : edits)
            texts << edit->text();
        return texts;
    }
    // Reads `value` into the display string entry "name" (4) bound by `format`.
    void ReadName(const QString &value) { binder.Read({{"Enable", "00", "true", "Channel 1", value}}); }
    QWidget owner;
};

TEST_F(FormatBindingTest, EachConversionTakesItsPartOfTheValue)
{
    struct Case
    {
        const char *format;
        const char *value;
        QStringList parts;
        const char *firstPart;   // typed into the first edit
        const char *joined;      // the value written then
    };
    const Case cases[] = {
        {"%u.%u.%u.%u", "192.168.1.20", {"192", "168", "1", "20"}, "10", "10.168.1.20"},
        {"v%u.%u build %u", "v3.30 build 2", {"3", "30", "2"}, "4", "v4.30 build 2"},
        {"%s:%h", "north:00ff", {"north", "00ff"}, "", ":00ff"},
        {"%i..%i", "-5..+12", {"-5", "+12"}, "7", "7..+12"},
        {"%f%", "12.5%", {"12.5"}, "-0.25", "-0.25%"},   // "%" before no conversion letter is text
        {"%n/%s", "0x1F/eth0", {"0x1F", "eth0"}, "31", "31/eth0"},
        {"%s-%s", "a-b-c", {"a", "b-c"}, "z", "z-b-c"},   // a text part ends at the first separator
        {"%%u", "%7", {"7"}, "8", "%8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        Driven<CPageBinder> one;
        one.SetTable(kScalars, SVT_SV);
        const QList<CNotifyEdit *> edits = Edits(int(c.parts.size()));
        one.AddFormatBinding(4, c.format, edits);
        EXPECT_EQ(one.Bindings().last().kind, BoundFormat);
        one.Read({{"Enable", "00", "true", "Channel 1", c.value}});
        EXPECT_EQ(Texts(edits), c.parts);
        edits.first()->setText(c.firstPart);
        one.Collect();
        EXPECT_EQ(one.Value(4), c.joined);
    }
}

TEST_F(FormatBindingTest, AnUntouchedValueGoesBackAsItCameWhateverItsShape)
{
    CNotifyEdit first;
    CNotifyEdit last;
    binder.BindFormat(4, "%u-%u", &first, &last);
    ReadName("0010-020");
    EXPECT_EQ(first.text(), "0010");
    binder.Collect();
    EXPECT_EQ(binder.Value(4), "0010-020");

    // A value of another shape: the edits stay empty and the value shows
    // whole as a placeholder, then goes back unchanged.
    ReadName("all ports");
    EXPECT_EQ(first.text(), "");
    EXPECT_EQ(last.text(), "");
    EXPECT_EQ(first.placeholderText(), "all ports");
    binder.Collect();
    EXPECT_EQ(binder.Value(4), "all ports");

    first.setText("20");
    last.setText("30");
    binder.Collect();
    EXPECT_EQ(binder.Value(4), "20-30");
    ReadName("1-2");
    EXPECT_EQ(first.placeholderText(), "") << "a value of the format's shape has no placeholder";
}

TEST_F(FormatBindingTest, PartsTheFormatCannotCarryAreRefusedNamingThem)
{
    CNotifyEdit user;
    CNotifyEdit host;
    CNotifyEdit port;
    binder.BindFormat(4, "%s/%s:%u", &user, &host, &port);
    ReadName("admin/ap:80");
    struct Case
    {
        const char *user;
        const char *host;
        const char *port;
        const char *named;   // what the message quotes
    };
    const Case cases[] = {
        {"admin", "ap", "8o", "\"8o\""},
        {"admin", "ap", "", "\"\""},
        {"admin", "ap", "-1", "\"-1\""},
        {"admin", "ap", "4294967296", "\"4294967296\""},   // beyond 32 bits: never wrapped
        {"ad/min", "ap", "80", "\"ad/min/ap:80\""},        // would read back as "ad" and "min/ap"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.named);
        user.setText(c.user);
        host.setText(c.host);
        port.setText(c.port);
        try {
            binder.Collect();
            ADD_FAILURE() << "accepted: " << binder.Value(4).toStdString();
        } catch (const CNVException &e) {
            EXPECT_EQ(e.GetCode(), -518);
            EXPECT_TRUE(e.GetErrorText().contains("name")) << e.GetErrorText().toStdString();
            EXPECT_TRUE(e.GetErrorText().contains(c.named)) << e.GetErrorText().toStdString();
        }
    }
    // A separator the format can tell apart is taken: the host ends at the
    // last ":" before the number.
    user.setText("ops");
    host.setText("ap:1");
    port.setText("4294967295");
    binder.Collect();
    EXPECT_EQ(binder.Value(4), "ops/ap:1:4294967295");
}

// The outcome of a collect: the entry's value text, or "refused: " and the
// message of the -518 refusal.
QString Collected(Driven<CPageBinder> &binder, int entry)
{
    try {
        binder.Collect();
    } catch (const CNVException &e) {
        EXPECT_EQ(e.GetCode(), -518);
        return QStringLiteral("refused: ") + e.GetErrorText();
    }
    return binder.Value(entry);
}

// A "%h" part over octets takes each form of octets a plain field bound to
// them takes (pairs side by side, a blank or a colon between two pairs,
// none at all), carried as those octets, and refuses what the plain field
// refuses.
TEST_F(FormatBindingTest, AnOctetPartTakesWhatAPlainFieldOfOctetsTakes)
{
    constexpr int kOctets = 1;
    const struct
    {
        const char *typed;
        const char *value;   // null: refused
    } cases[] = {
        {"00AB", "00AB"},     {"00 ab", "00AB"},   {"00:ab", "00AB"},  {"0a BC:de", "0ABCDE"},
        {"", ""},             {" 00:AB ", "00AB"},                      // blanks around octets are no part of them
        {"0AB", nullptr},     {"00  AB", nullptr}, {"00::AB", nullptr}, {":00", nullptr},
        {"00-AB", nullptr},   {"zz", nullptr},     {"0x00", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("'%1'").arg(QLatin1String(c.typed)).toStdString());
        Driven<CPageBinder> plain;
        Driven<CPageBinder> parted;
        CNotifyEdit field;
        CNotifyEdit part;
        plain.SetTable(kScalars, SVT_SV);
        parted.SetTable(kScalars, SVT_SV);
        plain.Bind(kOctets, &field);
        parted.BindFormat(kOctets, "%h", &part);
        const QStringList row{"Enable", "C0FFEE", "true", "Channel 1", "ap"};
        plain.Read({row});
        parted.Read({row});
        ASSERT_EQ(part.text(), "C0FFEE");
        field.setText(QLatin1String(c.typed));
        part.setText(QLatin1String(c.typed));
        const QString byField = Collected(plain, kOctets);
        const QString byPart = Collected(parted, kOctets);
        if (c.value) {
            EXPECT_EQ(byPart, QLatin1String(c.value));
        } else {
            EXPECT_TRUE(byPart.startsWith(QLatin1String("refused: "))) << byPart.toStdString();
            EXPECT_TRUE(byPart.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.typed)))) << byPart.toStdString();
        }
        EXPECT_EQ(byField.startsWith(QLatin1String("refused: ")), byPart.startsWith(QLatin1String("refused: ")))
            << "plain field: " << byField.toStdString() << "\n" << "part: " << byPart.toStdString();
        if (c.value) {
            EXPECT_EQ(byField, byPart);
        }
    }
}

// Octet parts with text between them ("%h:%h", a MAC address's six parts):
// a read shows each part's octets in its edit, the untouched edits give the
// value back as it came, and a part typed changes only its own octets. A
// value too short for the parts shows whole as the first edit's
// placeholder and goes back as it came.
TEST_F(FormatBindingTest, OctetPartsBetweenSeparatorsShowTheirOctetsAndGoBackAsRead)
{
    constexpr int kOctets = 1;
    constexpr int kMac = 5;
    const char *const kMacParts = "%h:%h:%h:%h:%h:%h";
    const QStringList kNoParts(6, QString());
    struct Case
    {
        int entry;
        const char *format;
        const char *read;
        QStringList shown;     // empty texts and the value as the placeholder: another shape
        int part;              // typed into, -1: none
        const char *typed;
        const char *value;     // written; null: refused naming the entry
    };
    const Case cases[] = {
        {kOctets, "%h:%h", "AABBCC", {"AABB", "CC"}, -1, nullptr, "AABBCC"},
        {kOctets, "%h:%h", "AABBCC", {"AABB", "CC"}, 1, "dd", "AABBDD"},
        {kOctets, "%h:%h", "AABBCC", {"AABB", "CC"}, 0, "", "CC"},   // an emptied part gives no octets
        {kOctets, "%h:%h", "AABBCC", {"AABB", "CC"}, 0, "11 22", "1122CC"},
        {kOctets, "%h %h", "AABBCC", {"AABB", "CC"}, 0, "11", "11CC"},
        {kOctets, "%h:%h", "", {"", ""}, -1, nullptr, ""},
        {kOctets, "%h:%h", "AA", {"", ""}, -1, nullptr, "AA"},   // one octet for two parts
        {kMac, kMacParts, "001122AABBCC", {"00", "11", "22", "AA", "BB", "CC"}, -1, nullptr, "001122AABBCC"},
        {kMac, kMacParts, "001122AABBCC", {"00", "11", "22", "AA", "BB", "CC"}, 3, "a0", "001122A0BBCC"},
        {kMac, kMacParts, "001122AABBCC", {"00", "11", "22", "AA", "BB", "CC"}, 2, "22:33", nullptr},
        {kMac, kMacParts, "001122AABBCC", {"00", "11", "22", "AA", "BB", "CC"}, 5, "", nullptr},
        {kOctets, kMacParts, "0011223344", kNoParts, -1, nullptr, "0011223344"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 over %2, part %3 '%4'")
                         .arg(QLatin1String(c.format), QLatin1String(c.read))
                         .arg(c.part)
                         .arg(QLatin1String(c.typed))
                         .toStdString());
        Driven<CPageBinder> one;
        one.SetTable(kScalars, SVT_SV);
        const QList<CNotifyEdit *> edits = Edits(int(QString::fromLatin1(c.format).count(u'%')));
        one.AddFormatBinding(c.entry, QLatin1String(c.format), edits);
        QStringList row{"Enable", "00", "true", "Channel 1", "ap", "000000000000"};
        row[c.entry] = QLatin1String(c.read);
        one.Read({row});
        EXPECT_EQ(Texts(edits), c.shown);
        const bool otherShape = c.shown.join(QString()).isEmpty() && *c.read;
        EXPECT_EQ(edits.first()->placeholderText(), otherShape ? QLatin1String(c.read) : QString());
        if (c.part >= 0)
            edits[c.part]->setText(QLatin1String(c.typed));
        const QString written = Collected(one, c.entry);
        if (c.value) {
            EXPECT_EQ(written, QLatin1String(c.value));
        } else {
            EXPECT_TRUE(written.startsWith(QStringLiteral("refused: ")) && written.contains(kScalars[c.entry].name))
                << written.toStdString();
        }
    }
}

// Entries of the types the agent tests leave out (binder_device_test.cpp
// writes INTEGER, Gauge, Counter, IpAddress, OCTET STRING and TimeTicks).
const SnmpVarEntry kTyped[] = {
    {"1.3.6.1.4.1.38517.10.37.25.7.1", "limit", SyntaxInteger, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.7.2", "quota", SyntaxUInteger, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.7.3", "octets", SyntaxCounter64, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.7.4", "vid", SyntaxInt16, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.7.5", "ratio", SyntaxDouble, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.7.6", "object", SyntaxObjectId, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.7.7", "station", SyntaxMacAddress, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.7.8", "uptime", SyntaxTimeTicks, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.7.9", "label", SyntaxDisplayString, AccessReadWrite},
    {},
};

TEST_F(FormatBindingTest, EachPartIsCarriedIntoTheEntrysOwnType)
{
    struct Case
    {
        int entry;
        const char *format;
        const char *read;
        QStringList shown;    // what the edits show after the read
        QStringList typed;    // empty: left as shown
        const char *value;    // the entry's value text then; null: refused
        const char *named;    // refused: what the message quotes
    };
    const Case cases[] = {
        {0, "%h", "255", {"FF"}, {"100"}, "256", nullptr},   // "%h" over a number both ways
        {0, "%h", "255", {"FF"}, {}, "255", nullptr},
        {0, "%s", "7", {"7"}, {"0x20"}, nullptr, "\"0x20\""},   // a text part is the number itself
        {1, "%u", "1", {"1"}, {"0012"}, "12", nullptr},
        {2, "%s", "0", {"0"}, {"18446744073709551615"}, "18446744073709551615", nullptr},
        {2, "%s", "0", {"0"}, {"18446744073709551616"}, nullptr, "\"18446744073709551616\""},
        {3, "%i", "1", {"1"}, {"40000"}, nullptr, "\"40000\""},
        {3, "%n", "1", {"1"}, {"-0x10"}, "-16", nullptr},
        {4, "%f", "0.500000", {"0.500000"}, {"1.5"}, "1.500000", nullptr},
        {4, "%f", "0.500000", {"0.500000"}, {"1.23456789"}, nullptr, "\"1.23456789\""},   // "%f" keeps six places
        {4, "%n", "0.500000", {""}, {"0x10"}, "16.000000", nullptr},   // a fraction is not of "%n"'s shape
        {5, "1.3.6.1.4.1.%n", "1.3.6.1.4.1.38517", {"38517"}, {"0x10"}, "1.3.6.1.4.1.16", nullptr},
        {6, "%h", "001122AABBCC", {"001122AABBCC"}, {"00112233445"}, nullptr, "\"00112233445\""},
        {6, "%h", "001122AABBCC", {"001122AABBCC"}, {"0011223344"}, nullptr, "\"0011223344\""},   // five octets
        {6, "%h", "001122AABBCC", {"001122AABBCC"}, {"00112233445f"}, "00112233445F", nullptr},
        {6, "%h", "", {""}, {}, "", nullptr},   // no octets go back as none, never as no value
        // Two parts side by side share out whole octets; each gives its own in order.
        {6, "%h%h", "001122AABBCC", {"001122AABB", "CC"}, {}, "001122AABBCC", nullptr},
        {6, "%h%h", "001122AABBCC", {"001122AABB", "CC"}, {"0011", "22aabbcc"}, "001122AABBCC", nullptr},
        {6, "%h%h", "001122AABBCC", {"001122AABB", "CC"}, {"00112", "2AABBCC"}, nullptr, "\"00112\""},
        {6, "%h%h", "001122AABBCC", {"001122AABB", "CC"}, {"0011", "22AABBC"}, nullptr, "\"22AABBC\""},
        // Blanks around a number are dropped as in a plain field; "010" is ten.
        {3, "%n", "1", {"1"}, {" -0x10 "}, "-16", nullptr},
        {3, "%n", "1", {"1"}, {"010"}, "10", nullptr},
        {1, "%u", "1", {"1"}, {"\t12 "}, "12", nullptr},
        {8, "%s", "a", {"a"}, {" b "}, " b ", nullptr},   // a text keeps its own
        {7, "%u", "1 day 0:00:00.01", {"8640001"}, {}, "1 day 0:00:00.01", nullptr},
        {7, "%u", "1 day 0:00:00.01", {"8640001"}, {"100"}, "0:00:01.00", nullptr},
        {8, "%n", "32", {"32"}, {"0x20"}, "0x20", nullptr},   // a text keeps what was typed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(kTyped[c.entry].name, c.format, c.typed.join(u' ')).toStdString());
        Driven<CPageBinder> one;
        one.SetTable(kTyped, SVT_SV);
        const QList<CNotifyEdit *> edits = Edits(int(c.shown.size()));
        one.AddFormatBinding(c.entry, c.format, edits);
        QStringList row(int(std::size(kTyped)) - 1, QStringLiteral("0"));
        row[c.entry] = c.read;
        one.Read({row});
        EXPECT_EQ(Texts(edits), c.shown);
        for (int part = 0; part < c.typed.size(); ++part)
            edits[part]->setText(c.typed[part]);
        try {
            one.Collect();
            if (c.value)
                EXPECT_EQ(one.Value(c.entry), c.value);
            else
                ADD_FAILURE() << "accepted: " << one.Value(c.entry).toStdString();
        } catch (const CNVException &e) {
            EXPECT_FALSE(c.value) << e.GetErrorText().toStdString();
            EXPECT_EQ(e.GetCode(), -518);
            EXPECT_TRUE(e.GetErrorText().contains(kTyped[c.entry].name)) << e.GetErrorText().toStdString();
            EXPECT_TRUE(e.GetErrorText().contains(c.named ? c.named : "")) << e.GetErrorText().toStdString();
        }
    }
}

// Only what changed since the read is checked: a device value goes back as
// it came, whatever it is; a changed text the entry cannot hold is refused
// naming it, an emptied one too unless the page says what it stands for;
// before any read every text counts as changed (a page's default).
TEST_F(FormatBindingTest, OnlyAChangedPlainTextIsCheckedAndABlankMayStandForAValue)
{
    Driven<CPageBinder> one;
    one.SetTable(kTyped, SVT_SV);
    CNotifyEdit limit;
    CNotifyEdit station;
    one.Bind(0, &limit);     // an INTEGER
    one.Bind(6, &station);   // a MAC address in a plain edit
    one.SetBlankValue(6, QStringLiteral("000000000000"));
    const auto refusal = [&] {
        try {
            one.Collect();
        } catch (const CNVException &e) {
            EXPECT_EQ(e.GetCode(), -518);
            return e.GetErrorText();
        }
        return QStringLiteral("accepted");
    };

    limit.setText(QStringLiteral("12abc"));
    EXPECT_TRUE(refusal().endsWith(QStringLiteral("limit cannot hold \"12abc\" (a whole number from -2147483648 to 2147483647).")));

    QStringList row(int(std::size(kTyped)) - 1, QStringLiteral("0"));
    row[0] = QStringLiteral("(NULL)");   // the device gave no value
    row[6] = QStringLiteral("000000000000");
    one.Read({row});
    one.Collect();
    EXPECT_EQ(one.Value(0), "(NULL)") << "untouched: as read";
    EXPECT_EQ(one.Value(6), "000000000000");

    limit.setText(QStringLiteral(" 42 "));
    one.Collect();
    EXPECT_EQ(one.Value(0), "42");
    limit.clear();
    EXPECT_TRUE(refusal().contains(QStringLiteral("limit cannot hold \"\""))) << "never 0";
    limit.setText(QStringLiteral("42"));
    station.clear();
    one.Collect();
    EXPECT_EQ(one.Value(6), "000000000000") << "the page's blank";
    station.setText(QStringLiteral("00a0c9"));
    EXPECT_TRUE(refusal().contains(QStringLiteral("station cannot hold \"00a0c9\" (six octets as twelve hexadecimal digits)")));
    station.setText(QStringLiteral("00a0c9abcdef"));
    one.Collect();
    EXPECT_EQ(one.Value(6), "00A0C9ABCDEF");
}

TEST_F(FormatBindingTest, TheEditsMustMatchTheConversions)
{
    CNotifyEdit a;
    CNotifyEdit b;
    EXPECT_EQ(ThrownCode([&] { binder.BindFormat(4, "%u.%u.%u", &a, &b); }), -522);
    EXPECT_EQ(ThrownCode([&] { binder.BindFormat(4, "%u", &a, &b); }), -522);
    EXPECT_EQ(ThrownCode([&] { binder.BindFormat(4, "no parts", &a); }), -522);
    EXPECT_EQ(ThrownCode([&] { binder.AddFormatBinding(4, "%u.%u", {&a, nullptr}); }), -522);
    EXPECT_EQ(ThrownCode([&] { binder.BindFormat(99, "%u", &a); }), -519);
    EXPECT_TRUE(binder.Bindings().isEmpty());
}

TEST_F(FormatBindingTest, TypingInAPartMarksThePageChangedAndAReadClearsIt)
{
    CNotifyEdit first;
    CNotifyEdit last;
    binder.BindFormat(4, "%u-%u", &first, &last);
    ReadName("1-2");
    EXPECT_FALSE(binder.IsModified()) << "what a read shows is no change";
    last.show();
    QTest::keyClicks(&last, "0");
    EXPECT_TRUE(binder.IsModified());
    ReadName("1-2");
    EXPECT_FALSE(binder.IsModified());
    binder.EnableControls(false);
    EXPECT_FALSE(first.isEnabled());
    EXPECT_FALSE(last.isEnabled());
}

// A table whose hidden column (write-only) stands after the shown ones.
const SnmpVarEntry kRows[] = {
    {"1.3.6.1.4.1.38517.10.37.25.8.1.1", "ID", SyntaxInteger, AccessNotAccessible},
    {"1.3.6.1.4.1.38517.10.37.25.8.1.2", "Channel", SyntaxInteger, AccessReadWrite, &g_channels},
    {"1.3.6.1.4.1.38517.10.37.25.8.1.3", "Name", SyntaxDisplayString, AccessReadWrite},
    {"1.3.6.1.4.1.38517.10.37.25.8.1.4", "Secret", SyntaxDisplayString, AccessWriteOnly},
    {},
};

TEST(TableInAList, RowsGoUnderTheirHeadersAndAClickedRowIntoTheControls)
{
    controlstest::App();
    Driven<CPageBinder> binder;
    binder.SetTable(kRows, MVT_FMV, 1);
    CNotifyListCtrl list;
    CNotifyComboBox channel;
    CNotifyEdit name;
    binder.SetListCtrl(&list, true);
    binder.Bind(1, &channel);
    binder.Bind(2, &name);

    ASSERT_EQ(list.ColumnCount(), 4);
    const QStringList titles = {"Secret", "ID", "Channel", "Name"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(list.ColumnTitle(c), titles[c]);
    EXPECT_TRUE(list.isColumnHidden(0));
    EXPECT_FALSE(list.isColumnHidden(1));

    binder.Read({{"1", "Channel 1", "north", "s1"},
                 {"2", "Channel 6", "south", "s2"},
                 {"3", "Channel 11", "east", "s3"}});
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.ItemText(1, 0), "s2");
    EXPECT_EQ(list.ItemText(1, 1), "2");
    EXPECT_EQ(list.ItemText(1, 2), "Channel 6");
    EXPECT_EQ(list.ItemText(1, 3), "south");
    EXPECT_FALSE(channel.isEnabled()) << "controls wait for a row to be chosen";
    EXPECT_FALSE(name.isEnabled());

    list.SelectItem(2);
    EXPECT_TRUE(channel.isEnabled());
    EXPECT_TRUE(name.isEnabled());
    EXPECT_EQ(channel.currentText(), "Channel 11");
    EXPECT_EQ(name.text(), "east");

    name.setText("west");
    binder.Collect();
    EXPECT_EQ(binder.Value(0), "3");
    EXPECT_EQ(binder.Value(1), "Channel 11");
    EXPECT_EQ(binder.Value(2), "west");
    EXPECT_EQ(binder.Value(3), "s3");

    // A new read rebuilds the rows, the page's columns stay.
    binder.Read({{"9", "Channel 1", "only", "s9"}});
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.ColumnCount(), 4);
}

// Each row keeps the octets the device sent for a text; the row clicked
// brings its own into the entry and the edit, so an untouched text goes
// back as it came and its length is counted in those octets.
TEST(TableInAList, EachRowKeepsTheOctetsOfItsDeviceText)
{
    controlstest::App();
    Driven<CPageBinder> binder;
    binder.SetTable(kRows, MVT_FMV, 1);
    CNotifyListCtrl list;
    CNotifyEdit name;
    binder.SetListCtrl(&list, false);
    binder.Bind(2, &name);
    binder.ReadDeviceTexts({{"1", "Channel 1", "", "s1"}, {"2", "Channel 6", "", "s2"}}, 2,
                           {QByteArray("north"), QByteArray("Caf\xE9")});
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.ItemText(1, 3), QString::fromUtf8("Café"));

    list.SelectItem(1);
    EXPECT_EQ(name.text(), QString::fromUtf8("Café"));
    EXPECT_EQ(CPageBinder::DeviceOctets(&name), QByteArray("Caf\xE9"));
    binder.Collect();
    EXPECT_EQ(binder.Value(2), QString::fromUtf8("Café"));
    EXPECT_EQ(binder.Octets(2), QByteArray("Caf\xE9"));

    list.SelectItem(0);
    EXPECT_EQ(CPageBinder::DeviceOctets(&name), QByteArray("north"));
    EXPECT_TRUE(binder.Octets(2).isEmpty()) << "the other row's octets do not follow";

    list.SelectItem(1);
    name.setText(QString::fromUtf8("Cafés"));
    EXPECT_EQ(CPageBinder::DeviceOctets(&name), QByteArray("Caf\xC3\xA9s")) << "a changed text is UTF-8";
}

// An edit's typing filter keeps what is typed to ASCII; a device's text
// shows whole all the same, read or taken from another list with its
// octets.
TEST(TableInAList, ATypingFilterLeavesADevicesTextWhole)
{
    class AsciiOnly : public QValidator
    {
    public:
        State validate(QString &input, int &) const override
        {
            input.removeIf([](QChar c) { return c.unicode() >= 128; });
            return Acceptable;
        }
    };
    controlstest::App();
    Driven<CPageBinder> binder;
    binder.SetTable(kRows, MVT_FMV, 1);
    CNotifyListCtrl list;
    CNotifyEdit name;
    AsciiOnly filter;
    name.setValidator(&filter);
    binder.SetListCtrl(&list, false);
    binder.Bind(2, &name);
    binder.ReadDeviceTexts({{"1", "Channel 1", "", "s1"}}, 2, {QByteArray("Caf\xC3\xA9")});
    list.SelectItem(0);
    EXPECT_EQ(name.text(), QString::fromUtf8("Café"));
    name.setText(QString::fromUtf8("Cafés"));
    EXPECT_EQ(name.text(), QStringLiteral("Cafs")) << "the filter holds for any other text";

    CPageBinder::ShowDeviceText(&name, QString::fromUtf8("Café"), QByteArray("Caf\xE9"));
    EXPECT_EQ(name.text(), QString::fromUtf8("Café"));
    EXPECT_EQ(CPageBinder::DeviceOctets(&name), QByteArray("Caf\xE9"));
    binder.Collect();
    EXPECT_EQ(binder.Octets(2), QByteArray("Caf\xE9")) << "the entry takes the edit's octets";
}

TEST(TableInAList, AListBinderNumbersItsRowsAndKeepsTheirRealKeys)
{
    controlstest::App();
    Driven<CListBinder> binder;
    binder.SetTable(kRows, MVT_UMV, 1);
    binder.SetKeyEntry(2);
    binder.SetSkipText("");
    CNotifyListCtrl list;
    CNotifyEdit name;
    binder.SetListCtrl(&list, true);
    binder.Bind(2, &name);
    binder.Read({{"4", "Channel 1", "a", "x"},
                 {"7", "Channel 6", "", "x"},   // free: its name is the skip text
                 {"9", "Channel 11", "c", "x"}});
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.ItemText(0, 0), "1");
    EXPECT_EQ(list.ItemText(1, 0), "2");
    EXPECT_EQ(list.ItemText(1, 3), "c");
    EXPECT_EQ(binder.RowNumber(), 3);
    EXPECT_TRUE(name.isEnabled()) << "only MVT_FMV tables wait for a row";

    list.SelectItem(1);
    binder.Collect();
    EXPECT_EQ(binder.Value(3), "x");
    EXPECT_EQ(binder.VarList().GetAt(0)->value, "9") << "the write goes to the row clicked";

    binder.SetKeyEntry(-1);
    binder.SetRowNumber(1);
    binder.Read({{"7", "Channel 6", "", "x"}});
    EXPECT_EQ(list.RowCount(), 1) << "without a key entry every row is listed";
}

TEST(StatusLine, NamesTheListAndTheOperation)
{
    controlstest::App();
    CPageBinder binder(nullptr);
    QStatusBar bar;
    binder.SetTable(kScalars, SVT_SV, 0, "Wireless");
    binder.ShowStatus("(NvSNMP++) Ok!");   // no status bar yet: nothing happens
    binder.SetStatusBar(&bar);
    binder.ShowStatus("(NvSNMP++) Ok!");
    const QRegularExpression named(
        R"(^Get: \(NvSNMP\+\+\) Ok! Request:Wireless\. Receive at \d\d:\d\d:\d\d ampm\.$)");
    EXPECT_TRUE(named.match(bar.currentMessage()).hasMatch()) << bar.currentMessage().toStdString();

    binder.VarList().SetName(QString());
    binder.ShowStatus("[TIME] stays");
    const QRegularExpression unnamed(R"(^Get: \[TIME\] stays\. Receive at \d\d:\d\d:\d\d ampm\.$)");
    EXPECT_TRUE(unnamed.match(bar.currentMessage()).hasMatch())
        << bar.currentMessage().toStdString();
}

} // namespace
