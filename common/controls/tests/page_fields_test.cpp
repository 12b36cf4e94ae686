// The field rows of the page contract without a device: sections, shown and
// enabled conditions (by the user, by a read into the controls), ranges
// refused before the page's own check, defaults, typed handles and field
// sets, and the loud failures of a misspelt name.
#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_edit.h"
#include "common/controls/page_binder.h"
#include "common/controls/settings_page.h"
#include "common/nv_option_list.h"
#include "controls_test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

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

} // namespace

#include "page_fields_test.moc"
