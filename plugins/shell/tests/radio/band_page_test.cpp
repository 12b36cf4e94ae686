// The radio kit's band page over a model record of its own: a one-radio
// device under another MIB root (the simulator's RADIO-KIT model, this
// folder's models/), read, written and refused as the device answers.

#include "common/controls/notify_combo_box.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "common/controls/notify_list_ctrl.h"
#include "common/nv_option_list.h"
#include "plugins/shell/option_pairs.h"
#include "plugins/shell/radio/band_page.h"
#include "plugins/shell/radio/radio_tables.h"
#include "plugins/shell/tests/radio/kit_test_support.h"
#include "plugins/shell/tests/shell_test_support.h"
#include "tests/apsim/simulator_process.h"
#include "tests/support/apply_lines.h"
#include "tests/support/layout_settle.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// The kit model's option lists.
NvOptionList g_kitApMode(OptionPairs::kApMode);
NvOptionList g_kitEnable(OptionPairs::kDisableEnable);
NvOptionList g_kitAuthentication(OptionPairs::kAuthentication);
NvOptionList g_kitKeyIndex(OptionPairs::kKeyIndex);
NvOptionList g_kitCipher(OptionPairs::kCipherType);
NvOptionList g_kitKeyMethod(OptionPairs::kKeyEntryMethod);
NvOptionList g_kitRefresh(OptionPairs::kNothingRefresh);
NvOptionList g_kitSurveyMode(OptionPairs::kSiteSurveyMode);

// The kit model's record: its root, one radio, the family's text columns;
// it has neither the 802.1x objects nor secondary servers, no country, no
// repeater, no super mode.
RadioModel KitRecord()
{
    RadioModel model;
    model.mibRoot = KITTEST_ROOT;
    model.radios = 1;
    model.lists.ssidBroadcast = &g_kitEnable;
    model.lists.apMode = &g_kitApMode;
    model.lists.autoChannelScan = &g_kitEnable;
    model.lists.siteSurveyRefresh = &g_kitRefresh;
    model.lists.siteSurveyWirelessMode = &g_kitSurveyMode;
    model.lists.authentication = &g_kitAuthentication;
    model.lists.encryption = &g_kitEnable;
    model.lists.keyIndex = &g_kitKeyIndex;
    model.lists.cipherType = &g_kitCipher;
    model.lists.keyEntryMethod = &g_kitKeyMethod;
    model.lists.accountingStatus = &g_kitEnable;
    model.syntax.macAddress = SyntaxDisplayString;
    model.syntax.accountingServer = SyntaxDisplayString;
    model.syntax.surveyEncryption = SyntaxInteger;
    model.syntax.surveyIndexAccess = AccessReadOnly;
    model.hasSecondaryServers = false;
    model.hasWdsConsistency = false;
    model.hasMultiSsidOverWds = false;
    model.hasSuperMode = false;
    model.hasRepeater = false;
    model.hasDot1x = false;
    return model;
}

const RadioTables &KitTables()
{
    static const RadioTables tables(KitRecord());
    return tables;
}

class RadioBandPageTest : public ::testing::Test
{
public:
    const CRadioBandPanel::Fields &F() const { return page->Panel()->F(); }
    const CSecurityFrame::Fields &S() const { return page->Panel()->Security()->F(); }
    static void Choose(QComboBox *combo, const QString &text)
    {
        combo->setCurrentIndex(combo->findText(text));
        if (auto *notify = qobject_cast<CNotifyComboBox *>(combo))
            emit notify->SelectionChanged(combo->currentIndex());
        else
            emit combo->activated(combo->currentIndex());
    }

protected:
    void SetUp() override
    {
        kittest::StartPluginSession();
        apsim::SimulatorOptions options(1, {QStringLiteral("RADIO-KIT")});
        options.firstAddress = QLatin1String(kittest::kDevice);
        options.extraArguments = {QStringLiteral("--models-dir"), QStringLiteral(RADIO_KIT_MODELS_DIR)};
        sim = std::make_unique<apsim::SimulatorProcess>(options);
        ASSERT_TRUE(sim->Start()) << sim->LastError().toStdString();
        kittest::AimSessionAt(kittest::kDevice, sim->SnmpPort());
        page = std::make_unique<CRadioBandPage>(KitTables(), RadioBandView());
        page->resize(640, 900);
        page->SetStatusBar(&status);
        page->show();
        ASSERT_TRUE(Reload());
    }
    void TearDown() override
    {
        if (page)
            awtest::PumpUntil([this] { return !page->IsBusy(); }, 5000);
        page.reset();
    }

