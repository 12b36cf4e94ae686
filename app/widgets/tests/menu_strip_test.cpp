// The menu strip on its own, offscreen: titles added by the test, driven by
// synthetic mouse events; the menus are real popups, answered by keys.

#include "app/core/tests/app_test_support.h"
#include "app/widgets/menu_strip.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr uint kFileMenu = 1001;
constexpr uint kEditMenu = 1002;
constexpr uint kTallMenu = 1003;

// A strip in a shown window, with three titles: two in the hover band and
// one reaching below it.
class MenuStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        window = std::make_unique<QWidget>();
        window->resize(420, 90);
        strip = new CMenuStrip(window.get());
        strip->setGeometry(10, 10, 400, 60);
        strip->AddItem({QStringLiteral("File"), QRect(0, 0, 100, 22), kFileMenu});
        strip->AddItem({QStringLiteral("Edit"), QRect(100, 0, 100, 22), kEditMenu});
        strip->AddItem({QStringLiteral("Tall"), QRect(200, 0, 100, 50), kTallMenu});
        strip->SetMenuSource([this](uint id, QWidget *owner) -> QMenu * {
            asked << id;
            owners << owner;
            if (id == kTallMenu)
                return nullptr;
            auto *menu = new QMenu(owner);
            const QStringList texts = id == kFileMenu ? QStringList{"New", "Open"} : QStringList{"Cut", "Paste"};
            for (int i = 0; i < texts.size(); ++i)
                menu->addAction(texts[i])->setData(int(id) * 10 + i);
            return menu;
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void Move(QPoint at) { QTest::mouseMove(strip, at); }

    // Runs `answer` on the menu as soon as it is up, while the strip waits
    // in it; the menu's place is kept.
    void AnswerMenu(const std::function<void(QMenu *)> &answer)
    {
        QTimer::singleShot(0, strip, [this, answer] {
            ASSERT_TRUE(awtest::PumpUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            menuAt = menu->pos();
            answer(menu);
        });
    }

    // Presses and releases the left button on `at`; `answer`, when given,
    // answers the menu that opens.
    void Click(QPoint at, const std::function<void(QMenu *)> &answer = {})
    {
        Move(at);
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, at);
        if (answer)
            AnswerMenu(answer);
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, at);
    }

    QImage Grab() const { return strip->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QColor Face() const { return strip->palette().color(QPalette::Button); }

    std::unique_ptr<QWidget> window;
    CMenuStrip *strip = nullptr;
    QList<uint> asked;
    QList<QWidget *> owners;
    QPoint menuAt;
};

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return QObject::eventFilter(watched, event);
    }
};

// The frame's left and right lines of a title's rectangle, half-way down.
std::pair<QColor, QColor> FrameSides(const QImage &image, const QRect &r)
{
    const int y = r.y() + r.height() / 2;
    return {image.pixelColor(r.x(), y), image.pixelColor(r.x() + r.width() - 1, y)};
}

TEST_F(MenuStripTest, HoverFrameFollowsTheMouseFromTitleToTitleAndEndsOffTheStrip)
{
    const QRect file(0, 0, 100, 22);
    const QRect edit(100, 0, 100, 22);
    const std::pair<QColor, QColor> raised{Qt::white, Qt::black};
    const std::pair<QColor, QColor> none{Face(), Face()};

    Move(QPoint(50, 10));
    EXPECT_TRUE(strip->IsHot());
    QImage image = Grab();
    EXPECT_EQ(FrameSides(image, file), raised);
    EXPECT_EQ(FrameSides(image, edit), none);

    // Straight onto the neighbouring title: the frame goes with the mouse,
    // the strip is painted again.
    awtest::DrainEvents();   // the paint of the first hover is done
    PaintCounter paints(strip);
    Move(QPoint(150, 10));
    EXPECT_EQ(strip->HotMenu(), kEditMenu);
    EXPECT_TRUE(awtest::PumpUntil([&] { return paints.count > 0; }, 5000));
    image = Grab();
    EXPECT_EQ(FrameSides(image, file), none);
    EXPECT_EQ(FrameSides(image, edit), raised);
    EXPECT_TRUE(image.save(QStringLiteral(AW_TEST_OUTPUT_DIR "/menu_strip_hover.png")));

    // Off the strip: no move reaches it, the hover check ends the hover.
    QCursor::setPos(window->mapToGlobal(QPoint(5, 85)));
    EXPECT_TRUE(awtest::PumpUntil([this] { return !strip->IsHot(); }, 5000));
    EXPECT_EQ(FrameSides(Grab(), edit), none);
}

