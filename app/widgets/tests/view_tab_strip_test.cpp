// The tab strip's rules as sequences of add, select and close: after every
// step exactly one view is shown and attached (as an owner attaches them
// through ActiveViewChanged), and it is the selected tab's.

#include "app/core/tests/app_test_support.h"
#include "app/widgets/view_tab_strip.h"

#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The views a document holds, kept as an owner keeps them: the new view
// attached before the old one is detached.
struct TabStripDocument
{
    QList<QWidget *> attached;
    int emptyMoments = 0;   // times the list was empty after the first view

    void Follow(CViewTabStrip &strip)
    {
        QObject::connect(&strip, &CViewTabStrip::ActiveViewChanged, &strip, [this](QWidget *view, QWidget *previous) {
            attached << view;
            if (previous)
                attached.removeOne(previous);
            if (attached.isEmpty())
                ++emptyMoments;
        });
    }
};

QString ShownLabel(const CViewTabStrip &strip)
{
    auto *label = qobject_cast<QLabel *>(strip.ActiveView());
    return label ? label->text() : QString();
}

// Steps: "a" adds a view named by the count of views made so far ("v0",
// "v1", ...), "sN" selects tab N, "c" closes the selected tab, "f" "p" "n"
// "l" press first, previous, next and last.
void RunStep(CViewTabStrip &strip, const QString &step, int *made, bool *result)
{
    *result = true;
    const QChar op = step.at(0);
    if (op == QLatin1Char('a')) {
        const QString name = QStringLiteral("v%1").arg((*made)++);
        strip.AddView(name, new QLabel(name), name + QStringLiteral(" tip"));
    } else if (op == QLatin1Char('s')) {
        *result = strip.SelectView(step.mid(1).toInt());
    } else if (op == QLatin1Char('c')) {
        *result = strip.CloseActiveView();
    } else {
        const int button = QStringLiteral("fpnl").indexOf(op);
        strip.NavigationButton(button)->click();
    }
}

void ExpectOneViewShownAndAttached(const CViewTabStrip &strip, const TabStripDocument &doc, const QString &where)
{
    int shown = 0;
    for (int tab = 0; tab < strip.GetTabCount(); ++tab) {
        if (strip.View(tab)->isVisible())
            ++shown;
    }
    EXPECT_EQ(shown, 1) << where.toStdString();
    ASSERT_EQ(doc.attached.size(), 1) << where.toStdString();
    EXPECT_EQ(doc.attached.first(), strip.View(strip.CurrentTab())) << where.toStdString();
    EXPECT_EQ(strip.ActiveView(), strip.View(strip.CurrentTab())) << where.toStdString();
    EXPECT_TRUE(strip.ActiveView()->isVisible()) << where.toStdString();
    EXPECT_EQ(doc.emptyMoments, 0) << where.toStdString();
}

TEST(ViewTabStrip, SequencesOfAddSelectAndClose)
{
    apptest::EnsureGuiApp();
    struct Case
    {
        const char *steps;
        int tabs;
        const char *shown;
        bool lastResult;
    };
    const Case cases[] = {
        {"a", 1, "v0", true},
        {"a a a", 3, "v2", true},                 // a new tab is selected
        {"a a a s0", 3, "v0", true},
        {"a a a s3", 3, "v2", false},             // no such tab: nothing changes
        {"a a a s-1", 3, "v2", false},
        {"a a a c", 2, "v1", true},               // the selected last tab: the one before
        {"a a a s0 c", 2, "v1", true},            // the selected first of three: the former second
        {"a a a s1 c", 2, "v2", true},            // a middle one: the one after it
        {"a c", 1, "v0", false},                  // the only tab stays
        {"a a c c", 1, "v0", false},
        {"a a a s1 s1", 3, "v1", true},           // selected again: the same view
        {"a a a s1 c a", 3, "v3", true},
        {"a a a s0 c c", 1, "v2", true},
        {"a a a l", 3, "v2", true},
        {"a a a f n", 3, "v1", true},
        {"a a a f p", 3, "v0", true},
        {"a a a n", 3, "v2", true},
        {"a a a p p p", 3, "v0", true},
    };
    for (const Case &c : cases) {
        CViewTabStrip strip;
        strip.resize(400, 300);
        strip.show();
        TabStripDocument doc;
        doc.Follow(strip);
        int made = 0;
        bool result = true;
        const QStringList steps = QString::fromLatin1(c.steps).split(QLatin1Char(' '));
        for (const QString &step : steps) {
            RunStep(strip, step, &made, &result);
            ExpectOneViewShownAndAttached(strip, doc, QString::fromLatin1(c.steps) + QStringLiteral(" / ") + step);
        }
        EXPECT_EQ(strip.GetTabCount(), c.tabs) << c.steps;
        EXPECT_EQ(ShownLabel(strip), QLatin1String(c.shown)) << c.steps;
        EXPECT_EQ(strip.TabBar()->tabText(strip.CurrentTab()), QLatin1String(c.shown)) << c.steps;
        EXPECT_EQ(result, c.lastResult) << c.steps;
    }
}

