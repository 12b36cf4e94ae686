#include "app/core/tests/app_test_support.h"
#include "app/topology/draw_shapes.h"
#include "app/topology/mapwright_view.h"
#include "app/topology/shape_tools.h"
#include "app/topology/topology_dialogs.h"
#include "app/topology/topology_file.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A canvas of 700 x 500 with rulers and two lines: A from (100, 100) to
// (300, 100) and B from (100, 300) to (300, 400). Points in the tests are
// canvas pixels; the helpers send them to the viewport where they are seen.
class ShapeToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        apptest::EnsureGuiApp();
        g_nShapeTool = kToolSelect;
        m_topology.m_canvas = CTopCanvas{500, 700};
        m_topology.m_image.m_strPath.clear();
        AddLine({100, 100, 300, 100});
        AddLine({100, 300, 300, 400});
    }
    void TearDown() override { g_nShapeTool = kToolSelect; }

    void AddLine(ShapeBounds bounds)
    {
        auto line = std::make_unique<CDrawRect>(bounds);
        line->m_nShapeKind = kShapeLine;
        m_topology.m_shapes.push_back(std::move(line));
    }
    CDrawRect *Line(size_t i) const { return m_topology.m_shapes[i].get(); }

    std::unique_ptr<CMapwrightView> MakeCanvas(bool editable)
    {
        auto canvas = std::make_unique<CMapwrightView>(&m_topology, editable, std::function<bool()>());
        canvas->resize(800, 600);
        canvas->show();
        return canvas;
    }

    static void Send(CMapwrightView *canvas, QEvent::Type type, QPoint logical, Qt::MouseButton button,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *w = canvas->viewport();
        const QPointF at(canvas->LogicalToClient(logical));
        QMouseEvent event(type, at, w->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(w, &event);
    }
    // Press at `from`, move through the middle to `to`, release there.
    static void Drag(CMapwrightView *canvas, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Send(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        for (const QPoint &at : {from + (to - from) / 2, to})
            Send(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, modifiers);
        Send(canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    static void Click(CMapwrightView *canvas, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Send(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        Send(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }

    CTopView m_topology;
};

TEST_F(ShapeToolsTest, LineToolDrawsALineFromThePointerToThePress)
{
    auto canvas = MakeCanvas(true);
    canvas->SetLineColor(0x000000FF);
    g_nShapeTool = kToolLine;
    Drag(canvas.get(), {200, 200}, {420, 260});
    ASSERT_EQ(m_topology.m_shapes.size(), 3u);
    const CDrawRect *line = Line(2);
    EXPECT_EQ(line->m_nShapeKind, kShapeLine);
    // The first end follows the pointer, the other stays at the press.
    EXPECT_EQ(line->m_rcBounds, (ShapeBounds{420, 260, 200, 200}));
    EXPECT_EQ(line->m_penInfo.color, 0x000000FFu);
    EXPECT_EQ(canvas->ShapeSelection(), (QList<CDrawRect *>{Line(2)}));
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(g_nShapeTool, kToolSelect);
    // What is drawn is what the file keeps.
    TopologyList list;
    list.push_back(std::make_unique<CTopView>());
    list[0]->m_shapes.push_back(std::make_unique<CDrawRect>(*line));
    TopologyReadResult back = ReadTopologies(TopologyBytes(list));
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.topologies[0]->m_shapes[0]->m_rcBounds, line->m_rcBounds);
    EXPECT_EQ(back.topologies[0]->m_shapes[0]->m_penInfo.color, 0x000000FFu);
}

// A click without movement while the line tool is current leaves no shape
// and selects at that point as the selection tool would.
TEST_F(ShapeToolsTest, LineToolClickMakesNothingAndSelects)
{
    struct Case { QPoint at; int selected; };
    const Case cases[] = {{{500, 450}, -1}, {{200, 100}, 0}, {{200, 350}, 1}};
    for (const Case &c : cases) {
        auto canvas = MakeCanvas(true);
        canvas->SelectShape(Line(0), false);
        g_nShapeTool = kToolLine;
        Click(canvas.get(), c.at);
        EXPECT_EQ(m_topology.m_shapes.size(), 2u) << c.at.x();
        const QList<CDrawRect *> expected = c.selected < 0 ? QList<CDrawRect *>() : QList<CDrawRect *>{Line(c.selected)};
        EXPECT_EQ(canvas->ShapeSelection(), expected) << c.at.x();
        EXPECT_FALSE(canvas->IsModified());
        EXPECT_EQ(g_nShapeTool, kToolSelect);
    }
}

// A net dragged over empty canvas selects what it touches when the button
// comes up (Shift adds to the selection).
TEST_F(ShapeToolsTest, NetSelectsTheShapesItTouches)
{
    struct Case { QPoint from; QPoint to; bool shift; QList<int> selected; };
    const Case cases[] = {
        {{50, 50}, {150, 150}, false, {0}},
        {{350, 450}, {250, 50}, false, {0, 1}},   // dragged up and left
        {{400, 50}, {600, 450}, false, {}},
        {{150, 200}, {250, 380}, false, {1}},     // across B's middle only
        {{150, 200}, {250, 380}, true, {0, 1}},   // A stays selected
    };
    for (const Case &c : cases) {
        auto canvas = MakeCanvas(true);
        canvas->SelectShape(Line(0), false);
        Drag(canvas.get(), c.from, c.to, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        QList<CDrawRect *> expected;
        for (int i : c.selected)
            expected << Line(i);
        EXPECT_EQ(canvas->ShapeSelection(), expected) << c.from.x() << "," << c.from.y() << " shift " << c.shift;
        EXPECT_TRUE(canvas->NetRect().isEmpty());
        EXPECT_FALSE(canvas->IsModified());
    }
}

// A press on a shape selects it and a drag moves it, only off the first
// topology; Control leaves a copy behind, again only off the first.
TEST_F(ShapeToolsTest, MoveAndControlDuplicateOnlyOffTheFirstTopology)
{
    struct Case { bool editable; bool control; size_t shapes; ShapeBounds a; };
    const Case cases[] = {
        {true, false, 2, {140, 130, 340, 130}},
        {true, true, 3, {140, 130, 340, 130}},
        {false, false, 2, {100, 100, 300, 100}},
        {false, true, 2, {100, 100, 300, 100}},
    };
    for (const Case &c : cases) {
        m_topology.m_shapes.clear();
        AddLine({100, 100, 300, 100});
        AddLine({100, 300, 300, 400});
        auto canvas = MakeCanvas(c.editable);
        Drag(canvas.get(), {200, 100}, {240, 130}, c.control ? Qt::ControlModifier : Qt::NoModifier);
        ASSERT_EQ(m_topology.m_shapes.size(), c.shapes) << c.editable << c.control;
        EXPECT_EQ(Line(0)->m_rcBounds, c.a) << c.editable << c.control;
        EXPECT_EQ(Line(1)->m_rcBounds, (ShapeBounds{100, 300, 300, 400}));
        if (c.shapes == 3) {
            EXPECT_EQ(Line(2)->m_rcBounds, (ShapeBounds{100, 100, 300, 100}));
        }
        EXPECT_EQ(canvas->ShapeSelection(), QList<CDrawRect *>{Line(0)});
        EXPECT_EQ(canvas->IsModified(), c.editable);
    }
}

// With one shape selected, a press on a grip drags that grip: a line's
// second grip is its end.
TEST_F(ShapeToolsTest, GripDragResizesTheSelectedLine)
{
    struct Case { QPoint grip; QPoint to; ShapeBounds expected; };
    const Case cases[] = {
        {{300, 100}, {350, 180}, {100, 100, 350, 180}},
        {{102, 98}, {150, 180}, {150, 180, 300, 100}},    // within the first grip's square
        {{200, 100}, {250, 180}, {150, 180, 350, 180}},   // off the grips: a move
    };
    for (const Case &c : cases) {
        m_topology.m_shapes[0]->m_rcBounds = ShapeBounds{100, 100, 300, 100};
        auto canvas = MakeCanvas(true);
        Click(canvas.get(), {200, 100});
        ASSERT_EQ(canvas->ShapeSelection(), QList<CDrawRect *>{Line(0)});
        Drag(canvas.get(), c.grip, c.to);
        EXPECT_EQ(Line(0)->m_rcBounds, c.expected) << c.grip.x() << "," << c.grip.y();
        EXPECT_TRUE(canvas->IsModified());
    }
}

TEST_F(ShapeToolsTest, HoverOverAGripShowsItsCursor)
{
    auto canvas = MakeCanvas(true);
    Click(canvas.get(), {200, 100});
    struct Case { QPoint at; Qt::CursorShape cursor; };
    const Case cases[] = {{{300, 100}, Qt::SizeFDiagCursor}, {{100, 100}, Qt::SizeFDiagCursor},
                          {{200, 100}, Qt::ArrowCursor}, {{500, 400}, Qt::ArrowCursor}};
    for (const Case &c : cases) {
        Send(canvas.get(), QEvent::MouseMove, c.at, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(canvas->viewport()->cursor().shape(), c.cursor) << c.at.x();
    }
    g_nShapeTool = kToolLine;
    Send(canvas.get(), QEvent::MouseMove, {500, 400}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::CrossCursor);
}

// A double-click on the one selected shape opens "Shape Properties" at its
// weight; OK applies the weight chosen, 0 switching the outline off.
TEST_F(ShapeToolsTest, DoubleClickOpensTheWeightPage)
{
    struct Case { int outline; int width; int opens; int answer; bool ok; int outlineAfter; int widthAfter; };
    const Case cases[] = {
        {1, 3, 3, 7, true, 1, 7},
        {1, 3, 3, 0, true, 0, 3},
        {0, 5, 0, 2, true, 1, 2},
        {1, 3, 3, 9, false, 1, 3},
    };
    for (const Case &c : cases) {
        CDrawRect *line = Line(0);
        line->m_bOutline = c.outline;
        line->m_penInfo.widthX = line->m_penInfo.widthY = c.width;
        auto canvas = MakeCanvas(true);
        // The line is selected by a click first; it is hit though drawn
        // without an outline.
        Click(canvas.get(), {200, 100});
        QStringList titles;
        int opened = -1;
        apptest::ModalAnswers answers([&](QDialog *dialog) {
            titles << dialog->windowTitle();
            auto *sheet = qobject_cast<CShapePropertiesDlg *>(dialog);
            if (!sheet)
                return int(QDialog::Rejected);
            opened = sheet->Weight();
            sheet->Page()->SetWeight(c.answer);
            return int(c.ok ? QDialog::Accepted : QDialog::Rejected);
        });
        Send(canvas.get(), QEvent::MouseButtonDblClick, {200, 100}, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(titles, QStringList{QStringLiteral("Shape Properties")});
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(line->m_bOutline, c.outlineAfter);
        EXPECT_EQ(line->m_penInfo.widthX, c.widthAfter);
        EXPECT_EQ(line->m_penInfo.widthY, c.widthAfter);
        EXPECT_EQ(canvas->IsModified(), c.ok);
    }
    // Shift with a double-click takes the shape under the pointer out.
    auto canvas = MakeCanvas(true);
    Click(canvas.get(), {200, 100});
    apptest::ModalAnswers none;
    Send(canvas.get(), QEvent::MouseButtonDblClick, {200, 100}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(canvas->ShapeSelection().isEmpty());
}

// Pictures to look at: a net being dragged, a drawn line with its grips,
// and the lines after a move and a resize; checked at a few pixels.
TEST_F(ShapeToolsTest, Screenshots)
{
    m_topology.m_shapes[0]->m_penInfo.widthX = m_topology.m_shapes[0]->m_penInfo.widthY = 3;
    auto canvas = MakeCanvas(true);
    const QString folder = apptest::OutputFolder() + QStringLiteral("/topology");
    QDir().mkpath(folder);
    const auto pixel = [&](const QImage &shot, QPoint logical) {
        return shot.pixelColor(canvas->viewport()->mapTo(canvas.get(), canvas->LogicalToClient(logical)));
    };
    const auto dark = [](const QColor &c) { return c.lightness() < 100; };
    // Whether a pixel within one of the point passes (aliased lines may fall
    // on either side).
    const auto near = [&](const QImage &shot, QPoint logical, const std::function<bool(const QColor &)> &test) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (test(pixel(shot, logical + QPoint(dx, dy))))
                    return true;
        return false;
    };

    // The net, mid-drag: its dotted edge shows.
    Send(canvas.get(), QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton, Qt::LeftButton);
    Send(canvas.get(), QEvent::MouseMove, {340, 250}, Qt::NoButton, Qt::LeftButton);
    QImage shot = canvas->grab().toImage();
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/shape_net.png")));
    EXPECT_TRUE(dark(pixel(shot, {60, 150})) || dark(pixel(shot, {60, 151})));
    EXPECT_FALSE(dark(pixel(shot, {200, 200})));
    Send(canvas.get(), QEvent::MouseButtonRelease, {340, 250}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(canvas->ShapeSelection(), QList<CDrawRect *>{Line(0)});

    // A red line drawn with the line tool, selected: its ends carry grips.
    canvas->SetLineColor(0x000000FF);
    g_nShapeTool = kToolLine;
    Drag(canvas.get(), {450, 120}, {600, 380});
    shot = canvas->grab().toImage();
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/shape_line_drawn.png")));
    EXPECT_TRUE(near(shot, {525, 250}, [](const QColor &c) { return c.red() > 150 && c.green() < 100; }));
    // Grip squares are inverted: white canvas turns black there.
    EXPECT_TRUE(dark(pixel(shot, {602, 378})));
    EXPECT_FALSE(dark(pixel(shot, {610, 390})));

    // A moves down and right; B's end is dragged up.
    Drag(canvas.get(), {200, 100}, {240, 160});
    Click(canvas.get(), {200, 350});
    Drag(canvas.get(), {300, 400}, {380, 300});
    shot = canvas->grab().toImage();
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/shape_moved_sized.png")));
    EXPECT_EQ(Line(0)->m_rcBounds, (ShapeBounds{140, 160, 340, 160}));
    EXPECT_EQ(Line(1)->m_rcBounds, (ShapeBounds{100, 300, 380, 300}));
    EXPECT_TRUE(dark(pixel(shot, {240, 160})));
    EXPECT_FALSE(near(shot, {240, 100}, dark));
    EXPECT_TRUE(near(shot, {240, 300}, dark));
}

TEST(ShapePropertiesSheet, WeightPageRange)
{
    apptest::EnsureGuiApp();
    struct Case { int minimum; int set; int expected; };
    const Case cases[] = {{0, 0, 0}, {0, 10, 10}, {0, 11, 10}, {1, 0, 1}, {1, -3, 1}};
    for (const Case &c : cases) {
        CShapePropertiesDlg sheet(5, c.minimum);
        EXPECT_EQ(sheet.Weight(), 5);
        sheet.Page()->WeightBox()->setValue(c.set);
        EXPECT_EQ(sheet.Weight(), c.expected) << c.minimum << " " << c.set;
    }
}

} // namespace
