// Probewave offscreen over recorded scans: whole runs, the survey file they
// save, and the main program's survey view reading it back.

#include "app/core/airwarden_doc.h"
#include "app/reports/survey_view.h"
#include "app/widgets/time_graph.h"
#include "app/widgets/tree_list_ctrl.h"
#include "common/controls/modal_seam.h"
#include "tests/support/test_support.h"
#include "tests/support/wheel_turn.h"
#include "tools/probewave/chart_page.h"
#include "tools/probewave/engine/replay_source.h"
#include "tools/probewave/probewave_frame.h"
#include "tools/probewave/probewave_doc.h"
#include "tools/probewave/select_ap_dlg.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QSpinBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 60000;   // an upper bound for events, never a pace

void EnsureProbewaveGui()
{
    static int argc = 1;
    static char name[] = "probewave_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

QJsonObject Ap(int n, const QString &ssid, int mbm)
{
    return {{"bssid", QStringLiteral("00:11:22:33:44:%1").arg(n, 2, 10, QLatin1Char('0'))},
            {"ssid", ssid},
            {"mbm", mbm},
            {"cap", n == 2 ? 0x11 : 0x01},
            {"rates", QJsonArray{0x82, 0x84, 0x8b, 0x96, 0x24}}};
}

QString Key(int n)
{
    return QStringLiteral("00:11:22:33:44:%1 11G").arg(n, 2, 10, QLatin1Char('0'));
}

// Answers the program's questions: the AP dialog (rows by SSID, after its
// scan), the file dialogs (a path, or cancel) and the message boxes (the
// next queued answer, else OK), recording each message.
class ProbewaveResponder
{
public:
    ProbewaveResponder()
    {
        m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &r) { return Answer(r); });
    }
    ~ProbewaveResponder() { ModalSeam::SetResponder(m_previous); }

    QStringList pick;          // SSIDs to select in the AP dialog
    QStringList listed;        // the SSIDs the AP dialog showed last
    QString filePath;          // empty: cancel file dialogs
    QList<int> answers;        // message-box answers, in order
    QStringList messages;
    int fileDialogs = 0;

private:
    int Answer(const ModalSeam::Request &r)
    {
        if (auto *select = qobject_cast<CSelectApDlg *>(r.dialog)) {
            EXPECT_TRUE(awtest::PumpUntil([&] { return select->List()->topLevelItemCount() > 0; }, kWaitMs));
            listed.clear();
            for (int i = 0; i < select->List()->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = select->List()->topLevelItem(i);
                listed << row->text(CSelectApDlg::kSsid);
                row->setSelected(pick.contains(row->text(CSelectApDlg::kSsid)));
            }
            select->Select();
            return select->result();
        }
        if (auto *files = qobject_cast<QFileDialog *>(r.dialog)) {
            ++fileDialogs;
            if (filePath.isEmpty())
                return QDialog::Rejected;
            files->selectFile(filePath);
            return QDialog::Accepted;
        }
        if (r.dialog)
            return QDialog::Rejected;
        messages << r.text;
        return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
    }

    ModalSeam::Responder m_previous;
};

class ProbewaveWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureProbewaveGui();
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
        QCoreApplication::setApplicationName(QStringLiteral("Probewave"));
        // Scan 1: A, B, C and a hidden network; scan 2: A only; scan 3: A, B.
        const QJsonArray scans{QJsonArray{Ap(1, "alpha", -4000), Ap(2, "beta", -6000), Ap(3, "gamma", -7000),
                                          Ap(4, "", -5000)},
                               QJsonArray{Ap(1, "alpha", -4500)},
                               QJsonArray{Ap(1, "alpha", -5000), Ap(2, "beta", -6500)}};
        capture = dir.filePath(QStringLiteral("run.pcap"));
        ScanFrom(capture, scans);
    }

    // The window over the scans `scans` (written to the capture `path` with
    // the Python writer), in place of the one before.
    void ScanFrom(const QString &path, const QJsonArray &scans)
    {
        frame.reset();
        QProcess writer;
        writer.start(QStringLiteral("python3"),
                     {awtest::SourcePath(QStringLiteral("tools/probewave/tests/make_capture.py")), path});
        ASSERT_TRUE(writer.waitForStarted());
        writer.write(QJsonDocument(QJsonObject{{"scans", scans}}).toJson());
        writer.closeWriteChannel();
        ASSERT_TRUE(writer.waitForFinished(kWaitMs));
        ASSERT_EQ(writer.exitCode(), 0);
        QList<BssList> read;
        QStringList notes;
        QString problem;
        ASSERT_TRUE(ReplayFile::Read(path, &read, &problem, &notes)) << problem.toStdString();
        source = std::make_unique<CReplaySource>(path, read, notes);
        frame = std::make_unique<CProbewaveFrame>(&document, source.get());
        frame->View()->SetTickMilliseconds(1);
        frame->show();
    }

    void TearDown() override
    {
        document.SetModifiedFlag(false);
        frame.reset();
    }

    CProbewaveView *View() const { return frame->View(); }

    // Runs until `scans` scans are in, then stops from within the last.
    void RunScans(int scans)
    {
        int done = 0;
        const QMetaObject::Connection c = QObject::connect(View(), &CProbewaveView::ScanDone, [&] {
            if (++done == scans)
                View()->Stop();
        });
        View()->Start();
        EXPECT_TRUE(awtest::PumpUntil([&] { return !View()->IsRunning(); }, kWaitMs));
        QObject::disconnect(c);
        EXPECT_EQ(done, scans);
    }

    static QStringList Column(QTreeWidget *list, int column)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }

    static QStringList SampleCounts(const CTimeGraph *graph)
    {
        QStringList counts;
        for (const auto &series : graph->State().series)
            counts << QStringLiteral("%1:%2").arg(series->name).arg(series->Count());
        return counts;
    }

    QTemporaryDir dir;
    QString capture;
    std::unique_ptr<CReplaySource> source;
    CProbewaveDoc document;
    std::unique_ptr<CProbewaveFrame> frame;
};