TEST(ViewTabStrip, ClosedViewIsDestroyedAndTabsKeepTheirTips)
{
    apptest::EnsureGuiApp();
    CViewTabStrip strip;
    strip.show();
    QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
    strip.AddView(QStringLiteral("One"), first, QStringLiteral("Ground floor"));
    strip.AddView(QStringLiteral("Two"), new QLabel(QStringLiteral("second")), QStringLiteral("First floor"));
    EXPECT_EQ(strip.TabBar()->tabToolTip(0), QStringLiteral("Ground floor"));
    EXPECT_EQ(strip.TabBar()->tabToolTip(1), QStringLiteral("First floor"));
    strip.SelectView(0);
    ASSERT_TRUE(strip.CloseActiveView());
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(strip.TabBar()->tabToolTip(0), QStringLiteral("First floor"));
    EXPECT_EQ(strip.NavigationButton(CViewTabStrip::CloseButton)->toolTip(), QStringLiteral("Close"));
}

TEST(ViewTabStrip, CloseButtonLeavesTheDecisionToTheOwner)
{
    apptest::EnsureGuiApp();
    CViewTabStrip strip;
    strip.AddView(QStringLiteral("One"), new QLabel, QString());
    strip.AddView(QStringLiteral("Two"), new QLabel, QString());
    int asked = 0;
    QObject::connect(&strip, &CViewTabStrip::CloseClicked, &strip, [&asked] { ++asked; });
    strip.NavigationButton(CViewTabStrip::CloseButton)->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(strip.GetTabCount(), 2);
}

TEST(ViewTabStrip, RemoveAllViewsKeepsOnlyTheShownViewWhichTakesTheNextFirstTab)
{
    apptest::EnsureGuiApp();
    CViewTabStrip strip;
    strip.show();
    TabStripDocument doc;
    doc.Follow(strip);
    QPointer<QWidget> hidden = new QLabel(QStringLiteral("hidden"));
    QPointer<QWidget> shown = new QLabel(QStringLiteral("shown"));
    strip.AddView(QStringLiteral("One"), hidden, QString());
    strip.AddView(QStringLiteral("Two"), shown, QString());
    strip.RemoveAllViews();
    EXPECT_EQ(strip.GetTabCount(), 0);
    EXPECT_TRUE(hidden.isNull());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(strip.ActiveView(), shown.data());
    EXPECT_EQ(doc.attached, QList<QWidget *>{shown.data()});
    // The view that stayed comes back as the first tab: nothing is swapped.
    strip.AddView(QStringLiteral("All"), shown, QString());
    EXPECT_EQ(strip.GetTabCount(), 1);
    EXPECT_EQ(doc.attached, QList<QWidget *>{shown.data()});
    ExpectOneViewShownAndAttached(strip, doc, QStringLiteral("after RemoveAllViews"));
}

} // namespace
