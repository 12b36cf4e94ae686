// The field rows of the page contract without a device: sections, shown and
// enabled conditions (by the user, by a read into the controls), ranges
// refused before the page's own check, defaults, typed handles and field
// sets, and the loud failures of a misspelt name.
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/page_binder.h"
#include "common/controls/page_field_rows.h"
#include "common/controls/settings_page.h"
#include "common/nv_option_list.h"
#include "controls_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

const OptionPair kFieldsTestModePairs[] = {{0, "Access Point"}, {1, "WDS with AP"}, {2, "WDS"}, kOptionEnd};
const OptionPair kFieldsTestAuthPairs[] = {{0, "Open"}, {1, "Shared"}, {2, "WPA-Enterprise"}, kOptionEnd};
NvOptionList g_fieldsTestModes(kFieldsTestModePairs);
NvOptionList g_fieldsTestAuth(kFieldsTestAuthPairs);

// The bound AP mode, so a read can change it.
const SnmpVarEntry kFieldsTestTable[] = {
    {"1.3.6.1.4.1.38517.10.37.25.3.1.1", "apMode", SyntaxInteger, AccessReadWrite, &g_fieldsTestModes},
    {},
};

#define FT(text) QT_TRANSLATE_NOOP("CFieldsTestPage", text)

// The page's common rows: the AP mode and what follows it.
constexpr PageField kFieldsTestBasic[] = {
    PageField{FT("AP Mode:"), "apMode", FieldKind::Combo, 0}.In(FT("Basic")),
    PageField{FT("SSID:"), "ssid", FieldKind::Edit, -1, nullptr, 32}.In(FT("Basic")).Default("Norvale"),
    PageField{FT("Remote MAC:"), "wdsMac", FieldKind::Edit}.In(FT("Basic")).ShownWhen("apMode", 0b110),
    PageField{FT("Authentication:"), "auth", FieldKind::Combo, -1, &g_fieldsTestAuth}.In(FT("Security")).Default(1),
    PageField{FT("RADIUS Port:"), "radiusPort", FieldKind::Edit}
        .In(FT("Security"))
        .EnabledWhen("auth", 1u << 2)
        .Range(1, 65535)
        .Default("1812"),
    PageField{FT("RTS Threshold:"), "rts", FieldKind::Edit}.Range(1, 2346).Default("2346"),
    PageField{FT("Rate Limit:"), "rateOn", FieldKind::Check},
    // Shown in a WDS mode and enabled while the box is ticked.
    PageField{FT("Rate:"), "rate", FieldKind::Edit}.ShownWhen("apMode", 0b110).EnabledWhen("rateOn", 0b10).Range(1, 54),
    PageField{FT("Note:"), "note", FieldKind::Value}.In(FT("Basic")),
};

// Added once per radio; its condition names a field of the basic table.
constexpr PageField kFieldsTestRadio[] = {
    PageField{FT("Channel:"), "channel", FieldKind::Edit}.Range(1, 165),
    PageField{FT("Partner:"), "partner", FieldKind::Edit}.ShownWhen("apMode", 0b100),
};

constexpr auto kFtSsid = FieldHandle<CNotifyEdit>::Of(kFieldsTestBasic, "ssid");
constexpr auto kFtApMode = FieldHandle<CNotifyComboBox>::Of(kFieldsTestBasic, "apMode");
constexpr auto kFtAuth = FieldHandle<QComboBox>::Of(kFieldsTestBasic, "auth");
constexpr auto kFtRateOn = FieldHandle<QCheckBox>::Of(kFieldsTestBasic, "rateOn");
constexpr auto kFtRate = FieldHandle<QLineEdit>::Of(kFieldsTestBasic, "rate");
constexpr auto kFtRts = FieldHandle<CNotifyEdit>::Of(kFieldsTestBasic, "rts");
constexpr auto kFtRadiusPort = FieldHandle<CNotifyEdit>::Of(kFieldsTestBasic, "radiusPort");
constexpr auto kFtChannel = FieldHandle<CNotifyEdit>::Of(kFieldsTestRadio, "channel");
constexpr auto kFtPartner = FieldHandle<QWidget>::Of(kFieldsTestRadio, "partner");
static_assert(kFtSsid.row == 1 && kFtPartner.row == 1, "a handle is its field's row");

class CFieldsTestPage : public CSettingsPage
{
    Q_OBJECT
public:
    CFieldsTestPage()
    {
        binder = AddBinder(kFieldsTestTable, SVT_SV, 0, QStringLiteral("Basic"));
        basic = AddFields(kFieldsTestBasic, binder);
        for (PageFieldSet &radio : radios)
            radio = AddFields(kFieldsTestRadio);
    }
    // Records that it ran and stops the apply there: nothing is written.
    PageCheck Check() override
    {
        checks << QStringLiteral("check");
        return {QStringLiteral("checked"), nullptr};
    }
    // Adds a table whose condition names a field the page lacks.
    void AddStray(const PageField *fields, int count) { AddFields(fields, count); }

    CPageBinder *binder = nullptr;
    PageFieldSet basic;
    PageFieldSet radios[2];
    QStringList checks;
};