// Three scans over two selected access points (the selection dialog took
// the capture's first scan, so the run hears A; A, B; A, B): rows, records
// and chart samples follow what each scan heard.
TEST_F(ProbewaveWindowTest, AManualRunListsRecordsAndChartsEachSighting)
{
    ProbewaveResponder answer;
    answer.pick = QStringList{"alpha", "beta"};
    EXPECT_FALSE(frame->SaveAsAction()->isEnabled());
    RunScans(3);

    EXPECT_EQ(Column(View()->List(), CProbewaveView::kSsid), (QStringList{"alpha", "alpha", "beta", "alpha", "beta"}));
    EXPECT_EQ(Column(View()->List(), CProbewaveView::kRssi), (QStringList{"100", "90", "60", "100", "70"}));
    EXPECT_EQ(Column(View()->List(), CProbewaveView::kAuthentication), (QStringList{"No", "No", "Yes", "No", "Yes"}));
    EXPECT_EQ(Column(View()->List(), CProbewaveView::kChannel), QStringList(5, QStringLiteral("6")));

    const SurveyContents &run = document.Contents();
    EXPECT_EQ(run.keys, (QStringList{Key(1), Key(2)}));
    ASSERT_EQ(run.records.size(), 5);
    EXPECT_EQ(run.records[4], (SurveyRecord{Key(2), QStringLiteral("00:11:22:33:44:02"), QStringLiteral("beta"), 6, 1,
                                            70, run.records[4].timeText, 0}));
    EXPECT_EQ(run.records[3].timeText, run.records[4].timeText);   // one scan, one time
    EXPECT_TRUE(SurveyFile::ParseTime(run.records[4].timeText).isValid());
    EXPECT_EQ(run.head.location, QStringLiteral("LocationA"));
    EXPECT_EQ(run.head.interval, 6);
    EXPECT_GE(run.head.length, 0);
    EXPECT_TRUE(document.IsModified());

    CChartPage *charts = View()->Charts();
    EXPECT_EQ(SampleCounts(charts->Chart(0)), (QStringList{Key(1) + ":3", Key(2) + ":2"}));
    EXPECT_EQ(SampleCounts(charts->Chart(1)), QStringList{Key(1) + ":3"});
    EXPECT_EQ(SampleCounts(charts->Chart(2)), QStringList{Key(2) + ":2"});
    EXPECT_EQ(charts->Chart(0)->State().divisionSeconds, 60);
    EXPECT_FALSE(charts->Chart(0)->State().legend);
    EXPECT_EQ(charts->ScrollSize().height(), 2 * 220 + 226);
    EXPECT_TRUE(frame->SaveAsAction()->isEnabled());
    EXPECT_TRUE(View()->StartButton()->isEnabled());
    EXPECT_FALSE(View()->StopButton()->isEnabled());
    EXPECT_EQ(frame->StatusPane(0)->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(answer.messages.isEmpty()) << answer.messages.join('\n').toStdString();
}

// Left alone, a run makes 121 scans and ends at the next tick with its
// message and the full length.
TEST_F(ProbewaveWindowTest, ARunEndsByItselfAfter121Scans)
{
    ProbewaveResponder answer;
    answer.pick = QStringList{"alpha"};
    QSignalSpy scans(View(), &CProbewaveView::ScanDone);
    View()->IntervalBox()->setValue(10);
    EXPECT_EQ(View()->TotalTimeEdit()->text(), QStringLiteral("1200"));
    View()->Start();
    ASSERT_TRUE(awtest::PumpUntil([&] { return !View()->IsRunning(); }, kWaitMs));
    EXPECT_EQ(answer.messages, QStringList{"Scan is now complete!"});
    EXPECT_EQ(document.Contents().head.length, 1200);
    EXPECT_EQ(document.Contents().head.interval, 10);
    // Every scan heard alpha; a tick that found a scan in flight made none.
    EXPECT_LE(scans.size(), 121);
    EXPECT_GT(scans.size(), 0);
    EXPECT_EQ(document.Contents().records.size(), scans.size());
    EXPECT_EQ(View()->List()->topLevelItemCount(), scans.size());
    // One access point: the Total chart only.
    EXPECT_FALSE(View()->Charts()->Chart(1)->isVisibleTo(View()->Charts()));
    EXPECT_EQ(View()->Charts()->ScrollSize().height(), 446);
    EXPECT_EQ(View()->Charts()->Chart(0)->State().divisionSeconds, 100);
}

// The AP dialog takes at most eight rows and at least one.
TEST_F(ProbewaveWindowTest, TheSelectionDialogTakesOneToEightAccessPoints)
{
    QStringList selection;
    ProbewaveResponder answer;
    CSelectApDlg dialog(source.get(), QStringLiteral("replay"), &selection);
    ASSERT_TRUE(awtest::PumpUntil([&] { return dialog.List()->topLevelItemCount() > 0; }, kWaitMs));
    // The hidden network is not offered.
    EXPECT_EQ(Column(dialog.List(), CSelectApDlg::kSsid), (QStringList{"alpha", "beta", "gamma"}));
    EXPECT_EQ(Column(dialog.List(), CSelectApDlg::kBand), QStringList(3, QStringLiteral(" 11G")));
    dialog.Select();
    EXPECT_EQ(answer.messages, QStringList{"Please select AP!"});
    dialog.List()->selectAll();
    dialog.Select();
    EXPECT_EQ(selection, (QStringList{Key(1), Key(2), Key(3)}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Nine access points heard: nine rows are too many, eight are taken.
    BssList nine;
    for (int i = 1; i <= 9; ++i) {
        BssEntry e;
        e.bssid = {0, 0x11, 0x22, 0x33, 0x44, quint8(i)};
        e.ssid = QByteArray("ap") + QByteArray::number(i);
        e.dsConfig = 2437000;
        e.rates[0] = 0x24;
        nine << e;
    }
    CReplaySource crowd(QStringLiteral("crowd.pcap"), {nine});
    QStringList chosen;
    CSelectApDlg many(&crowd, QStringLiteral("replay"), &chosen);
    ASSERT_TRUE(awtest::PumpUntil([&] { return many.List()->topLevelItemCount() == 9; }, kWaitMs));
    many.List()->selectAll();
    many.Select();
    EXPECT_EQ(answer.messages.last(), QStringLiteral("Only select 8 APs, please remove some item"));
    EXPECT_TRUE(chosen.isEmpty());
    many.List()->topLevelItem(8)->setSelected(false);
    many.Select();
    EXPECT_EQ(chosen.size(), 8);
    EXPECT_EQ(chosen.first(), Key(1));
}

// Save As asks for a file and writes it; the main program's survey view
// reads it back with its access points and samples; Ctrl+S writes the same
// file again; the file is remembered.
TEST_F(ProbewaveWindowTest, TheSavedRunReadsBackInTheSurveyView)
{
    ProbewaveResponder answer;
    answer.pick = QStringList{"alpha", "beta"};
    RunScans(3);
    const QString path = dir.filePath(QStringLiteral("lobby.stp"));
    answer.filePath = path;
    frame->SaveAsAction()->trigger();
    EXPECT_EQ(answer.fileDialogs, 1);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(frame->RecentFiles(), QStringList{path});
    SurveyContents saved;
    QString problem;
    ASSERT_TRUE(SurveyFile::Load(path, false, &saved, &problem)) << problem.toStdString();
    EXPECT_EQ(saved.records, document.Contents().records);
    EXPECT_EQ(saved.keys, document.Contents().keys);

    // Ctrl+S writes the document's file, also when nothing changed.
    QFile::remove(path);
    EXPECT_TRUE(View()->Save());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(answer.fileDialogs, 1);

    CAirwardenDoc mainDocument;
    CToolFloorcastView surveyView(&mainDocument);
    surveyView.resize(900, 600);
    ASSERT_TRUE(surveyView.LoadFile(path));
    CTreeListCtrl *tree = surveyView.TreeList();
    ASSERT_EQ(tree->GetRootCount(), 1);
    CTreeListItem *survey = tree->GetRootItem(0);
    EXPECT_EQ(survey->Info().text, QStringLiteral("LocationA"));
    QStringList bssids;
    for (int i = 0; i < survey->ChildCount(); ++i)
        bssids << survey->Child(i)->Info().text;
    EXPECT_TRUE(bssids.contains(QStringLiteral("00:11:22:33:44:01"))) << bssids.join(' ').toStdString();
    EXPECT_TRUE(bssids.contains(QStringLiteral("00:11:22:33:44:02"))) << bssids.join(' ').toStdString();
    EXPECT_EQ(SampleCounts(surveyView.TimeGraph()), (QStringList{Key(1) + ":3", Key(2) + ":2"}));
    // Every sample's time text was understood: none sits at the axis start.
    for (const auto &series : surveyView.TimeGraph()->State().series) {
        for (qsizetype i = 1; i < series->samples.size(); ++i)
            EXPECT_TRUE(ParseSampleTime(series->samples.at(i).timeText).isValid());
    }
}

// A Python-written survey opens, lists its records, and Ctrl+S writes it
// back byte for byte.
TEST_F(ProbewaveWindowTest, AFileWrittenElsewhereOpensAndSavesUnchanged)
{
    ProbewaveResponder answer;
    const QString path = dir.filePath(QStringLiteral("python.stp"));
    const QJsonObject survey{
        {"location", "Hall"},
        {"description", QString(300, QLatin1Char('d'))},
        {"interval", 30},
        {"date", 46083.5},
        {"length", 90},
        {"keys", QJsonArray{Key(1)}},
        {"records", QJsonArray{QJsonObject{{"key", Key(1)}, {"mac", "00:11:22:33:44:01"}, {"ssid", "alpha"},
                                           {"channel", 6}, {"privacy", 0}, {"rssi", 80},
                                           {"time", "2026-03-02T12:00:30"}, {"band", 0}}}}};
    QProcess writer;
    writer.start(QStringLiteral("python3"),
                 {awtest::SourcePath(QStringLiteral("tests/fixtures/survey/survey_tool.py")), QStringLiteral("write"),
                  path});
    ASSERT_TRUE(writer.waitForStarted());
    writer.write(QJsonDocument(survey).toJson());
    writer.closeWriteChannel();
    ASSERT_TRUE(writer.waitForFinished(kWaitMs));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();

    ASSERT_TRUE(frame->OpenFile(path));
    EXPECT_EQ(Column(View()->List(), CProbewaveView::kSsid), QStringList{"alpha"});
    EXPECT_EQ(Column(View()->List(), CProbewaveView::kAuthentication), QStringList{""});
    EXPECT_EQ(View()->List()->columnWidth(CProbewaveView::kSsid), 100);
    EXPECT_EQ(View()->LocationEdit()->text(), QStringLiteral("Hall"));
    EXPECT_EQ(View()->IntervalBox()->value(), 30);
    QFile::remove(path);
    ASSERT_TRUE(View()->Save());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), original);

    // A damaged file is refused with a message naming it; the document stays.
    const QString bad = awtest::WriteFile(dir, QStringLiteral("bad.stp"), original.left(30));
    EXPECT_FALSE(frame->OpenFile(bad));
    ASSERT_EQ(answer.messages.size(), 1);
    EXPECT_TRUE(answer.messages[0].contains(bad));
    EXPECT_EQ(document.Contents().head.location, QStringLiteral("Hall"));
    // A file of no bytes is an empty survey.
    EXPECT_TRUE(frame->OpenFile(awtest::WriteFile(dir, QStringLiteral("empty.stp"), QByteArray())));
    EXPECT_EQ(View()->List()->topLevelItemCount(), 0);
}

// Unsaved data: Start asks first; closing asks, and a cancelled or failed
// save keeps the program open with its data.
TEST_F(ProbewaveWindowTest, UnsavedDataAreAskedForAtStartAndAtClose)
{
    ProbewaveResponder answer;
    answer.pick = QStringList{"alpha"};
    RunScans(1);
    const qsizetype records = document.Contents().records.size();

    answer.answers = {QMessageBox::No};
    View()->Start();
    EXPECT_EQ(answer.messages.last(),
              QStringLiteral("This data has been changed. Scan action will destroy it, do you want to save it ?"));
    EXPECT_FALSE(View()->IsRunning());
    EXPECT_EQ(document.Contents().records.size(), records);

    const QString ask = QStringLiteral("Application will be close, do you save these data into disk?");
    answer.answers = {QMessageBox::Cancel};
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(answer.messages.last(), ask);
    answer.answers = {QMessageBox::Yes};   // then the save dialog is cancelled
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(document.IsModified());

    answer.answers = {QMessageBox::Yes, QMessageBox::Ok};   // the save fails
    answer.filePath = dir.filePath(QStringLiteral("no/such/folder/x.stp"));
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(answer.messages.last(), QStringLiteral("Save fail, Please try again!"));
    EXPECT_TRUE(document.IsModified());

    answer.answers = {QMessageBox::No};
    EXPECT_TRUE(frame->close());
}

// Networks on frequencies that are no channel (0 MHz, 2405 MHz, the
// highest whose kHz fit 32 bits, one whose kHz wrap, 6 GHz) are left out of
// the selection and the run; the status bar counts them in a message it
// shows whole, and its tool tip names each with its frequency; the networks
// beside them keep their channels.
TEST_F(ProbewaveWindowTest, NetworksOnFrequenciesThatAreNoChannelAreLeftOutAndNamed)
{
    const struct
    {
        int n;
        const char *ssid;
        qint64 mhz;
    } odd[] = {{5, "zero", 0}, {6, "below", 2405}, {7, "huge", 4294967}, {8, "wrapped", 4294968}, {9, "six", 5955}};
    QJsonObject upper = Ap(3, "upper", -5000);
    upper["mhz"] = 5180;
    QJsonArray scan{Ap(1, "alpha", -4000), upper};
    QStringList everyName{"alpha", "upper"};
    for (const auto &o : odd) {
        QJsonObject ap = Ap(o.n, QLatin1String(o.ssid), -5000);
        ap["mhz"] = o.mhz;
        scan.append(ap);
        everyName << QLatin1String(o.ssid);
    }
    ScanFrom(dir.filePath(QStringLiteral("odd.pcap")), QJsonArray{scan});
    ProbewaveResponder answer;
    answer.pick = everyName;
    RunScans(1);
    EXPECT_EQ(answer.listed, QStringList({"alpha", "upper"}));
    EXPECT_EQ(Column(View()->List(), CProbewaveView::kSsid), QStringList({"alpha", "upper"}));
    EXPECT_EQ(Column(View()->List(), CProbewaveView::kChannel), QStringList({"6", "36"}));

    QStatusBar *bar = frame->statusBar();
    const QString shown = bar->currentMessage();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("5 networks are left out of the scan"))) << shown.toStdString();
    EXPECT_FALSE(shown.endsWith(QChar(0x2026))) << "not cut: " << shown.toStdString();
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(shown), frame->NoteWidth()) << shown.toStdString();
    const QString tip = bar->toolTip();
    for (const auto &o : odd) {
        const QString line = tip.section(QLatin1Char('\n'), int(&o - odd) + 1, int(&o - odd) + 1);
        EXPECT_TRUE(line.contains(QStringLiteral("00:11:22:33:44:0%1").arg(o.n))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral(" %1 MHz").arg(o.mhz))) << line.toStdString();
    }
    EXPECT_FALSE(tip.contains(QStringLiteral("00:11:22:33:44:01"))) << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral("00:11:22:33:44:03"))) << tip.toStdString();
    // The window with the tool tip over the status bar, as the user sees it.
    const QPoint tipAt = bar->mapToGlobal(QPoint(40, 0));
    QToolTip::showText(tipAt, tip, bar);
    QWidget *tipLabel = nullptr;
    ASSERT_TRUE(awtest::PumpUntil(
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->inherits("QTipLabel") && top->isVisible())
                    tipLabel = top;
            }
            return tipLabel != nullptr;
        },
        kWaitMs));
    QPixmap seen = frame->grab();
    QPainter painter(&seen);
    painter.drawPixmap(tipLabel->pos() - frame->mapToGlobal(QPoint(0, 0)), tipLabel->grab());
    painter.end();
    QToolTip::hideText();
    const QString folder = qEnvironmentVariable("AW_TEST_PICTURES", QDir::tempPath());
    EXPECT_TRUE(seen.save(folder + QStringLiteral("/probewave_left_out.png")));

    // A message too long for the bar is cut with an ellipsis, and the tool
    // tip holds it whole.
    const QString longNote = QStringLiteral("word ").repeated(400).trimmed();
    emit View()->StatusNote(longNote);
    EXPECT_TRUE(bar->currentMessage().endsWith(QChar(0x2026)));
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->currentMessage()), frame->NoteWidth());
    EXPECT_EQ(bar->toolTip(), longNote);
    // A short one stands as it is, without a tool tip.
    emit View()->StatusNote(QStringLiteral("Short."));
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Short."));
    EXPECT_TRUE(bar->toolTip().isEmpty());
}

