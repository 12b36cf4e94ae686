// The radio rules build on nothing of the page tools: the page tools and
// the wireless keys use the rules, never the other way round. The project's
// includes of the rules' sources, followed to their ends, reach neither.

#include "tests/support/test_support.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Every project file `start` includes, directly or through the files it
// includes (paths relative to the source tree); files of the system and of
// Qt are not followed.
QSet<QString> ProjectIncludesOf(const QString &start)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QSet<QString> seen;
    QStringList pending{start};
    while (!pending.isEmpty()) {
        const QString file = pending.takeLast();
        QFile source(awtest::SourcePath(file));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString included = match.next().captured(1);
            if (!seen.contains(included)) {
                seen.insert(included);
                pending << included;
            }
        }
    }
    return seen;
}

TEST(RadioRulesDependency, TheRulesReachNeitherThePageToolsNorTheWirelessKeys)
{
    for (const char *rules : {"plugins/shell/radio/radio_rules.cpp", "plugins/shell/radio/radio_rules.h"}) {
        SCOPED_TRACE(rules);
        const QSet<QString> reached = ProjectIncludesOf(QLatin1String(rules));
        EXPECT_TRUE(reached.contains(QStringLiteral("plugins/shell/radio/radio_model.h")));
        EXPECT_FALSE(reached.contains(QStringLiteral("plugins/shell/page_helpers.h")));
        EXPECT_FALSE(reached.contains(QStringLiteral("plugins/shell/wireless_keys.h")));
    }
    // The other way round stays: the page tools and wireless keys use the rules.
    EXPECT_TRUE(ProjectIncludesOf(QStringLiteral("plugins/shell/wireless_keys.h"))
                    .contains(QStringLiteral("plugins/shell/radio/radio_rules.h")));
}

} // namespace
