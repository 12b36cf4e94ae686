// The survey view offscreen over survey files written here in the scanner's
// layout.

#include "app/core/airwarden_doc.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/tests/app_test_support.h"
#include "app/core/frame_areas.h"
#include "app/reports/reports_area.h"
#include "app/reports/survey_view.h"
#include "app/widgets/graph_geometry.h"
#include "app/widgets/time_graph.h"
#include "app/widgets/tree_list_ctrl.h"
#include "platform/binary_archive.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The third address serves the sample whose series key Lobby() leaves out of the name list, so
// tests can tell what is listed from what is drawn.
const QString kAp1 = QStringLiteral("00:11:22:33:44:55");
const QString kAp2 = QStringLiteral("66:77:88:99:AA:BB");
const QString kUnnamed = QStringLiteral("CC:DD:EE:FF:00:11");

// A menu command to the survey view, as its frame sends one.
WindowMessage SurveyViewCommand(quintptr command)
{
    WindowMessage message;
    message.message = WM_COMMAND;
    message.wParam = command;
    return message;
}

// One sample of a survey. The BSSID and the suffix together make the series key, so one access
// point can stand in two series: kAp1 with " 11G" and kAp1 with " 11A".
struct ScanRow
{
    QString bssid;
    int band;
    int signal;
    int second;   // after the start
    // Starts with a blank, which belongs to the key and shows up again in the list's second
    // column.
    QString suffix;
};

// A survey file: head, the series names, then one sample per scan row.
struct SurveyFixture
{
    QString location = QStringLiteral("Lobby");
    QString description = QStringLiteral("Ground floor");
    qint32 interval = 6;
    QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0));
    // In seconds; 726 is 12 * 60 + 6, which the list shows as 00:12:06.
    qint32 length = 726;
    QStringList names;
    QList<ScanRow> rows;

    // The order of the writes is the file layout. Both counts are taken from the lists themselves,
    // so a test may change names and rows freely and still get a consistent file.
    QByteArray Bytes() const
    {
        QByteArray bytes;
        BinaryArchiveWriter w(&bytes);
        w.WriteString(location);
        w.WriteString(description);
        w.WriteInt(interval);
        w.WriteDate(OleDateTime::FromDateTime(start));
        w.WriteInt(length);
        // The sample count comes before the name count, although the samples follow the names.
        w.WriteInt(qint32(rows.size()));
        w.WriteInt(qint32(names.size()));
        for (const QString &name : names)
            w.WriteString(name);
        for (const ScanRow &row : rows) {
            // A sample belongs to a named series when this text equals one of the names, blank
            // included.
            w.WriteString(row.bssid + row.suffix);   // the series key
            w.WriteString(row.bssid);
            w.WriteString(QString());
            w.WriteInt(0);                    // channel
            // Band 0 gets privacy 1 and band 1 gets privacy 0, so a reader that mixed up the two
            // fields would come out with the wrong band.
            w.WriteInt(row.band == 0 ? 1 : 0);  // privacy, unlike the band code
            w.WriteInt(row.signal);
            // The sample time is absolute text, not an offset: second 6 after a start at 10:00:00
            // is written as "2026-03-02 10:00:06".
            w.WriteString(start.addSecs(row.second).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
            w.WriteInt(row.band);
        }
        return bytes;
    }
};

// AP1 on band 0 three times and on band 1 once, AP2 once, and a fourth
// access point whose key the name list lacks.
SurveyFixture Lobby()
{
    SurveyFixture f;
    f.names = {kAp1 + QStringLiteral(" 11G"), kAp1 + QStringLiteral(" 11A"), kAp2 + QStringLiteral(" 11G")};
    // The signals of the first series, 40, 60 and 55, make its average, minimum, maximum and last
    // value four different numbers, so a mix-up between them shows.
    f.rows = {{kAp1, 0, 40, 6, QStringLiteral(" 11G")},  {kAp1, 1, 70, 6, QStringLiteral(" 11A")},
              {kAp1, 0, 60, 12, QStringLiteral(" 11G")}, {kAp2, 0, 30, 12, QStringLiteral(" 11G")},
              {kAp1, 0, 55, 18, QStringLiteral(" 11G")}, {kUnnamed, 0, 20, 18, QStringLiteral(" 11G")}};
    return f;
}

// The first text and the sub-item texts in one list, so that an index into the result is the
// column number.
QStringList RowTexts(const CTreeListItem *item)
{
    return QStringList{item->Info().text} + item->Info().subItemTexts;
}