// Until a scan is in, the scan times show a dash, not a made-up date; after
// one, the time of that scan and of the next.
TEST_F(ProbewaveWindowTest, ScanTimesShowADashUntilAScanIsIn)
{
    for (QLabel *label : {View()->LastScanLabel(), View()->NextScanLabel()})
        EXPECT_EQ(label->text(), QStringLiteral("-"));
    const QString folder = qEnvironmentVariable("AW_TEST_PICTURES", QDir::tempPath());
    EXPECT_TRUE(frame->grab().save(folder + QStringLiteral("/probewave_fresh.png")));
    ProbewaveResponder answer;
    answer.pick = QStringList{"alpha"};
    RunScans(1);
    const QDateTime last = SurveyFile::ParseTime(View()->LastScanLabel()->text());
    const QDateTime next = SurveyFile::ParseTime(View()->NextScanLabel()->text());
    ASSERT_TRUE(last.isValid()) << View()->LastScanLabel()->text().toStdString();
    EXPECT_EQ(last.secsTo(next), 6);
    EXPECT_GT(last.date().year(), 2000);
}

// A wheel turn over a box the user is not in, the interval among them,
// leaves it as it was; the box the user is in takes the wheel.
TEST_F(ProbewaveWindowTest, TheWheelTurnsNoBoxTheUserIsNotIn)
{
    QSpinBox *interval = View()->IntervalBox();
    frame->activateWindow();
    View()->LocationEdit()->setFocus();
    ASSERT_TRUE(awtest::PumpUntil([&] { return View()->LocationEdit()->hasFocus(); }, kWaitMs));
    EXPECT_EQ(awtest::BoxesTheWheelTurns(frame.get()), QStringList());
    EXPECT_EQ(interval->value(), 6);

    interval->setFocus();
    ASSERT_TRUE(awtest::PumpUntil([&] { return interval->hasFocus(); }, kWaitMs));
    awtest::TurnWheel(interval, 1);
    EXPECT_EQ(interval->value(), 7);
}