    bool Reload()
    {
        page->Refresh();
        return awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    // The apply once the reads a choice started (the survey list) have ended.
    bool ApplyWhenIdle()
    {
        EXPECT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
        return page->Apply();
    }
    bool ApplyAndWait()
    {
        if (!ApplyWhenIdle())
            return false;
        return awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000);
    }
    QList<apsim::SetRecord> Sets() { return sim->Sets(QLatin1String(kittest::kDevice)); }
    QHash<QString, QString> SentValues()
    {
        QHash<QString, QString> values;
        for (const apsim::SetRecord &set : Sets())
            values.insert(set.oid, set.value);
        return values;
    }
    void Grab(const QString &name)
    {
        const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR);
        QDir().mkpath(folder);
        // The layout passes the last changes asked for.
        EXPECT_TRUE(awtest::SettleLayouts(page.get()));
        EXPECT_TRUE(page->grab().save(QDir(folder).filePath(name))) << name.toStdString();
    }

    std::unique_ptr<apsim::SimulatorProcess> sim;
    std::unique_ptr<CRadioBandPage> page;
    QStatusBar status;
    shelltest::AnsweredBoxes boxes;
};

TEST_F(RadioBandPageTest, TheRadioIsReadIntoItsPanel)
{
    EXPECT_EQ(F().ssid->text(), QStringLiteral("kit-net"));
    EXPECT_EQ(F().apMode->currentText(), QStringLiteral("Access Point"));
    EXPECT_EQ(F().channel->count(), 11);
    EXPECT_EQ(F().channel->currentText(), QStringLiteral("6"));
    EXPECT_EQ(F().frequency->text(), QStringLiteral("2.437"));
    EXPECT_FALSE(F().wdsGroup->isVisibleTo(page.get()));
    EXPECT_FALSE(F().surveyGroup->isVisibleTo(page.get()));
    // WPA2-Personal: the pass phrase section, without servers; the model
    // has no 802.1x section and no secondary servers.
    EXPECT_EQ(S().authentication->currentText(), QStringLiteral("WPA2-Personal"));
    EXPECT_TRUE(S().radiusGroup->isVisibleTo(page.get()));
    EXPECT_EQ(S().radiusGroup->title(), QStringLiteral("PassPhrase Settings"));
    EXPECT_EQ(S().passPhrase->text(), QStringLiteral("kit phrase 2024"));
    EXPECT_FALSE(S().keyGroup->isVisibleTo(page.get()));
    EXPECT_FALSE(S().dot1xGroup->isVisibleTo(page.get()));
    EXPECT_EQ(S().cipher->currentText(), QStringLiteral("TKIP"));
    Grab(QStringLiteral("radio_kit_band_page.png"));
    // Enterprise: the server section, still without secondary servers.
    Choose(S().authentication, QStringLiteral("WPA2-Enterprise"));
    EXPECT_EQ(S().radiusGroup->title(), QStringLiteral("Radius Server Settings"));
    EXPECT_TRUE(S().serverRows->isVisibleTo(page.get()));
    EXPECT_FALSE(S().servers[CSecurityFrame::MainCopy].secondaryRadius->isVisibleTo(page.get()));
    EXPECT_EQ(S().servers[CSecurityFrame::MainCopy].Address(CSecurityFrame::RadiusServer)->Address(),
              QStringLiteral("192.168.5.250"));
    Grab(QStringLiteral("radio_kit_band_page_enterprise.png"));
}