// Each series as "name:samples". The count tells a series that received its samples from one that
// is merely present.
QStringList SeriesNames(const CTimeGraph *graph)
{
    QStringList names;
    for (const auto &series : graph->State().series)
        names << QStringLiteral("%1:%2").arg(series->name).arg(series->Count());
    return names;
}

// Each test gets its own document, view and folder, since the framework builds a new fixture
// object for every test.
class SurveyViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs the application object before the first widget is made.
        apptest::EnsureGuiApp();
        view = std::make_unique<CToolFloorcastView>(&doc);
        view->resize(900, 600);
        view->show();
        // Lets the show and resize events run, so that the rows have their final places before a
        // test clicks or measures.
        QApplication::processEvents();
    }

    QString Write(const QString &name, const QByteArray &bytes) { return awtest::WriteFile(dir, name, bytes); }
    void ClickRow(const CTreeListItem *item)
    {
        // The click goes to the middle of the row's label as the list lays it out now. An access
        // point has a row only while its survey is expanded, so tests call Expand() first.
        CTreeListCtrl *tree = view->TreeList();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->PartsOfRow(item->Row()).label.center());
    }

    QTemporaryDir dir;
    // Declared before the view, which points to it, and therefore destroyed after it.
    CAirwardenDoc doc;
    std::unique_ptr<CToolFloorcastView> view;
};

TEST_F(SurveyViewTest, LoadListsTheSurveyItsAccessPointsAndDrawsTheNamedSeries)
{
    apptest::ModalRecorder modal;
    // Set beforehand, so that the cleared flag below is the work of the load and not the initial
    // state.
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(view->LoadFile(Write(QStringLiteral("lobby.stp"), Lobby().Bytes())));
    EXPECT_FALSE(doc.IsModified());
    CTreeListCtrl *tree = view->TreeList();
    ASSERT_EQ(tree->GetRootCount(), 1);
    CTreeListItem *survey = tree->GetRootItem(0);
    // Formatted with the same locale as the running test, so the expectation holds whatever the
    // machine's language is.
    const QString start = QLocale().toString(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)), QLocale::ShortFormat);
    EXPECT_EQ(RowTexts(survey), (QStringList{"Lobby", start, "6 seconds", "00:12:06(726 seconds)", "Ground floor"}));
    EXPECT_TRUE(survey->IsCollapsed());
    // A collapsed survey takes one row, although its four access points are already there as
    // children.
    EXPECT_EQ(tree->GetRowCount(), 1);
    ASSERT_EQ(survey->ChildCount(), 4);
    // Average, minimum and maximum follow the key's two parts. The average is (40 + 60 + 55) / 3 =
    // 155 / 3 in single precision, which prints as 51.666668; double precision would end in 7.
    EXPECT_EQ(RowTexts(survey->Child(0)), (QStringList{kAp1, " 11G", "51.666668", "40", "60"}));
    EXPECT_EQ(RowTexts(survey->Child(1)), (QStringList{kAp1, " 11A", "70.000000", "70", "70"}));
    EXPECT_EQ(RowTexts(survey->Child(2)), (QStringList{kAp2, " 11G", "30.000000", "30", "30"}));
    // An access point whose key has no name is still listed with its figures; it is missing from
    // the graph alone.
    EXPECT_EQ(RowTexts(survey->Child(3)), (QStringList{kUnnamed, " 11G", "20.000000", "20", "20"}));

    // The graph: ten intervals a division, the named series in the first
    // colours, the unnamed key's sample dropped.
    const TimeGraphState &graph = view->TimeGraph()->State();
    EXPECT_EQ(graph.title, QStringLiteral("Lobby"));
    EXPECT_EQ(graph.divisionSeconds, 60);
    EXPECT_EQ(graph.start, QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
    EXPECT_EQ(graph.yAxisTitle, QStringLiteral("RSSI"));
    EXPECT_EQ(graph.maximum, 100);
    EXPECT_EQ(graph.step, 20);
    // Five of the six samples are drawn, 3 + 1 + 1.
    EXPECT_EQ(SeriesNames(view->TimeGraph()), (QStringList{kAp1 + " 11G:3", kAp1 + " 11A:1", kAp2 + " 11G:1"}));
    ASSERT_EQ(graph.series.size(), 3u);
    EXPECT_EQ(graph.series[0]->colour, QColor(255, 0, 0));
    EXPECT_EQ(graph.series[1]->colour, QColor(0, 255, 0));
    EXPECT_EQ(graph.series[2]->colour, QColor(0, 0, 255));
    // The 3 is a time slot and not a position, as the series holds just three samples: the one at
    // second 18 with an interval of 6 seconds falls in slot 18 / 6 = 3.
    EXPECT_EQ(graph.series[0]->samples.at(3).value, 55u);
    EXPECT_TRUE(modal.Messages().isEmpty()) << modal.Messages().join('\n').toStdString();
}