// Pictures of the window with one and with eight charts, for a look.
// The questions and messages are the scanner's numbered texts: a language
// catalogue gives them under their numbers.
TEST_F(ProbewaveWindowTest, NumberedMessagesComeFromTheCatalogue)
{
    const awtest::TestCatalogue catalogue({
        {"ProbewaveText", "This data has been changed. Scan action will destroy it, do you want to save it ?", "62001",
         QStringLiteral("62001 in the catalogue")},
        {"ProbewaveText", "Save fail, Please try again!", "62002", QStringLiteral("62002 in the catalogue")},
    });
    ProbewaveResponder answer;
    answer.pick = QStringList{"alpha"};
    RunScans(1);
    answer.answers = {QMessageBox::No};
    View()->Start();
    EXPECT_EQ(answer.messages.last(), QStringLiteral("62001 in the catalogue"));
    answer.answers = {QMessageBox::Yes, QMessageBox::Ok};   // a save that fails
    answer.filePath = dir.filePath(QStringLiteral("no/such/folder/x.stp"));
    View()->Start();
    EXPECT_EQ(answer.messages.last(), QStringLiteral("62002 in the catalogue"));
    EXPECT_FALSE(View()->IsRunning());
}

TEST_F(ProbewaveWindowTest, Pictures)
{
    ProbewaveResponder answer;
    answer.pick = QStringList{"alpha"};
    RunScans(3);
    const QString folder = qEnvironmentVariable("AW_TEST_PICTURES", QDir::tempPath());
    EXPECT_TRUE(frame->grab().save(folder + QStringLiteral("/probewave_one_chart.png")));

    QStringList eight;
    for (int i = 1; i <= 8; ++i)
        eight << Key(i);
    CChartPage *charts = View()->Charts();
    charts->FitToApCount(8);
    charts->SetupCharts(eight, SurveyFile::FormatTime(QDateTime::currentDateTime()), 6);
    const QDateTime start = QDateTime::currentDateTime();
    for (int scan = 1; scan <= 40; ++scan) {
        for (int i = 1; i <= 8; ++i)
            charts->AddScanSample(Key(i), 10 * i + (scan * i) % 15, SurveyFile::FormatTime(start.addSecs(6 * scan)));
    }
    EXPECT_EQ(SampleCounts(charts->Chart(8)), QStringList{Key(8) + ":40"});
    EXPECT_TRUE(awtest::PumpUntil([&] { return charts->verticalScrollBar()->isVisible(); }, kWaitMs));
    EXPECT_FALSE(charts->horizontalScrollBar()->isVisible());
    EXPECT_EQ(charts->ScrollSize().height(), 1986);
    for (int i = 0; i <= 8; ++i)
        EXPECT_TRUE(charts->Chart(i)->isVisibleTo(charts)) << i;
    EXPECT_TRUE(frame->grab().save(folder + QStringLiteral("/probewave_eight_charts.png")));
    EXPECT_TRUE(charts->Contents()->grab().save(folder + QStringLiteral("/probewave_eight_charts_page.png")));

}