class PageFields : public ::testing::Test
{
protected:
    void SetUp() override { controlstest::App(); }
    // Shown as far as the row goes: its control and its label.
    static bool RowShown(const PageFieldSet &set, const char *name)
    {
        QWidget *control = set.Named(name);
        QWidget *label = set.Label(name);
        EXPECT_EQ(control->isHidden(), label->isHidden()) << name;
        return !control->isHidden();
    }
    static bool RowEnabled(const PageFieldSet &set, const char *name)
    {
        QWidget *control = set.Named(name);
        EXPECT_EQ(control->isEnabled(), set.Label(name)->isEnabled()) << name;
        return control->isEnabled();
    }
    void ShowPage()
    {
        page.show();
        page.activateWindow();
        ASSERT_TRUE(awtest::PumpUntil([&] { return page.isActiveWindow(); }, 5000));
    }

    controlstest::MessageBoxes boxes;
    CFieldsTestPage page;
};

TEST_F(PageFields, ConsecutiveRowsOfASectionShareAGroupBoxInTableOrder)
{
    QGroupBox *basic = page.basic.Section("Basic");
    QGroupBox *security = page.basic.Section("Security");
    EXPECT_EQ(basic->title(), "Basic");
    EXPECT_EQ(security->title(), "Security");
    const auto *basicForm = qobject_cast<QFormLayout *>(basic->layout());
    ASSERT_NE(basicForm, nullptr);
    ASSERT_EQ(basicForm->rowCount(), 3);
    EXPECT_EQ(basicForm->itemAt(0, QFormLayout::FieldRole)->widget(), page.basic[kFtApMode]);
    EXPECT_EQ(basicForm->itemAt(1, QFormLayout::FieldRole)->widget(), page.basic[kFtSsid]);
    EXPECT_EQ(security->layout()->count(), 4) << "two rows of label and field";
    EXPECT_TRUE(security->isAncestorOf(page.basic[kFtRadiusPort]));
    // "Note" is in "Basic" again after rows without section: a box of its own.
    QWidget *note = page.basic.Named("note");
    EXPECT_FALSE(basic->isAncestorOf(note));
    ASSERT_NE(qobject_cast<QGroupBox *>(note->parentWidget()), nullptr);
    EXPECT_EQ(qobject_cast<QGroupBox *>(note->parentWidget())->title(), "Basic");
    // Rows without section stay in the page's form, in table order.
    QFormLayout *form = nullptr;
    for (QFormLayout *candidate : page.findChildren<QFormLayout *>()) {
        if (candidate->indexOf(basic) >= 0)
            form = candidate;
    }
    ASSERT_NE(form, nullptr);
    QStringList order;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem *item = form->itemAt(row, QFormLayout::FieldRole);
        if (!item)
            item = form->itemAt(row, QFormLayout::SpanningRole);
        order << item->widget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"Basic", "Security", "rts", "rateOn", "rate", "Basic", "channel", "partner",
                                  "channel", "partner"}));
    // A WDS mode shows the conditional rows; the picture is for the eye.
    page.basic[kFtApMode]->setCurrentIndex(2);
    page.resize(420, 520);
    const QString picture = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("page_fields.png"));
    EXPECT_TRUE(page.grab().save(picture)) << picture.toStdString();
}

TEST_F(PageFields, DefaultsShowWhenThePageIsMadeAndComeBackOnRestore)
{
    EXPECT_EQ(page.basic[kFtSsid]->text(), "Norvale");
    EXPECT_EQ(page.basic[kFtRadiusPort]->text(), "1812");
    EXPECT_EQ(page.basic[kFtAuth]->currentText(), "Shared");
    EXPECT_EQ(page.radios[0][kFtChannel]->text(), "") << "no default, nothing shown";
    page.basic[kFtSsid]->setText(QStringLiteral("Other"));
    page.basic[kFtAuth]->setCurrentIndex(2);
    page.RestoreDefaults();
    EXPECT_EQ(page.basic[kFtSsid]->text(), "Norvale");
    EXPECT_EQ(page.basic[kFtAuth]->currentText(), "Shared");
    EXPECT_FALSE(RowEnabled(page.basic, "radiusPort")) << "the conditions follow the restored choice";
}

TEST_F(PageFields, ARowIsShownExactlyWhileItsFieldsIndexIsInTheMask)
{
    ShowPage();
    CNotifyComboBox *mode = page.basic[kFtApMode];
    ASSERT_EQ(mode->count(), 3);
    mode->setCurrentIndex(0);
    // Table of the AP mode's index against the rows it shows: the basic
    // table's own row, and the per-radio row that names it from another table.
    const struct
    {
        int mode;
        bool wdsMac;
        bool partner;
    } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {0, false, false}};
    for (const auto &c : cases) {
        // The user's choice: keys on the focused combo box.
        mode->setFocus();
        while (mode->currentIndex() < c.mode)
            QTest::keyClick(mode, Qt::Key_Down);
        while (mode->currentIndex() > c.mode)
            QTest::keyClick(mode, Qt::Key_Up);
        ASSERT_EQ(mode->currentIndex(), c.mode);
        EXPECT_EQ(RowShown(page.basic, "wdsMac"), c.wdsMac) << c.mode;
        EXPECT_EQ(page.basic.Named("wdsMac")->isVisible(), c.wdsMac) << c.mode;
        for (const PageFieldSet &radio : page.radios)
            EXPECT_EQ(RowShown(radio, "partner"), c.partner) << c.mode;
    }
}