// A click on a row decides what the graph draws: an access point's row leaves that one series, the
// survey's row brings back all the named ones.
TEST_F(SurveyViewTest, ClicksShowASurveyOrOneAccessPoint)
{
    ASSERT_TRUE(view->LoadFile(Write(QStringLiteral("lobby.stp"), Lobby().Bytes())));
    CTreeListCtrl *tree = view->TreeList();
    CTreeListItem *survey = tree->GetRootItem(0);
    tree->Expand(survey, 0);
    ClickRow(survey->Child(1));
    EXPECT_EQ(SeriesNames(view->TimeGraph()), (QStringList{kAp1 + " 11A:1"}));
    ClickRow(survey->Child(3));   // a key without a name: nothing drawn
    EXPECT_EQ(SeriesNames(view->TimeGraph()), QStringList());
    // With no series to draw, the graph still carries the survey's title.
    EXPECT_EQ(view->TimeGraph()->State().title, QStringLiteral("Lobby"));
    ClickRow(survey);
    EXPECT_EQ(SeriesNames(view->TimeGraph()), (QStringList{kAp1 + " 11G:3", kAp1 + " 11A:1", kAp2 + " 11G:1"}));
    // Clicking changes the drawing and leaves the check marks alone.
    for (int i = 0; i < survey->ChildCount(); ++i)
        EXPECT_TRUE(survey->Child(i)->Info().checked) << i;
}

TEST_F(SurveyViewTest, SameFileTwiceDamagedFileAndDelete)
{
    // The recorder keeps its messages for the whole test, so the counts below add up: one for the
    // repeated file, two after the damaged one, three after the delete with nothing chosen.
    apptest::ModalRecorder modal;
    const QString path = Write(QStringLiteral("lobby.stp"), Lobby().Bytes());
    ASSERT_TRUE(view->LoadFile(path));
    EXPECT_FALSE(view->LoadFile(path));
    EXPECT_EQ(modal.Messages(), QStringList{CToolFloorcastView::Text(CToolFloorcastView::kAlreadyListed)});
    EXPECT_EQ(view->TreeList()->GetRootCount(), 1);

    // A file cut short: the document says why, the list stays as it was.
    SurveyFixture other = Lobby();
    // A location that is not listed yet, so that the refusal comes from the missing bytes and not
    // from the check for a repeated survey.
    other.location = QStringLiteral("Attic");
    const QByteArray bytes = other.Bytes();
    // Five bytes fewer cut into the last sample. The head, the names and the earlier samples are
    // whole, so the failure comes late, when most of the survey has been read.
    EXPECT_FALSE(view->LoadFile(Write(QStringLiteral("attic.stp"), bytes.left(bytes.size() - 5))));
    EXPECT_EQ(modal.Messages().size(), 2);
    EXPECT_EQ(view->TreeList()->GetRootCount(), 1);
    // Nothing of the half-read survey may stay in the document either.
    EXPECT_EQ(doc.FindSurvey(QStringLiteral("Attic")), nullptr);

    // Delete: nothing chosen, then an access point, then the survey.
    CTreeListCtrl *tree = view->TreeList();
    // The first delete needs an empty selection, whatever the load left selected.
    tree->selectionModel()->clearSelection();
    view->OnViewMessage(SurveyViewCommand(CToolFloorcastView::kDelete));
    EXPECT_EQ(modal.Messages().last(), CToolFloorcastView::Text(CToolFloorcastView::kNothingSelected));
    CTreeListItem *survey = tree->GetRootItem(0);
    // The row number used next exists only once the survey is open.
    tree->Expand(survey, 0);
    tree->SelectRow(survey->Child(1)->Row());
    view->Delete();
    EXPECT_EQ(survey->ChildCount(), 3);
    // Deleting " 11A" takes its name from the document along with its single sample: three names
    // become two and six samples five. The unnamed key's sample is among the five that stay.
    EXPECT_EQ(doc.FindSurvey(QStringLiteral("Lobby"))->locations,
              (QStringList{kAp1 + " 11G", kAp2 + " 11G"}));
    EXPECT_EQ(doc.FindSurvey(QStringLiteral("Lobby"))->samples.size(), 5);
    // Row 0 is the survey itself, so this delete removes the whole tree entry and the document's
    // survey with it.
    tree->SelectRow(0);
    view->Delete();
    EXPECT_EQ(tree->GetRootCount(), 0);
    EXPECT_EQ(doc.FindSurvey(QStringLiteral("Lobby")), nullptr);
    // Gone from both, the file loads again.
    EXPECT_TRUE(view->LoadFile(path));
    // Still three: the reload raised no message, so the deleted survey no longer counts as listed.
    EXPECT_EQ(modal.Messages().size(), 3);
}

