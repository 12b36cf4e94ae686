// A variant of the family is one more identity record: built here from the
// TRV-6830's (another model text, one radio, another MIB root, its own
// waits), it is what the family's code reads, with no source of the family
// changed. The program's ThisModelIdentity() is the record a case chooses.

#include "plugins/shell/device_file_pages.h"
#include "plugins/trv6830/mib_tables.h"
#include "plugins/trv6830/trv6830_identity.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

namespace {

const ModelIdentity *g_chosenIdentity = nullptr;

// The record a coming one-radio model would be: the TRV-6830's with what
// differs changed, nothing else named.
ModelIdentity OneRadioVariant()
{
    ModelIdentity i = Trv6830::Trv6830Identity();
    i.modelName = "TRV-6840";
    i.moduleText = "Airwarden Module for TRV-6840 v1.00r01 (2026-12-15)";
    i.bands = "11b/g";
    i.sysObjectId = "1.3.6.1.4.1.38517.10.37.40";
    i.mibRoot = "1.3.6.1.4.1.38517.10.37.41";
    i.modelFolder = nullptr;
    i.radios = 1;
    i.restartWaitMs = 900;
    i.logWaitMs = 700;
    return i;
}

class IdentityChoice : public ::testing::Test
{
protected:
    void Choose(const ModelIdentity &identity) { g_chosenIdentity = &identity; }
    void TearDown() override { g_chosenIdentity = nullptr; }
};

} // namespace

const ModelIdentity &ThisModelIdentity()
{
    return *g_chosenIdentity;
}

namespace {

struct FamilyReading
{
    const char *model;
    const char *number;
    bool dualBand;
    const char *wirelessOid;   // the first radio's SSID
    const char *folderEnd;
};

TEST_F(IdentityChoice, TheFamilyReadsEachRecordItIsBuiltUnder)
{
    const ModelIdentity trv6830 = Trv6830::Trv6830Identity();
    const ModelIdentity variant = OneRadioVariant();
    const struct
    {
        const ModelIdentity &identity;
        FamilyReading expected;
    } cases[] = {
        {trv6830, {"TRV-6830", "6830", true, "1.3.6.1.4.1.38517.10.37.32.2.1.3.3.1.1.1.2.1", "/TRV-6830"}},
        {variant, {"TRV-6840", "6840", false, "1.3.6.1.4.1.38517.10.37.41.2.1.3.3.1.1.1.2.1", "/TRV-6840"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.model);
        Choose(c.identity);
        EXPECT_EQ(Trv6830::ModelNumber(), QLatin1String(c.expected.number));
        EXPECT_TRUE(Trv6830::IsModelNumber(c.expected.number));
        EXPECT_EQ(Trv6830::IsModelNumber("6830"), c.identity.modelName == QLatin1String("TRV-6830"));
        EXPECT_EQ(Trv6830::IsDualBand(), c.expected.dualBand);
        EXPECT_EQ(Trv6830::Oid(QStringLiteral("2.1.3.3.1.1.1.2.1")), QLatin1String(c.expected.wirelessOid));
        // The folder without a name of its own is the model text's.
        const QString folder = Trv6830::ModelFolder();
        EXPECT_TRUE(QDir::isAbsolutePath(folder)) << folder.toStdString();
        EXPECT_TRUE(folder.endsWith(QLatin1String(c.expected.folderEnd))) << folder.toStdString();
        EXPECT_EQ(Trv6830::WaitAnimation(), folder + QStringLiteral("/res/download.gif"));
    }
}

// A record's bands text (what the host shows) and its radio count (what the
// pages read) describe the same radios.
TEST_F(IdentityChoice, EveryRecordNamesOneBandPerRadio)
{
    for (const ModelIdentity &identity : {Trv6830::Trv6830Identity(), OneRadioVariant()}) {
        SCOPED_TRACE(identity.modelName);
        EXPECT_EQ(QString::fromLatin1(identity.bands).split(u',').size(), identity.radios);
    }
}

// The device-command pages take the variant's waits, and the texts of the
// record it was built from stay where the variant changed nothing.
TEST_F(IdentityChoice, AVariantChangesOnlyWhatItNames)
{
    const ModelIdentity variant = OneRadioVariant();
    DeviceFilePages pages;
    variant.FillWaits(pages);
    EXPECT_EQ(pages.restartWaitMs, 900);
    EXPECT_EQ(pages.logWaitMs, 700);
    EXPECT_EQ(pages.restartWriteDelayMs, 2000);
    EXPECT_EQ(pages.updateRebootWaitMs, 30000);
    EXPECT_EQ(pages.fileCommandTimeout, 20000);
    EXPECT_EQ(pages.configFileCommandTimeout, 20000);
    EXPECT_STREQ(variant.versionText, "v2.10");
    EXPECT_STREQ(variant.releaseText, "r07");
    EXPECT_EQ(variant.capability1, 2);
    EXPECT_EQ(variant.rogueStartValues,
              (QStringList{QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("255"), QStringLiteral("1")}));
}

// The family's MIB tables are made from the record's root: under a variant
// every object lies under its root, none under the TRV-6830's.
TEST_F(IdentityChoice, TheTablesLieUnderTheVariantsRoot)
{
    const ModelIdentity variant = OneRadioVariant();
    Choose(variant);
    const Trv6830Mib::Tables &mib = Trv6830Mib::Get();
    int objects = 0;
    for (const SnmpVarEntry *table : {mib.systemCommand, mib.systemInfo, mib.ftpTransfer, mib.clientTable,
                                      mib.rogueStart, mib.rogueSurvey, mib.kickOff}) {
        for (const SnmpVarEntry *e = table; e && e->oid; ++e, ++objects) {
            EXPECT_TRUE(QLatin1String(e->oid).startsWith(QLatin1String("1.3.6.1.4.1.38517.10.37.41.")))
                << e->oid;
        }
    }
    EXPECT_GT(objects, 10);
}

} // namespace