TEST_F(PageFields, AReadIntoTheControlsMovesTheConditionsToo)
{
    EXPECT_FALSE(RowShown(page.basic, "wdsMac")) << "evaluated when the page is made";
    const struct
    {
        const char *deviceValue;
        bool shown;
    } reads[] = {{"2", true}, {"0", false}, {"1", true}};
    for (const auto &read : reads) {
        page.binder->VarList().GetAt(0)->value = QLatin1String(read.deviceValue);
        page.binder->UpdateControls();
        EXPECT_EQ(RowShown(page.basic, "wdsMac"), read.shown) << read.deviceValue;
        EXPECT_EQ(RowShown(page.radios[1], "partner"), QLatin1String(read.deviceValue) == "2");
    }
}

TEST_F(PageFields, ARowIsEnabledByOneFieldAndShownByAnother)
{
    ShowPage();
    QLineEdit *rate = page.basic[kFtRate];
    QCheckBox *rateOn = page.basic[kFtRateOn];
    EXPECT_FALSE(RowShown(page.basic, "rate"));
    EXPECT_FALSE(RowEnabled(page.basic, "rate"));
    page.basic[kFtApMode]->setCurrentIndex(1);
    EXPECT_TRUE(RowShown(page.basic, "rate"));
    EXPECT_FALSE(RowEnabled(page.basic, "rate"));
    QTest::mouseClick(rateOn, Qt::LeftButton, {}, QPoint(4, rateOn->height() / 2));
    ASSERT_TRUE(rateOn->isChecked());
    EXPECT_TRUE(RowEnabled(page.basic, "rate"));
    EXPECT_TRUE(rate->isVisible());
    QTest::mouseClick(rateOn, Qt::LeftButton, {}, QPoint(4, rateOn->height() / 2));
    EXPECT_FALSE(RowEnabled(page.basic, "rate"));
    EXPECT_TRUE(RowShown(page.basic, "rate")) << "the other condition is not touched";
}