// The selection dialog opens wide enough for all its columns, the band
// last among them; its picture goes with the window's.
TEST_F(ProbewaveWindowTest, TheSelectionDialogShowsEveryColumnWhole)
{
    QStringList selection;
    CSelectApDlg select(source.get(), QString::fromLatin1(CReplaySource::kAdapterName), &selection, frame.get());
    select.show();
    ASSERT_TRUE(awtest::PumpUntil([&] { return select.List()->topLevelItemCount() == 3; }, kWaitMs));
    EXPECT_LE(select.List()->header()->length(), select.List()->viewport()->width());
    EXPECT_FALSE(select.List()->horizontalScrollBar()->isVisible());
    EXPECT_GE(select.height(), 362);
    const QString folder = qEnvironmentVariable("AW_TEST_PICTURES", QDir::tempPath());
    EXPECT_TRUE(select.grab().save(folder + QStringLiteral("/probewave_select_ap.png")));
}

// A system that cannot scan: Start is off and the status bar says why; a
// survey file still opens.
class ProbewaveNoScanSource : public IScanSource
{
public:
    QString Unavailable() const override { return QStringLiteral("No wireless interface was found."); }
    QList<AdapterEntry> Adapters() const override { return {}; }
    bool StartScan(const QString &) override { return false; }
    bool Busy() const override { return false; }
};