TEST_F(MenuStripTest, TheHoverEndsBelowTheTopBandEvenOverATitle)
{
    // The tall title reaches below the 22-pixel band: over its lower part
    // the title turns hot by the move, and the hover check ends it again.
    Move(QPoint(250, 40));
    EXPECT_TRUE(strip->IsHot());
    EXPECT_TRUE(awtest::PumpUntil([this] { return !strip->IsHot(); }, 5000));
    Move(QPoint(250, 10));
    EXPECT_TRUE(strip->IsHot());
    // The hover check, which ended the hover just above, runs many times
    // within this span.
    awtest::PumpForAbsenceCheck(20 * CMenuStrip::kHoverCheckMs);
    EXPECT_TRUE(strip->IsHot());
}

TEST_F(MenuStripTest, PressingSinksTheTitleAndReleasingElsewhereOpensNoMenu)
{
    const QRect file(0, 0, 100, 22);
    QSignalSpy commands(strip, &CMenuStrip::Command);
    int x = 40;
    for (const QPoint releaseAt : {QPoint(150, 10), QPoint(50, 120), QPoint(-30, 10)}) {
        // A move to where the cursor already is would send nothing.
        const QPoint pressAt(x += 10, 10);
        Move(pressAt);
        QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, pressAt);
        EXPECT_TRUE(strip->IsPressed());
        EXPECT_EQ(FrameSides(Grab(), file), std::make_pair(QColor(Qt::black), QColor(Qt::white)));
        QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, releaseAt);
        EXPECT_FALSE(strip->IsHot());
        EXPECT_FALSE(strip->IsPressed());
    }
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(commands.count(), 0);
    EXPECT_EQ(strip->LastMenu(), 0u);
}

TEST_F(MenuStripTest, ADismissedMenuSendsCommandZeroAndMarksItsTitle)
{
    const QRect edit(100, 0, 100, 22);
    // The triangle's middle: 4 left of the text's right edge + 2, a row
    // below the title's middle.
    const QPoint triangle(edit.x() + edit.width() - 5 - 4, edit.y() + edit.height() / 2);
    EXPECT_EQ(Grab().pixelColor(triangle), Face());

    QSignalSpy commands(strip, &CMenuStrip::Command);
    Click(QPoint(150, 10), [](QMenu *menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 0);
    EXPECT_EQ(asked, QList<uint>{kEditMenu});
    EXPECT_EQ(owners, QList<QWidget *>{strip});
    // The menu opened at the title's bottom-left corner.
    EXPECT_EQ(menuAt, strip->mapToGlobal(QPoint(edit.x(), edit.y() + edit.height())));
    EXPECT_EQ(strip->LastMenu(), kEditMenu);
    const QImage image = Grab();
    EXPECT_EQ(image.pixelColor(triangle), QColor(Qt::white));
    EXPECT_TRUE(image.save(QStringLiteral(AW_TEST_OUTPUT_DIR "/menu_strip_last_menu.png")));
    // The menu went with the tracking.
    EXPECT_TRUE(strip->findChildren<QMenu *>().isEmpty());
}

TEST_F(MenuStripTest, TheChosenCommandGoesOutAndATitleWithoutMenuSendsZero)
{
    QSignalSpy commands(strip, &CMenuStrip::Command);
    Click(QPoint(50, 10), [](QMenu *menu) {
        menu->setActiveAction(menu->actions().at(1));
        QTest::keyClick(menu, Qt::Key_Return);
    });
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), int(kFileMenu) * 10 + 1);
    EXPECT_EQ(strip->LastMenu(), kFileMenu);

    Click(QPoint(250, 10));
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands.at(1).at(0).toInt(), 0);
    EXPECT_EQ(strip->LastMenu(), kTallMenu);
}

TEST(MenuStripTitles, LongTitlesAreShortenedWithAnEllipsis)
{
    apptest::EnsureGuiApp();
    const QFontMetrics metrics(QApplication::font());
    struct Case
    {
        QString text;
        int width;
        QString expected;   // empty: shortened, see below
    };
    const int wide = metrics.horizontalAdvance(QStringLiteral("Templates"));
    const Case cases[] = {
        {QStringLiteral("Templates"), wide, QStringLiteral("Templates")},
        {QStringLiteral("Templates"), 1, QStringLiteral("...")},
        {QStringLiteral("Templates of the whole network"), wide, QString()},
        {QStringLiteral("C:\\configs\\site\\branch.cfg"), metrics.horizontalAdvance(QStringLiteral("C:\\c...\\branch.cfg")),
         QStringLiteral("C:\\c...\\branch.cfg")},
    };
    for (const Case &c : cases) {
        const QString shown = CMenuStrip::ShortenedTitle(c.text, metrics, c.width);
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(shown, c.expected) << c.text.toStdString();
            continue;
        }
        EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
        EXPECT_TRUE(c.text.startsWith(shown.chopped(3))) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width) << shown.toStdString();
        EXPECT_GT(shown.size(), 3) << shown.toStdString();
    }
}

} // namespace