TEST_F(PageFields, ASectionWithNoRowShownIsHiddenWithThem)
{
    // A page of one section whose only row follows a check box elsewhere.
    static constexpr PageField kFieldsTestSwitch[] = {{FT("Enable:"), "enable", FieldKind::Check}};
    static constexpr PageField kFieldsTestHidden[] = {
        PageField{FT("Key:"), "key", FieldKind::Edit}.In(FT("Keys")).ShownWhen("enable", 0b10)};
    CFieldsTestPage other;
    other.AddStray(kFieldsTestSwitch, 1);
    other.AddStray(kFieldsTestHidden, 1);
    auto *box = other.findChild<QGroupBox *>(QStringLiteral("Keys"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
    other.FieldAs<QCheckBox>("enable")->setChecked(true);
    EXPECT_FALSE(box->isHidden());
}

TEST_F(PageFields, ARangedEditRefusesBadTextBeforeThePagesCheck)
{
    ShowPage();
    const struct
    {
        const char *text;
        bool refused;
    } cases[] = {{"abc", true}, {"", true}, {"0", true}, {"2347", true}, {"-5", true},
                 {"12x", true}, {"1", false}, {"2346", false}};
    CNotifyEdit *rts = page.basic[kFtRts];
    for (const PageFieldSet &radio : page.radios)
        radio[kFtChannel]->setText(QStringLiteral("6"));
    for (const auto &c : cases) {
        boxes.texts.clear();
        page.checks.clear();
        rts->setText(QLatin1String(c.text));
        page.basic[kFtSsid]->setFocus();
        const bool applied = page.Apply();
        if (c.refused) {
            EXPECT_FALSE(applied) << c.text;
            EXPECT_EQ(boxes.texts, QStringList{"RTS Threshold must be between 1 and 2346."}) << c.text;
            EXPECT_TRUE(page.checks.isEmpty()) << "the page's own check waits: " << c.text;
            EXPECT_TRUE(rts->hasFocus()) << c.text;
            EXPECT_EQ(rts->selectedText(), rts->text()) << c.text;
        } else {
            EXPECT_FALSE(applied) << c.text;
            EXPECT_EQ(boxes.texts, QStringList{"checked"}) << c.text;
            EXPECT_EQ(page.checks, QStringList{"check"}) << c.text;
        }
    }
    EXPECT_EQ(rts->maxLength(), 4) << "as long as the range's longest number";
}

TEST_F(PageFields, RowsTheirConditionsHideOrDisableAreNotRangeChecked)
{
    ShowPage();
    for (const PageFieldSet &radio : page.radios)
        radio[kFtChannel]->setText(QStringLiteral("6"));
    page.basic[kFtRadiusPort]->setText(QStringLiteral("70000"));
    page.basic[kFtRate]->setText(QStringLiteral("99"));
    // Disabled (auth not Enterprise) and hidden (AP mode): both pass.
    EXPECT_EQ(page.CheckAll().message, "checked");
    page.basic[kFtAuth]->setCurrentIndex(2);
    PageCheck check = page.CheckAll();
    EXPECT_EQ(check.message, "RADIUS Port must be between 1 and 65535.");
    EXPECT_EQ(check.field, page.basic[kFtRadiusPort]);
    page.basic[kFtRadiusPort]->setText(QStringLiteral("1813"));
    page.basic[kFtApMode]->setCurrentIndex(2);
    page.basic[kFtRateOn]->setChecked(true);
    EXPECT_EQ(page.CheckAll().message, "Rate must be between 1 and 54.");
    // The per-radio tables are checked in each set, in the order added.
    page.basic[kFtRate]->setText(QStringLiteral("11"));
    page.radios[1][kFtChannel]->setText(QStringLiteral("200"));
    page.radios[0][kFtChannel]->setText(QStringLiteral("6"));
    check = page.CheckAll();
    EXPECT_EQ(check.message, "Channel must be between 1 and 165.");
    EXPECT_EQ(check.field, page.radios[1][kFtChannel]);
}

// A text edit with a limit takes as many octets as the device does: a
// typed text counts its UTF-8, a device's text its own octets; the page's
// own check comes first, and a row its conditions disable is not counted.
TEST_F(PageFields, ATextLongerInOctetsThanItsLimitIsRefusedAfterThePagesCheck)
{
    static constexpr PageField kFieldsTestSecret[] = {
        {FT("Use Server:"), "useServer", FieldKind::Check},
        PageField{FT("Server Secret:"), "serverSecret", FieldKind::Edit, -1, nullptr, 8}.EnabledWhen("useServer",
                                                                                                   0b10),
    };
    CFieldsTestPage other;
    other.AddStray(kFieldsTestSecret, 2);
    other.FieldAs<QCheckBox>("useServer")->setChecked(true);
    auto *secret = other.FieldAs<QLineEdit>("serverSecret");
    for (CNotifyEdit *channel : {other.radios[0][kFtChannel], other.radios[1][kFtChannel]})
        channel->setText(QStringLiteral("6"));
    const QString e = QString::fromUtf8("é");
    const struct
    {
        QString text;
        QByteArray deviceOctets;   // the device's own, shown by a binder
        bool refused;
    } cases[] = {
        {QStringLiteral("abcdefgh"), {}, false},
        {e.repeated(4), {}, false},
        {e.repeated(5), {}, true},
        {QStringLiteral("abcdefg") + e, {}, true},
        // Eight octets of ISO 8859-1 go back as they are: eight.
        {e.repeated(8), QByteArray(8, '\xE9'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CPageBinder::ShowDeviceText(secret, c.text, c.deviceOctets);
        other.checks.clear();
        const PageCheck check = other.CheckAll();
        EXPECT_EQ(other.checks, QStringList{"check"}) << "the page's own check ran first";
        EXPECT_EQ(check.message, "checked") << "the page's own refusal stands";
    }
    // Without the page's own refusal, the lengths decide.
    struct LengthsOnly : CFieldsTestPage
    {
        PageCheck Check() override { return PageCheck::Pass(); }
    } page;
    page.AddStray(kFieldsTestSecret, 2);
    page.FieldAs<QCheckBox>("useServer")->setChecked(true);
    secret = page.FieldAs<QLineEdit>("serverSecret");
    for (CNotifyEdit *channel : {page.radios[0][kFtChannel], page.radios[1][kFtChannel]})
        channel->setText(QStringLiteral("6"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CPageBinder::ShowDeviceText(secret, c.text, c.deviceOctets);
        const PageCheck check = page.CheckAll();
        if (c.refused) {
            EXPECT_EQ(check.message, "Server Secret can not be longer than 8 bytes.");
            EXPECT_EQ(check.field, secret);
            EXPECT_TRUE(check.selectAll);
        } else {
            EXPECT_TRUE(check.Passed()) << check.message.toStdString();
        }
    }
    CPageBinder::ShowDeviceText(secret, e.repeated(5), {});
    page.FieldAs<QCheckBox>("useServer")->setChecked(false);
    EXPECT_TRUE(page.CheckAll().Passed()) << "a disabled row holds nothing the user set";
}

TEST_F(PageFields, AHandleReachesItsFieldInEachSetOfATableAddedTwice)
{
    CNotifyEdit *first = page.radios[0][kFtChannel];
    CNotifyEdit *second = page.radios[1][kFtChannel];
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->objectName(), "channel");
    EXPECT_EQ(page.radios[1].Named("channel"), second);
    EXPECT_EQ(page.Field(kFtSsid), page.basic[kFtSsid]);
    const QList<QWidget *> controls = page.radios[1];
    EXPECT_EQ(controls, (QList<QWidget *>{second, page.radios[1][kFtPartner]}));
}

TEST_F(PageFields, AHandleReachesItsRowsLabelInItsOwnSet)
{
    auto *rts = qobject_cast<QLabel *>(page.basic.Label(kFtRts));
    ASSERT_NE(rts, nullptr);
    EXPECT_EQ(rts->text(), QStringLiteral("RTS Threshold:"));
    EXPECT_EQ(rts->buddy(), page.basic[kFtRts]);
    // A table added twice: each set's label stands by its own control.
    for (const PageFieldSet &radio : page.radios) {
        auto *channel = qobject_cast<QLabel *>(radio.Label(kFtChannel));
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(channel->buddy(), radio[kFtChannel]);
    }
    EXPECT_NE(page.radios[0].Label(kFtChannel), page.radios[1].Label(kFtChannel));
    // A handle of another table fails as it does for the control.
    try {
        page.basic.Label(kFtChannel);
        ADD_FAILURE() << "the other table's handle gave a label";
    } catch (const PageContractError &error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("\"channel\""));
    }
}

TEST_F(PageFields, AMisspeltNameFailsLoudlyWithTheName)
{
    const auto message = [](const std::function<void()> &step) {
        try {
            step();
        } catch (const PageContractError &error) {
            return std::string(error.what());
        }
        return std::string("no failure");
    };
    EXPECT_THAT(message([&] { page.Field("sid"); }), ::testing::HasSubstr("\"sid\""));
    EXPECT_THAT(message([&] { page.FieldAs<QLineEdit>("sid"); }), ::testing::HasSubstr("\"sid\""));
    EXPECT_EQ(page.FindField("sid"), nullptr) << "the probe for a field the page may lack";
    EXPECT_EQ(page.FindField("ssid"), page.basic[kFtSsid]);
    // A handle of the other table on this set, and a name of none.
    EXPECT_THAT(message([&] { page.basic[kFtChannel]; }), ::testing::HasSubstr("\"channel\""));
    EXPECT_THAT(message([&] { page.basic.Named("chanel"); }), ::testing::HasSubstr("\"chanel\""));
    // Tables made at run time: the handle is looked for then.
    EXPECT_THAT(message([&] { FieldHandle<CNotifyEdit>::Find(kFieldsTestRadio, 2, "chanel"); }),
                ::testing::HasSubstr("\"chanel\""));
    EXPECT_THAT(message([&] { FieldHandle<QComboBox>::Find(kFieldsTestRadio, 2, "channel"); }),
                ::testing::HasSubstr("\"channel\""));
    EXPECT_EQ(FieldHandle<QLineEdit>::Find(kFieldsTestRadio, 2, "partner").row, 1);
}

TEST_F(PageFields, AConditionOnAFieldThePageLacksFailsAtCreationWithBothNames)
{
    static constexpr PageField kFieldsTestStray[] = {
        PageField{FT("Key:"), "wepKey", FieldKind::Edit}.ShownWhen("authType", 1)};
    static constexpr PageField kFieldsTestOnEdit[] = {
        PageField{FT("Key:"), "wepKey2", FieldKind::Edit}.EnabledWhen("ssid", 1)};
    std::string what;
    try {
        page.AddStray(kFieldsTestStray, 1);
    } catch (const PageContractError &error) {
        what = error.what();
    }
    EXPECT_THAT(what, ::testing::HasSubstr("\"wepKey\""));
    EXPECT_THAT(what, ::testing::HasSubstr("\"authType\""));
    what.clear();
    try {
        page.AddStray(kFieldsTestOnEdit, 1);
    } catch (const PageContractError &error) {
        what = error.what();
    }
    EXPECT_THAT(what, ::testing::HasSubstr("\"ssid\"")) << "an edit has no index to follow";
}

// A frame inside a page with rows of its own: what it shows depends on two
// fields at once and on a switch its record sets (whether the model has
// the secondary server at all). Added twice, the second copy's objects
// carry an "x" in front.
#define FF(text) QT_TRANSLATE_NOOP("CFieldsTestFrame", text)
constexpr PageField kFieldsTestFrameRows[] = {
    PageField{FF("Authentication:"), "auth", FieldKind::Combo, -1, &g_fieldsTestAuth},
    PageField{FF("Encryption:"), "encrypt", FieldKind::Check},
    // A WEP key: only for the Open and Shared kinds with encryption on.
    PageField{FF("Key:"), "key", FieldKind::Edit}.EnabledWhen("auth", FieldBits(0, 1), "encrypt", kFieldOn).Secret(),
    PageField{FF("Use Server:"), "serverOn", FieldKind::Check}.In(FF("Servers"), "serverGroup"),
    // The secondary server: Enterprise on a model that has it; its port
    // typed only while the server is used.
    PageField{FF("Server Port:"), "port", FieldKind::Edit}
        .In(FF("Servers"), "serverGroup")
        .ShownWhen("auth", FieldBits(2), "secondary", kFieldOn)
        .EnabledWhen("serverOn", kFieldOn)
        .Range(1, 65535),
};
constexpr auto kFtFrameAuth = FieldHandle<QComboBox>::Of(kFieldsTestFrameRows, "auth");
constexpr auto kFtFrameEncrypt = FieldHandle<QCheckBox>::Of(kFieldsTestFrameRows, "encrypt");
constexpr auto kFtFrameKey = FieldHandle<QLineEdit>::Of(kFieldsTestFrameRows, "key");
constexpr auto kFtFrameServerOn = FieldHandle<QCheckBox>::Of(kFieldsTestFrameRows, "serverOn");
constexpr auto kFtFramePort = FieldHandle<QLineEdit>::Of(kFieldsTestFrameRows, "port");

// What the frame's model has, as a radio record would say it.
struct FieldsTestRecord
{
    bool hasSecondary = true;
};

class CFieldsTestFrame : public QWidget
{
    Q_OBJECT
public:
    CFieldsTestFrame(const FieldsTestRecord &record, QWidget *parent) : QWidget(parent), rows(new CPageFieldRows(this))
    {
        auto *lines = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        lines->addLayout(form);
        rows->SetSwitch("secondary", record.hasSecondary);
        copies[0] = rows->Add(kFieldsTestFrameRows, int(std::size(kFieldsTestFrameRows)), form, this);
        copies[1] = rows->Add(kFieldsTestFrameRows, int(std::size(kFieldsTestFrameRows)), form, this,
                              QStringLiteral("x"));
    }

    CPageFieldRows *rows;
    PageFieldSet copies[2];
};

class CFieldsHostPage : public CSettingsPage
{
    Q_OBJECT
public:
    explicit CFieldsHostPage(const FieldsTestRecord &record)
    {
        frame = new CFieldsTestFrame(record, this);
        Form()->addRow(frame);
        HostRows(frame->rows);
    }
    PageCheck Check() override { return {QStringLiteral("checked"), nullptr}; }

    CFieldsTestFrame *frame = nullptr;
};

class PageFieldsInAFrame : public ::testing::Test
{
protected:
    void SetUp() override { controlstest::App(); }

    controlstest::MessageBoxes boxes;
};

TEST_F(PageFieldsInAFrame, RowsFollowTwoFieldsAndTheRecordsSwitch)
{
    const struct
    {
        bool hasSecondary;
        int auth;
        bool encrypt, serverOn;
        bool keyEnabled, portShown, portEnabled;
    } cases[] = {
        // auth   encrypt serverOn   key    port shown, enabled
        {true, 0, true, false, true, false, false},
        {true, 1, true, true, true, false, true},
        {true, 1, false, true, false, false, true},
        {true, 2, true, false, false, true, false},
        {true, 2, false, true, false, true, true},
        {true, -1, true, true, false, false, true},
        {false, 2, false, true, false, false, true},
        {false, 0, true, true, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "secondary " << c.hasSecondary << " auth " << c.auth << " encrypt "
                                        << c.encrypt << " server " << c.serverOn);
        CFieldsHostPage page({c.hasSecondary});
        // Only the first copy is set: the second copy follows its own fields.
        const PageFieldSet &set = page.frame->copies[0];
        const PageFieldSet &other = page.frame->copies[1];
        set[kFtFrameAuth]->setCurrentIndex(c.auth);
        set[kFtFrameEncrypt]->setChecked(c.encrypt);
        set[kFtFrameServerOn]->setChecked(c.serverOn);
        EXPECT_EQ(set[kFtFrameKey]->isEnabled(), c.keyEnabled);
        EXPECT_EQ(set.Label("key")->isEnabled(), c.keyEnabled);
        EXPECT_EQ(!set[kFtFramePort]->isHidden(), c.portShown);
        EXPECT_EQ(!set.Label("port")->isHidden(), c.portShown);
        EXPECT_EQ(set[kFtFramePort]->isEnabled(), c.portEnabled);
        EXPECT_EQ(page.frame->rows->IsShownByConditions(set[kFtFramePort]), c.portShown);
        EXPECT_EQ(other[kFtFrameKey]->isEnabled(), false) << "the other copy: Open, encryption off";
        EXPECT_TRUE(other[kFtFramePort]->isHidden());
        // The section keeps its check box row: it never hides with the port.
        EXPECT_FALSE(set.Section("Servers")->isHidden());
        EXPECT_EQ(set[kFtFrameKey]->echoMode(), QLineEdit::Password);
    }
}

TEST_F(PageFieldsInAFrame, ASwitchSetLaterMovesItsRowsAtOnce)
{
    CFieldsHostPage page({false});
    const PageFieldSet &set = page.frame->copies[0];
    set[kFtFrameAuth]->setCurrentIndex(2);
    EXPECT_TRUE(set[kFtFramePort]->isHidden());
    EXPECT_FALSE(page.frame->rows->Switch("secondary"));
    // The device answered for the secondary server after all.
    page.frame->rows->SetSwitch("secondary", true);
    EXPECT_FALSE(set[kFtFramePort]->isHidden());
    EXPECT_TRUE(page.frame->rows->Switch("secondary"));
    page.frame->rows->SetSwitch("secondary", false);
    EXPECT_TRUE(set[kFtFramePort]->isHidden());
}

TEST_F(PageFieldsInAFrame, TheHostingPageRefusesTheFramesRangesWithFocusAndMessage)
{
    CFieldsHostPage page({true});
    page.show();
    page.activateWindow();
    ASSERT_TRUE(awtest::PumpUntil([&] { return page.isActiveWindow(); }, 5000));
    const PageFieldSet &first = page.frame->copies[0];
    const PageFieldSet &second = page.frame->copies[1];
    const struct
    {
        const char *what;
        int auth;
        bool serverOn;
        const char *firstPort, *secondPort;
        int refusedCopy;  // -1: the ranges pass and the page's own check answers
    } cases[] = {
        {"hidden: not Enterprise", 0, true, "0", "", -1},
        {"disabled: server not used", 2, false, "70000", "", -1},
        {"shown and enabled", 2, true, "70000", "", 0},
        {"empty", 2, true, "", "", 0},
        {"in range", 2, true, "1812", "", -1},
        {"the second copy's own", 2, true, "1812", "x", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.texts.clear();
        first[kFtFrameAuth]->setCurrentIndex(c.auth);
        first[kFtFrameServerOn]->setChecked(c.serverOn);
        first[kFtFramePort]->setText(QLatin1String(c.firstPort));
        // The second copy is Enterprise with its server used only in the
        // last case.
        const bool secondUsed = c.refusedCopy == 1;
        second[kFtFrameAuth]->setCurrentIndex(secondUsed ? 2 : 0);
        second[kFtFrameServerOn]->setChecked(secondUsed);
        second[kFtFramePort]->setText(QLatin1String(c.secondPort));
        first[kFtFrameEncrypt]->setFocus();
        EXPECT_FALSE(page.Apply());
        if (c.refusedCopy < 0) {
            EXPECT_EQ(boxes.texts, QStringList{"checked"});
            continue;
        }
        QLineEdit *port = page.frame->copies[c.refusedCopy][kFtFramePort];
        EXPECT_EQ(boxes.texts, QStringList{"Server Port must be between 1 and 65535."});
        EXPECT_TRUE(port->hasFocus());
        EXPECT_EQ(port->selectedText(), port->text());
    }
    EXPECT_EQ(second[kFtFramePort]->objectName(), "xport");
    EXPECT_EQ(first.Section("Servers")->objectName(), "serverGroup");
    EXPECT_EQ(second.Section("Servers")->objectName(), "xserverGroup");
}

// A value holder (the device's kind, bound but never shown) and a group
// without title that follows it: its rows come and go with the group.
TEST_F(PageFieldsInAFrame, AGroupFollowsAValueHolderThatTakesNoPlace)
{
    static constexpr PageField kFieldsTestHolder[] = {
        PageField{"", "authValue", FieldKind::Combo, -1, &g_fieldsTestAuth}.Hidden(),
        PageField{FF("Note:"), "noteAbove", FieldKind::Value},
    };
    static constexpr PageField kFieldsTestPhrase[] = {
        PageField{FF("Phrase:"), "phrase", FieldKind::Edit}.Secret(),
    };
    QWidget owner;
    auto *form = new QFormLayout(&owner);
    CPageFieldRows rows(&owner);
    const PageFieldSet holder = rows.Add(kFieldsTestHolder, 2, form, &owner);
    QWidget *group = rows.AddGroup(form, &owner, "phraseRows", {"authValue", FieldBits(1)});
    const PageFieldSet phrase = rows.Add(kFieldsTestPhrase, 1, qobject_cast<QFormLayout *>(group->layout()), group);
    auto *kind = qobject_cast<QComboBox *>(holder.Named("authValue"));
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->isHidden());
    EXPECT_EQ(form->indexOf(kind), -1) << "a holder is no row of the form";
    EXPECT_EQ(form->rowCount(), 2) << "the note and the group";
    EXPECT_EQ(group->objectName(), "phraseRows");
    EXPECT_TRUE(group->isAncestorOf(phrase.Named("phrase")));
    const struct
    {
        int kind;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}, {1, true}};
    for (const auto &c : cases) {
        kind->setCurrentIndex(c.kind);
        EXPECT_EQ(!group->isHidden(), c.shown) << c.kind;
        EXPECT_EQ(!form->labelForField(group), true) << "a group spans its row";
        EXPECT_TRUE(kind->isHidden()) << "the holder stays hidden: " << c.kind;
    }
    // UpdateConditions leaves the holder hidden and the group as it stands.
    rows.UpdateConditions();
    EXPECT_TRUE(kind->isHidden());
    EXPECT_FALSE(group->isHidden());
}

TEST_F(PageFieldsInAFrame, AConditionNamingNeitherFieldNorSwitchFailsWithBothNames)
{
    static constexpr PageField kFieldsTestNoSwitch[] = {
        PageField{FF("Port:"), "lonePort", FieldKind::Edit}.ShownWhen("auth", 1, "tertiary", kFieldOn)};
    QWidget owner;
    QFormLayout form(&owner);
    CPageFieldRows rows(&owner);
    rows.SetSwitch("secondary", true);
    rows.Add(kFieldsTestFrameRows, int(std::size(kFieldsTestFrameRows)), &form, &owner);
    std::string what;
    try {
        rows.Add(kFieldsTestNoSwitch, 1, &form, &owner);
    } catch (const PageContractError &error) {
        what = error.what();
    }
    EXPECT_THAT(what, ::testing::HasSubstr("\"lonePort\""));
    EXPECT_THAT(what, ::testing::HasSubstr("\"tertiary\""));
    what.clear();
    try {
        rows.Switch("tertiary");
    } catch (const PageContractError &error) {
        what = error.what();
    }
    EXPECT_THAT(what, ::testing::HasSubstr("\"tertiary\""));
}

// A line of several controls: the channel opens it (its label is the
// line's), the frequency stands beside it with its own label and unit, the
// scan check box carries its label; the country is a line of its own.
constexpr PageField kFieldsTestLineRows[] = {
    {FF("Mode:"), "lineMode", FieldKind::Combo, -1, &g_fieldsTestModes},
    PageField{FF("Channel:"), "lineChannel", FieldKind::Combo}.OnLine("channelLine").EnabledWhen("lineScan",
                                                                                                  kFieldOff),
    PageField{FF("at"), "lineFrequency", FieldKind::Edit}.OnLine("channelLine").Unit(FF("GHz")).ShownWhen(
        "lineMode", FieldBits(0, 2)),
    PageField{FF("Scan"), "lineScan", FieldKind::Check}.OnLine("channelLine").EnabledWhen("lineMode", FieldBits(0, 1)),
    PageField{FF("Country:"), "lineCountry", FieldKind::Combo}.OnLine("countryLine").ShownWhen("lineMode",
                                                                                                FieldBits(1)),
    {FF("Note:"), "lineNote", FieldKind::Edit},
};
constexpr auto kFtLineMode = FieldHandle<QComboBox>::Of(kFieldsTestLineRows, "lineMode");
constexpr auto kFtLineChannel = FieldHandle<CNotifyComboBox>::Of(kFieldsTestLineRows, "lineChannel");
constexpr auto kFtLineFrequency = FieldHandle<QLineEdit>::Of(kFieldsTestLineRows, "lineFrequency");
constexpr auto kFtLineScan = FieldHandle<QCheckBox>::Of(kFieldsTestLineRows, "lineScan");
constexpr auto kFtLineCountry = FieldHandle<CNotifyComboBox>::Of(kFieldsTestLineRows, "lineCountry");

class PageFieldsOnALine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controlstest::App();
        form = new QFormLayout(&owner);
        set = rows.Add(kFieldsTestLineRows, int(std::size(kFieldsTestLineRows)), form, &owner);
        owner.resize(600, 200);
        owner.show();
    }
    QWidget *Label(const char *name) const { return set.Label(name); }
    QWidget *Unit() const
    {
        // The widget right after the frequency on its line.
        QLayout *line = set.Line("channelLine")->layout();
        return line->itemAt(line->indexOf(set[kFtLineFrequency]) + 1)->widget();
    }

    QWidget owner;
    QFormLayout *form = nullptr;
    CPageFieldRows rows{&owner};
    PageFieldSet set;
};