TEST(ProbewaveNoScan, StartIsOffWithTheReasonInTheStatusBar)
{
    EnsureProbewaveGui();
    ProbewaveNoScanSource none;
    CProbewaveDoc document;
    CProbewaveFrame frame(&document, &none);
    EXPECT_FALSE(frame.View()->StartButton()->isEnabled());
    EXPECT_EQ(frame.StatusPane(0)->text(), none.Unavailable());
    EXPECT_EQ(frame.size(), QSize(1020, 750));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Probewave"));
    QTemporaryDir dir;
    SurveyContents one;
    one.head.location = QStringLiteral("Attic");
    one.head.interval = 6;
    one.records << SurveyRecord{Key(1), QStringLiteral("00:11:22:33:44:01"), QStringLiteral("alpha"), 6, 0, 50,
                                QStringLiteral("2026-03-02T10:00:06"), 0};
    QString problem;
    ASSERT_TRUE(SurveyFile::Save(dir.filePath(QStringLiteral("a.stp")), one, &problem));
    EXPECT_TRUE(frame.OpenFile(dir.filePath(QStringLiteral("a.stp"))));
    EXPECT_EQ(frame.View()->List()->topLevelItemCount(), 1);
    EXPECT_TRUE(frame.SaveAsAction()->isEnabled());
}

} // namespace