// There are 24 colours, used in turn by index: series 23 has the last one, series 24 starts again
// with the first, and series 29 gets the one at index 29 - 24 = 5.
TEST_F(SurveyViewTest, SeriesBeyondTheColoursStartAgain)
{
    SurveyFixture wide = Lobby();
    wide.names.clear();
    wide.rows.clear();
    for (int i = 0; i < 30; ++i) {
        // Padded to two digits, for example "02:00:00:00:00:07" for 7, so all thirty addresses
        // differ and have the usual length.
        const QString bssid = QStringLiteral("02:00:00:00:00:%1").arg(i, 2, 10, QLatin1Char('0'));
        wide.names << bssid + QStringLiteral(" 11G");
        wide.rows << ScanRow{bssid, 0, 10 + i, 6, QStringLiteral(" 11G")};
    }
    ASSERT_TRUE(view->LoadFile(Write(QStringLiteral("wide.stp"), wide.Bytes())));
    const auto &series = view->TimeGraph()->State().series;
    ASSERT_EQ(series.size(), 30u);
    EXPECT_EQ(series[23]->colour, QColor(225, 225, 225));
    EXPECT_EQ(series[24]->colour, QColor(255, 0, 0));
    EXPECT_EQ(series[29]->colour, QColor(255, 51, 153));
    EXPECT_EQ(view->TreeList()->GetRootItem(0)->ChildCount(), 30);
}

// "Load" asks for a file through the modal seam; Cancel loads nothing.
TEST_F(SurveyViewTest, LoadCommandAsksForAFile)
{
    const QString path = Write(QStringLiteral("lobby.stp"), Lobby().Bytes());
    // Copied out while the dialog is up, because the dialog may be gone when the command returns.
    QStringList filters;
    // The function answers in place of a user whenever a dialog comes up; its return value is the
    // dialog's result.
    apptest::ModalRecorder modal([&](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        filters = files->nameFilters();
        return int(QDialog::Rejected);
    });
    view->OnViewMessage(SurveyViewCommand(CToolFloorcastView::kLoad));
    // value(0) yields an empty text when the list is empty, so a command that opened no dialog
    // fails here without reading past the end.
    EXPECT_EQ(filters.value(0), QStringLiteral("Floorcast Files (*.stp)"));
    EXPECT_EQ(view->TreeList()->GetRootCount(), 0);
    // The same command with another answer: the file is picked in the dialog and accepted, which
    // must lead to the same load as a direct call.
    modal.SetDialogAnswer([&](QDialog *dialog) {
        qobject_cast<QFileDialog *>(dialog)->selectFile(path);
        return int(QDialog::Accepted);
    });
    view->OnViewMessage(SurveyViewCommand(CToolFloorcastView::kLoad));
    EXPECT_EQ(view->TreeList()->GetRootCount(), 1);
}