// One form row holds the line, its widgets in table order, each control
// reached by its handle; a line of one control takes the row's width.
TEST_F(PageFieldsOnALine, TheLinesControlsStandInTableOrderOnOneRow)
{
    QWidget *line = set.Line("channelLine");
    EXPECT_EQ(line->objectName(), "channelLine");
    ASSERT_EQ(form->rowCount(), 4) << "mode, the channel line, the country line, the note";
    EXPECT_EQ(form->itemAt(1, QFormLayout::FieldRole)->widget(), line);
    auto *lineLabel = qobject_cast<QLabel *>(form->labelForField(line));
    ASSERT_NE(lineLabel, nullptr);
    EXPECT_EQ(lineLabel->text(), "Channel:");
    EXPECT_EQ(set.Label("lineChannel"), lineLabel) << "the first row's label is the line's";
    EXPECT_EQ(qobject_cast<QLabel *>(Label("lineFrequency"))->text(), "at");
    EXPECT_EQ(qobject_cast<QLabel *>(Unit())->text(), "GHz");
    EXPECT_EQ(set[kFtLineScan]->text(), "Scan") << "a check box carries its label";
    EXPECT_EQ(Label("lineScan"), nullptr);
    // Left to right: channel, "at", frequency, "GHz", scan, then the empty rest.
    const QList<QWidget *> order{set[kFtLineChannel], Label("lineFrequency"), set[kFtLineFrequency], Unit(),
                                 set[kFtLineScan]};
    ASSERT_EQ(line->layout()->count(), order.size() + 1);
    EXPECT_NE(line->layout()->itemAt(order.size())->spacerItem(), nullptr);
    QApplication::processEvents();
    for (int i = 0; i < order.size(); ++i) {
        EXPECT_EQ(line->layout()->itemAt(i)->widget(), order[i]) << i;
        EXPECT_EQ(order[i]->parentWidget(), line) << i;
        if (i > 0) {
            EXPECT_GT(order[i]->x(), order[i - 1]->x()) << i;
        }
    }
    EXPECT_LT(set[kFtLineScan]->geometry().right(), line->width() - 50) << "the widgets keep their own width";
    QWidget *country = set.Line("countryLine");
    ASSERT_EQ(country->layout()->count(), 1);
    EXPECT_EQ(country->layout()->itemAt(0)->widget(), set[kFtLineCountry]);
    EXPECT_EQ(form->itemAt(3, QFormLayout::FieldRole)->widget(), set.Named("lineNote"));
}

