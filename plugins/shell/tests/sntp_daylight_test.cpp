// The SNTP page's daylight-saving file as the page reads it: one flag per
// line, the first character's digit, never more than the zones asked for.

#include "plugins/shell/sntp_page.h"
#include "tests/support/test_support.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct DaylightCase
{
    const char *name;
    QByteArray content;
    int stored;            // entries read
    QList<int> keeping;    // zones (from 0) whose flag is not 0
};

QByteArray Lines(int count, int onePerLine = -1, const char *end = "\n")
{
    QByteArray content;
    for (int line = 0; line < count; ++line)
        content += QByteArray(line == onePerLine ? "1" : "0") + end;
    return content;
}

class DaylightFileCases : public ::testing::TestWithParam<DaylightCase> {};

TEST_P(DaylightFileCases, ReadsOneFlagPerLineUpToTheLastZone)
{
    const DaylightCase &c = GetParam();
    awtest::TempHome folder;
    QFile file(folder.FilePath(QStringLiteral("SNTPFile.RD")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.content);
    file.close();
    // A table left from an earlier read of a full file: what this file
    // cannot give must not stay on.
    QList<int> table(CSntpSettingsPage::kZones, 1);
    ASSERT_TRUE(CSntpSettingsPage::ReadDaylightTable(file.fileName(), CSntpSettingsPage::kZones, &table));
    EXPECT_EQ(table.size(), c.stored);
    QList<int> keeping;
    for (int zone = 0; zone < table.size(); ++zone) {
        if (table[zone] != 0)
            keeping << zone;
    }
    EXPECT_EQ(keeping, c.keeping);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DaylightFileCases,
    ::testing::Values(DaylightCase{"empty", "", 0, {}},
                      DaylightCase{"fewerLines", "1\n0\n1\n", 3, {0, 2}},
                      DaylightCase{"lastZone", Lines(75, 74), 75, {74}},
                      DaylightCase{"moreLinesThanZones", Lines(75) + "1\n1\n", 75, {}},
                      DaylightCase{"crlf", Lines(75, 10, "\r\n"), 75, {10}},
                      DaylightCase{"noEndOfLastLine", "0\n1", 2, {1}},
                      DaylightCase{"firstCharacterOnly", "01\n10\n 1\nx\n\n9\n", 6, {1, 5}}),
    [](const ::testing::TestParamInfo<DaylightCase> &info) { return std::string(info.param.name); });

TEST(DaylightFile, AMissingFileKeepsTheFlagsAlreadyRead)
{
    awtest::TempHome folder;
    QList<int> table = {0, 1, 1};
    EXPECT_FALSE(CSntpSettingsPage::ReadDaylightTable(folder.FilePath(QStringLiteral("SNTPFile.RD")),
                                                       CSntpSettingsPage::kZones, &table));
    EXPECT_EQ(table, (QList<int>{0, 1, 1}));
}

} // namespace
