// The scroll base offscreen: bars only when the contents are larger, line and
// page steps, the contents back at the origin once they fit, and the
// position kept in proportion on a resize.

#include "app/core/tests/app_test_support.h"
#include "app/widgets/scroll_dialog.h"

#include <QCoreApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ScrollDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        dialog = std::make_unique<CScrollDialog>();
        dialog->resize(300, 200);
        dialog->show();
        QCoreApplication::processEvents();
    }

    // Where the contents' origin lies in the visible area.
    QPoint Origin() const { return dialog->Contents()->pos(); }
    QScrollBar *H() const { return dialog->horizontalScrollBar(); }
    QScrollBar *V() const { return dialog->verticalScrollBar(); }

    std::unique_ptr<CScrollDialog> dialog;
};

struct FitCase
{
    QSize contents;
    bool horizontal;
    bool vertical;
};

TEST_F(ScrollDialogTest, BarsOnlyWhereTheContentsAreLarger)
{
    const FitCase cases[] = {{{100, 100}, false, false},
                             {{1000, 100}, true, false},
                             {{100, 1000}, false, true},
                             {{1000, 1000}, true, true}};
    for (const FitCase &c : cases) {
        dialog->SetScrollSize(c.contents.width(), c.contents.height());
        QCoreApplication::processEvents();
        EXPECT_EQ(H()->isVisible(), c.horizontal) << c.contents.width() << "x" << c.contents.height();
        EXPECT_EQ(V()->isVisible(), c.vertical) << c.contents.width() << "x" << c.contents.height();
        // The contents are never smaller than the visible area.
        EXPECT_GE(dialog->Contents()->width(), dialog->viewport()->width());
        EXPECT_GE(dialog->Contents()->height(), dialog->viewport()->height());
    }
}

TEST_F(ScrollDialogTest, LineAndPageStepsMoveTheContents)
{
    dialog->SetScrollSize(2000, 2000);
    QCoreApplication::processEvents();
    V()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Origin(), QPoint(0, -60));
    H()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    H()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Origin(), QPoint(-120, -60));
    V()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Origin().y(), -60 - dialog->viewport()->height());
    H()->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(Origin().x(), 0);   // clamped at the start
    // The end: the last visible row is the contents' last.
    V()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(Origin().y() + 2000, dialog->viewport()->height());
}

TEST_F(ScrollDialogTest, ContentsThatFitReturnToTheOrigin)
{
    dialog->SetScrollSize(1000, 1000);
    QCoreApplication::processEvents();
    V()->setValue(400);
    H()->setValue(300);
    ASSERT_EQ(Origin(), QPoint(-300, -400));
    dialog->SetScrollSize(50, 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(Origin(), QPoint(0, 0));
    EXPECT_FALSE(V()->isVisible());
}

TEST_F(ScrollDialogTest, ResizeKeepsThePositionInProportion)
{
    dialog->SetScrollSize(3000, 3000);
    QCoreApplication::processEvents();
    V()->setValue(600);
    const int oldPage = dialog->viewport()->height();
    dialog->resize(300, 400);
    QCoreApplication::processEvents();
    const int newPage = dialog->viewport()->height();
    ASSERT_NE(newPage, oldPage);
    EXPECT_EQ(V()->pageStep(), newPage);
    EXPECT_EQ(V()->value(), 600 * newPage / oldPage);
    EXPECT_EQ(Origin().y(), -(600 * newPage / oldPage));
    // Scaled beyond the range on a larger window: the end of the range.
    dialog->resize(300, 150);
    QCoreApplication::processEvents();
    V()->setValue(V()->maximum());
    dialog->resize(300, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(V()->value(), V()->maximum());
    EXPECT_EQ(Origin().y() + 3000, dialog->viewport()->height());
}

} // namespace