// Each control on a line follows its own conditions; the line hides when
// none of its controls is shown, its label greys when no shown one is
// enabled.
TEST_F(PageFieldsOnALine, EachControlFollowsItsOwnConditions)
{
    const struct
    {
        int mode;
        bool scan;
        bool frequency;  // the frequency with its label and unit shown
        bool channel;    // enabled
        bool scanBox;    // enabled
        bool lineLabel;  // the channel line's label enabled
        bool country;    // the country line and its label shown
    } cases[] = {
        {0, false, true, true, true, true, false},
        {0, true, true, false, true, true, false},
        {1, true, false, false, true, true, true},
        {2, true, true, false, false, true, false},    // the frequency (unconditioned) keeps the label
        {1, false, false, true, true, true, true},
        {-1, true, false, false, false, false, false},  // nothing shown is enabled
    };
    QWidget *country = set.Line("countryLine");
    for (const auto &c : cases) {
        set[kFtLineMode]->setCurrentIndex(c.mode);
        set[kFtLineScan]->setChecked(c.scan);
        const std::string at = "mode " + std::to_string(c.mode) + (c.scan ? " scan" : "");
        EXPECT_EQ(!set[kFtLineFrequency]->isHidden(), c.frequency) << at;
        EXPECT_EQ(!Label("lineFrequency")->isHidden(), c.frequency) << at;
        EXPECT_EQ(!Unit()->isHidden(), c.frequency) << at;
        EXPECT_FALSE(set.Line("channelLine")->isHidden()) << at << ": the channel is always shown";
        EXPECT_EQ(set[kFtLineChannel]->isEnabled(), c.channel) << at;
        EXPECT_EQ(set[kFtLineScan]->isEnabled(), c.scanBox) << at;
        EXPECT_EQ(set.Label("lineChannel")->isEnabled(), c.lineLabel) << at;
        EXPECT_EQ(!country->isHidden(), c.country) << at;
        EXPECT_EQ(!form->labelForField(country)->isHidden(), c.country) << at;
    }
}

TEST_F(PageFieldsOnALine, AUnitOffAnyLineFailsWithTheFieldsName)
{
    static constexpr PageField kFieldsTestStrayUnit[] = {
        PageField{FF("Rate:"), "strayRate", FieldKind::Edit}.Unit(FF("Mbps"))};
    std::string what;
    try {
        rows.Add(kFieldsTestStrayUnit, 1, form, &owner);
    } catch (const PageContractError &error) {
        what = error.what();
    }
    EXPECT_THAT(what, ::testing::HasSubstr("\"strayRate\""));
}

} // namespace

#include "page_fields_test.moc"