// While the list has room its columns show every text whole (the BSSIDs
// below their survey's row among them), and under the list no legend name
// runs into its swatch nor time label into the next, in the fonts drawn.
TEST_F(SurveyViewTest, TextsShowWholeInTheListAndTheGraph)
{
    ASSERT_TRUE(view->LoadFile(Write(QStringLiteral("lobby.stp"), Lobby().Bytes())));
    CTreeListCtrl *tree = view->TreeList();
    tree->Expand(tree->GetRootItem(0), 0);
    // The survey's row and its four access points, which are visible only after the expansion.
    ASSERT_EQ(tree->GetRowCount(), 5);
    // The list cuts a text that leaves less than its margin (4 pixels in
    // column 0, 12 in the others) free in its cell.
    const QFontMetrics font(tree->font());
    QApplication::processEvents();   // the columns fit once the rows are in
    for (int row = 0; row < tree->GetRowCount(); ++row) {
        const QStringList texts = RowTexts(tree->GetRowItem(row));
        // ShortenText() gives a fitting text back unchanged, so equality means that nothing was
        // cut. Column 0 is measured by the row's label and not by the column, because the indent
        // of a child row takes part of the column's width.
        EXPECT_EQ(CTreeListCtrl::ShortenText(texts[0], tree->PartsOfRow(row).label.width(), 4, font), texts[0]);
        for (int column = 1; column <= 4; ++column) {
            EXPECT_EQ(CTreeListCtrl::ShortenText(texts[column], tree->columnWidth(column), 12, font), texts[column])
                << row << ", " << column;
        }
    }

    const CTimeGraph *graph = view->TimeGraph();
    // Builds the shapes from the widget's own state and size, so that overlaps can be checked as
    // coordinates instead of pixels.
    const GraphScene scene = BuildTimeGraphScene(graph->State(), graph->size(), ScreenMetrics());
    const QList<GraphShape> names = scene.Find(ShapeRole::LegendText);
    const QList<GraphShape> swatches = scene.Find(ShapeRole::LegendSwatch);
    ASSERT_EQ(names.size(), 3);
    ASSERT_EQ(swatches.size(), 3);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QFontMetrics nameFont(ChartFont(names[i].fontHeight, names[i].fontWeight));
        // Name and swatch are paired by their order in the scene. The name stands to the left, so
        // its start plus its width must end before the swatch begins.
        EXPECT_LT(names[i].p(0).x() + nameFont.horizontalAdvance(names[i].text), swatches[i].p(0).x())
            << names[i].text.toStdString();
    }
    const QList<GraphShape> labels = scene.Find(ShapeRole::CategoryLabel);
    // With fewer than two labels the loop below would compare nothing and still pass.
    ASSERT_GE(labels.size(), 2);
    for (qsizetype i = 1; i < labels.size(); ++i) {
        // Measured in the font of the label on the left, whose width decides whether it reaches
        // the next one.
        const QFontMetrics labelFont(ChartFont(labels[i - 1].fontHeight, labels[i - 1].fontWeight));
        EXPECT_LT(labels[i - 1].p(0).x() + labelFont.horizontalAdvance(labels[i - 1].text), labels[i].p(0).x())
            << labels[i].text.toStdString();
    }
}

TEST_F(SurveyViewTest, Picture)
{
    ASSERT_TRUE(view->LoadFile(Write(QStringLiteral("lobby.stp"), Lobby().Bytes())));
    CTreeListCtrl *tree = view->TreeList();
    tree->Expand(tree->GetRootItem(0), 0);
    tree->SelectRow(1);
    QApplication::processEvents();
    const QImage image = view->grab().toImage();
    // The list fills the upper half, the graph the lower.
    EXPECT_EQ(tree->geometry(), QRect(0, 0, 900, 300));
    // Counts pixels in the pure colour of the first series. Blended pixels at the edge of a line
    // do not match, so the test asks for more than 20 and not for an exact number.
    int red = 0;
    // Starts 30 pixels below the lower edge of the list, which ends at 300, so nothing in the list
    // can add to the count.
    for (int y = 330; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(255, 0, 0);
    }
    EXPECT_GT(red, 20);
    const QString folder = QStringLiteral(AW_TEST_OUTPUT_DIR "/reports");
    // Saving an image does not create missing folders.
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/survey_view.png")));
}

// The reports area puts the survey view in the core's placeholder's stead.
TEST(SurveyViewAreaTest, TheReportsAreaRegistersTheSurveyView)
{
    apptest::EnsureGuiApp();
    // The registry is one object for the whole process. It is emptied before and after, so that
    // this test neither sees nor leaves registrations of others.
    CFrameAreas::Instance().Clear();
    RegisterReportsArea();
    const FrameArea *reports = nullptr;
    for (const FrameArea &area : CFrameAreas::Instance().Areas()) {
        if (area.name == QStringLiteral("reports"))
            reports = &area;
    }
    ASSERT_NE(reports, nullptr);
    std::unique_ptr<CViewBase> view;
    for (const auto &[name, factory] : reports->views) {
        if (name == QStringLiteral("CToolFloorcastView"))
            view.reset(factory(nullptr));
    }
    // The name alone would also fit a placeholder registered under it; the type of the made object
    // shows which view it is.
    EXPECT_NE(dynamic_cast<CToolFloorcastView *>(view.get()), nullptr);
    CFrameAreas::Instance().Clear();
}

} // namespace
