#include "companion_tour.h"

#include "picture_kit.h"

#include "platform/survey_file.h"
#include "tools/probewave/chart_page.h"
#include "tools/probewave/engine/replay_source.h"
#include "tools/probewave/probewave_doc.h"
#include "tools/probewave/probewave_frame.h"
#include "tools/probewave/select_ap_dlg.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cmath>

namespace GuidePictures {

namespace {

// The access points a walk through a warehouse hears.
struct SurveyAp
{
    int number;
    const char *ssid;
    int channel;
    int privacy;
    int peak;   // the strongest figure (0 to 100) along the walk
    int at;     // the scan where the walk passes it
};
constexpr SurveyAp kSurveyAps[] = {
    {1, "Warehouse", 1, 1, 92, 4},
    {2, "Warehouse", 6, 1, 85, 16},
    {3, "Warehouse", 11, 1, 78, 27},
    {4, "Guests", 6, 0, 55, 12},
};
constexpr int kSurveyScans = 32;
constexpr int kSurveyInterval = 6;

QString SurveyMac(int number)
{
    return QStringLiteral("00:11:5A:00:B0:%1").arg(number, 2, 10, QLatin1Char('0'));
}

// A survey run as Probewave saves it, begun now (the charts start at the
// time they are set up, as a run's do): each access point heard louder as
// the walk nears it and fainter as it leaves it.
SurveyContents SampleSurvey()
{
    const QDateTime start = QDateTime::currentDateTime();
    SurveyContents survey;
    survey.head.location = QStringLiteral("Warehouse, bays 1 to 6");
    survey.head.description = QStringLiteral("Walk from the loading bay to the store room");
    survey.head.interval = kSurveyInterval;
    survey.head.start = OleDateTime::FromDateTime(start);
    survey.head.length = kSurveyScans * kSurveyInterval;
    for (const SurveyAp &ap : kSurveyAps)
        survey.keys << SurveyMac(ap.number) + QStringLiteral(" 11G");
    for (int scan = 0; scan < kSurveyScans; ++scan) {
        const QString time = SurveyFile::FormatTime(start.addSecs(qint64(scan) * kSurveyInterval));
        for (const SurveyAp &ap : kSurveyAps) {
            const int distance = std::abs(scan - ap.at);
            const int rssi = ap.peak - distance * 4 - (scan * 7 + ap.number * 3) % 6;
            if (rssi < 8)
                continue;
            survey.records << SurveyRecord{SurveyMac(ap.number) + QStringLiteral(" 11G"), SurveyMac(ap.number),
                                           QString::fromLatin1(ap.ssid), ap.channel, ap.privacy, rssi, time, 0};
        }
    }
    return survey;
}

// One scan of the same access points, for the access-point choice.
BssList SampleScan()
{
    BssList scan;
    for (const SurveyAp &ap : kSurveyAps) {
        BssEntry entry;
        entry.bssid = {0x00, 0x11, 0x5A, 0x00, 0xB0, quint8(ap.number)};
        entry.ssid = QByteArray(ap.ssid);
        entry.privacy = ap.privacy != 0;
        entry.rssi = -45 - (100 - ap.peak);
        entry.dsConfig = 2407000 + quint32(ap.channel) * 5000;
        entry.rates = {0x82, 0x84, 0x8b, 0x96, 0x0c, 0x12, 0x18, 0x24, 0x30, 0x48, 0x60, 0x6c};
        scan << entry;
    }
    return scan;
}

} // namespace

void TakeProbewavePictures(Album &album)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("Probewave"));
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("warehouse.stp"));
    QString problem;
    if (!SurveyFile::Save(path, SampleSurvey(), &problem)) {
        album.Fail(problem);
        return;
    }
    CReplaySource source(QStringLiteral("warehouse.pcap"), {SampleScan()});
    CProbewaveDoc document;
    CProbewaveFrame frame(&document, &source);
    frame.show();
    Stand stand;
    if (!frame.OpenFile(path)) {
        album.Fail(QStringLiteral("Probewave does not open the survey: %1").arg(stand.Messages().join(u' ')));
        return;
    }
    // The charts of the run as the scans drew them: the access points'
    // figures against the scans' times, the total and one chart each.
    const SurveyContents &survey = document.Contents();
    CChartPage *charts = frame.View()->Charts();
    charts->FitToApCount(int(survey.keys.size()));
    charts->SetupCharts(survey.keys, survey.records.value(0).timeText, survey.head.interval);
    for (const SurveyRecord &record : survey.records)
        charts->AddScanSample(record.key, record.rssi, record.timeText);
    Settle();
    album.Take(&frame, QStringLiteral("probewave"));

    // Start asks which access points to follow.
    stand.Expect(QStringLiteral("the access-point choice"),
                 [](const QDialog *dialog) { return qobject_cast<const CSelectApDlg *>(dialog) != nullptr; },
                 [&album](QDialog *dialog) {
                     auto *select = qobject_cast<CSelectApDlg *>(dialog);
                     select->show();
                     if (!WaitFor([&] { return select->List()->topLevelItemCount() == int(std::size(kSurveyAps)); }))
                         album.Fail(QStringLiteral("the access-point choice lists no access point"));
                     for (int i = 0; i < select->List()->topLevelItemCount(); ++i)
                         select->List()->topLevelItem(i)->setSelected(i < 3);
                     TakeDialog(album, dialog, QStringLiteral("probewave-select"));
                     dialog->hide();
                     return int(QDialog::Rejected);
                 });
    document.SetModifiedFlag(false);
    frame.View()->Start();
    Settle();
    if (!stand.AllCame())
        album.Fail(QStringLiteral("Probewave's Start asked for no access points: %1").arg(stand.Messages().join(u' ')));
    if (frame.View()->IsRunning())
        frame.View()->Stop();
    for (const QString &message : stand.Messages())
        album.Fail(QStringLiteral("Probewave said: %1").arg(message));
    document.SetModifiedFlag(false);
    frame.close();
}

} // namespace GuidePictures