// The basic rows, the security rows and the rows in the servers' boxes
// start their fields in one column, whichever section shows.
TEST_F(RadioBandPageTest, TheRadiosRowsShareOneFieldColumn)
{
    page->show();
    const auto left = [this](const QWidget *field) { return field->mapTo(page.get(), QPoint(0, 0)).x(); };
    const CSecurityFrame::ServerCopy &servers = S().servers[CSecurityFrame::MainCopy];
    for (const char *authentication : {"WPA2-Personal", "WPA2-Enterprise"}) {
        SCOPED_TRACE(authentication);
        Choose(S().authentication, QLatin1String(authentication));
        // The rows of the section just shown take their places in a later
        // pass of the layout than the choice.
        const auto aligned = [&] {
            const int column = left(F().apMode);
            QList<const QWidget *> fields{F().ssid, F().channel, S().authentication, S().cipher, S().groupKeyInterval};
            fields << (S().passPhrase->isVisibleTo(page.get()) ? static_cast<const QWidget *>(S().passPhrase)
                                                                : servers.items[CSecurityFrame::RadiusServer]);
            return std::all_of(fields.cbegin(), fields.cend(), [&](const QWidget *f) { return left(f) == column; });
        };
        awtest::PumpUntil(aligned, 5000);
        const int column = left(F().apMode);
        EXPECT_EQ(left(F().ssid), column);
        EXPECT_EQ(left(F().channel), column);
        EXPECT_EQ(left(S().authentication), column);
        EXPECT_EQ(left(S().cipher), column);
        EXPECT_EQ(left(S().groupKeyInterval), column);
        if (S().passPhrase->isVisibleTo(page.get())) {
            EXPECT_EQ(left(S().passPhrase), column);
        } else {
            EXPECT_EQ(left(servers.items[CSecurityFrame::RadiusServer]), column);
        }
    }
}

// The page hosts the panel's rows and its security frame's: a change their
// conditions did not hear (made with the field's signals held) is brought
// in line by the page's UpdateConditions.
TEST_F(RadioBandPageTest, ThePageBringsThePanelsRowsInLine)
{
    ASSERT_FALSE(F().surveyGroup->isVisibleTo(page.get()));
    ASSERT_FALSE(S().serverRows->isVisibleTo(page.get()));
    {
        const QSignalBlocker holdMode(F().apMode);
        const QSignalBlocker holdKind(S().authenticationValue);
        F().apMode->setCurrentIndex(2);               // WDS
        S().authenticationValue->setCurrentIndex(4);  // WPA-Enterprise
    }
    EXPECT_FALSE(F().surveyGroup->isVisibleTo(page.get()));
    EXPECT_FALSE(S().serverRows->isVisibleTo(page.get()));
    page->UpdateConditions();
    EXPECT_TRUE(F().surveyGroup->isVisibleTo(page.get()));
    EXPECT_TRUE(F().wdsGroup->isVisibleTo(page.get()));
    EXPECT_TRUE(S().serverRows->isVisibleTo(page.get()));
    EXPECT_FALSE(S().passPhraseRow->isVisibleTo(page.get()));
}

// The tables go out one after another, in the page's order, and only what
// the chosen security uses.
TEST_F(RadioBandPageTest, AnApplyWritesItsTablesInOrder)
{
    sim->ClearSets(QLatin1String(kittest::kDevice));
    F().ssid->setText(QStringLiteral("kit-office"));
    Choose(F().apMode, QStringLiteral("WDS with AP"));
    F().wdsMacs[0]->setText(QStringLiteral("00AA11BB22CC"));
    S().passPhrase->setText(QStringLiteral("another phrase"));
    QSignalSpy texts(page.get(), &CSettingsPage::StatusText);
    ASSERT_TRUE(ApplyAndWait()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    const QList<apsim::SetRecord> sets = Sets();
    ASSERT_FALSE(sets.isEmpty());
    // The first request of each table, in order.
    const auto firstOf = [&sets](const char *table) {
        for (const apsim::SetRecord &set : sets) {
            if (set.oid.startsWith(kittest::Oid(table)))
                return set.request;
        }
        return -1;
    };
    const int radio = firstOf("2.1.3.3.1.1.1."), security = firstOf("2.1.3.3.2.1.1."),
              wds = firstOf("2.1.3.3.1.2.1.");
    EXPECT_GT(radio, 0);
    EXPECT_GT(security, radio);
    EXPECT_GT(wds, security);
    const QHash<QString, QString> sent = SentValues();
    EXPECT_EQ(sent.value(kittest::Oid("2.1.3.3.1.1.1.2.1")), QStringLiteral("kit-office"));
    EXPECT_EQ(sent.value(kittest::Oid("2.1.3.3.1.1.1.29.1")), QStringLiteral("2"));
    EXPECT_EQ(sent.value(kittest::Oid("2.1.3.3.2.1.1.5.1")), QStringLiteral("another phrase"));
    EXPECT_EQ(sent.value(kittest::Oid("2.1.3.3.1.2.1.2.1.1")), QStringLiteral("00AA11BB22CC"));
    EXPECT_EQ(sent.value(kittest::Oid("2.1.3.3.1.2.1.2.1.2")), QStringLiteral("000000000000"));
    // A pass phrase kind writes neither a WEP key, nor the RADIUS server,
    // nor the accounting.
    EXPECT_FALSE(sent.contains(kittest::Oid("2.1.3.3.2.2.1.2.1.1")));
    EXPECT_FALSE(sent.contains(kittest::Oid("2.1.3.3.2.1.1.9.1")));
    EXPECT_EQ(firstOf("2.1.3.3.3.1.1."), -1);
    // Read back: the device's values, the empty partners empty again.
    EXPECT_EQ(F().ssid->text(), QStringLiteral("kit-office"));
    EXPECT_TRUE(F().wdsMacs[1]->text().isEmpty());
    QStringList shown;
    for (const QList<QVariant> &text : texts)
        shown << text.first().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Setting Success!"))) << shown.join(QLatin1Char('|')).toStdString();
}

// A device slow to answer: the page stays responsive and shows its success
// only once the device has answered; a refused set shows the failure.
TEST_F(RadioBandPageTest, SuccessIsShownOnlyOnceTheDeviceAnswered)
{
    ASSERT_TRUE(sim->SetReplyDelay(QLatin1String(kittest::kDevice), 300));
    status.clearMessage();
    F().ssid->setText(QStringLiteral("slow-net"));
    QSignalSpy applied(page.get(), &CSettingsPage::Applied);
    ASSERT_TRUE(page->Apply());
    EXPECT_TRUE(page->IsBusy());
    EXPECT_NE(status.currentMessage(), QStringLiteral("Setting Success!"));
    ASSERT_TRUE(awtest::PumpUntil([&] { return !applied.isEmpty(); }, 10000));
    EXPECT_TRUE(applied.first().first().toBool());
    ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
    ASSERT_TRUE(sim->SetReplyDelay(QLatin1String(kittest::kDevice), 0));
}

// The tables go out one after another: the first the device refuses ends
// the apply (the failure shown, no success), and the tables after it are
// not sent. The device is read back all the same, and once the page has
// settled the status line still says "Setting Error!", not the read's
// "Get OK.".
TEST_F(RadioBandPageTest, TheFirstRefusedTableEndsTheApply)
{
    ASSERT_TRUE(sim->Refuse(QLatin1String(kittest::kDevice), {kittest::Oid("2.1.3.3.2.1.1")}));
    sim->ClearSets(QLatin1String(kittest::kDevice));
    F().ssid->setText(QStringLiteral("refused-net"));
    Choose(F().apMode, QStringLiteral("WDS with AP"));
    F().wdsMacs[0]->setText(QStringLiteral("00AA11BB22CC"));
    QSignalSpy applied(page.get(), &CSettingsPage::Applied);
    QSignalSpy loaded(page.get(), &CSettingsPage::Loaded);
    QSignalSpy texts(page.get(), &CSettingsPage::StatusText);
    ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
    const awtest::ApplyLines lines = awtest::WatchApply(&status, page.get(), [this] { page->Apply(); });
    ASSERT_TRUE(lines.settledInTime);
    ASSERT_EQ(applied.size(), 1);
    EXPECT_FALSE(applied.first().first().toBool());
    EXPECT_EQ(loaded.size(), 1) << "the read back";
    const QHash<QString, QString> sent = SentValues();
    EXPECT_EQ(sent.value(kittest::Oid("2.1.3.3.1.1.1.2.1")), QStringLiteral("refused-net"));
    for (const QString &oid : sent.keys())
        EXPECT_TRUE(oid.startsWith(kittest::Oid("2.1.3.3.1.1.1."))) << oid.toStdString();
    for (const QList<QVariant> &text : texts)
        EXPECT_NE(text.first().toString(), QStringLiteral("Setting Success!"));
    EXPECT_EQ(lines.settled, QStringLiteral("Setting Error!")) << lines.shown.join(u'|').toStdString();
    // The SSID the device took before the refusal, read back.
    EXPECT_EQ(F().ssid->text(), QStringLiteral("refused-net"));
}

// A value the device cannot take is refused with its message, the field
// to correct has the focus, and nothing is sent.
TEST_F(RadioBandPageTest, RefusedValuesSendNothing)
{
    struct Case
    {
        const char *what;
        std::function<QWidget *(RadioBandPageTest *)> change;  // the field to be focused (null: none)
        const char *message;
    };
    using T = RadioBandPageTest;
    const Case cases[] = {
        {"empty SSID", [](T *t) { t->F().ssid->clear(); return t->F().ssid; }, "Please Input SSID in 11g"},
        {"blank first", [](T *t) { t->F().ssid->setText(QStringLiteral(" kit")); return t->F().ssid; },
         "The first character can't be blank."},
        {"short pass phrase", [](T *t) { t->S().passPhrase->setText(QStringLiteral("short")); return t->S().passPhrase; },
         "The length of 802.11g PassPhrase is between 8 and 63."},
        {"group key interval",
         [](T *t) { t->S().groupKeyInterval->setText(QStringLiteral("299")); return t->S().groupKeyInterval; },
         "Please input a number between 300 and 9999999."},
        {"WDS without partner",
         [](T *t) {
             Choose(t->F().apMode, QStringLiteral("WDS"));
             return t->F().wdsMacs[0];
         },
         "Please input MAC address in first blank space!"},
        {"same partner twice",
         [](T *t) {
             Choose(t->F().apMode, QStringLiteral("WDS"));
             t->F().wdsMacs[0]->setText(QStringLiteral("00aa11bb22cc"));
             t->F().wdsMacs[2]->setText(QStringLiteral("00AA11BB22CC"));
             return t->F().wdsMacs[2];
         },
         "Exist same MAC address in 802.11g."},
        {"short WEP key",
         [](T *t) {
             Choose(t->S().authentication, QStringLiteral("Open System"));
             Choose(t->S().encryption, QStringLiteral("Enable"));
             t->S().keys[0]->setText(QStringLiteral("0011"));
             return nullptr;
         },
         "The Length of the 1st key in IEEE802.11g must be 26!"},
        {"accounting port",
         [](T *t) {
             Choose(t->S().authentication, QStringLiteral("WPA-Enterprise"));
             const CSecurityFrame::ServerCopy &s = t->S().servers[CSecurityFrame::MainCopy];
             Choose(s.Combo(CSecurityFrame::AccountingMode), QStringLiteral("Enable"));
             s.Edit(CSecurityFrame::AccountingPort)->setText(QStringLiteral("70000"));
             return s.Edit(CSecurityFrame::AccountingPort);
         },
         "Please input a number between 1 and 65535."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Reload());
        sim->ClearSets(QLatin1String(kittest::kDevice));
        boxes.texts.clear();
        QWidget *field = c.change(this);
        EXPECT_FALSE(ApplyWhenIdle());
        EXPECT_EQ(boxes.texts, QStringList{QLatin1String(c.message)});
        if (field) {
            EXPECT_EQ(page->window()->focusWidget(), field);
        }
        EXPECT_FALSE(page->IsBusy());
        EXPECT_TRUE(Sets().isEmpty());
    }
}

// The Scan in a WDS mode lists the neighbours that take WDS links; a row
// clicked becomes the first partner.
TEST_F(RadioBandPageTest, AScanListsWdsNeighboursAndARowFillsAPartner)
{
    ASSERT_TRUE(sim->SetEntries(QLatin1String(kittest::kDevice), QStringLiteral("survey"),
                                {{{QStringLiteral("bssid"), QStringLiteral("00AA11BB22CC")},
                                  {QStringLiteral("ssid"), QStringLiteral("north")}},
                                 {{QStringLiteral("bssid"), QStringLiteral("00DD33EE44FF")},
                                  {QStringLiteral("wds"), QStringLiteral("0")}}}));
    Choose(F().apMode, QStringLiteral("WDS"));
    ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy(); }, 10000));
    EXPECT_TRUE(F().surveyGroup->isVisibleTo(page.get()));
    F().scan->click();
    ASSERT_TRUE(awtest::PumpUntil([this] { return !page->IsBusy() && F().scan->isEnabled(); }, 10000));
    ASSERT_EQ(F().surveyList->RowCount(), 1);
    F().surveyList->SelectItem(0);
    emit F().surveyList->Clicked(0);
    EXPECT_EQ(F().wdsMacs[0]->text(), QStringLiteral("00AA11BB22CC"));
    Grab(QStringLiteral("radio_kit_band_page_wds.png"));
}

} // namespace
