/*
 * Runs a survey: Start asks which access points to follow, then a timer calls Tick, which asks the
 * source for a scan, and the result comes back later in OnScanFinished. There each selected access
 * point heard becomes a list row, a document record and a chart sample. The selection dialog uses
 * the same source, so m_scanInFlight marks the scans Tick asked for and keeps the others out of
 * the run. Stop ends a run and sets its length before Save As is enabled. A loaded survey takes
 * another path, from the document's Reloaded signal to ShowDocument.
 */
#include "tools/probewave/probewave_view.h"

#include "common/controls/modal_seam.h"
#include "platform/survey_file.h"
#include "tools/probewave/chart_page.h"
#include "tools/probewave/probewave_doc.h"
#include "tools/probewave/select_ap_dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr int kViewDefaultInterval = 6;
constexpr char kViewDefaultText[] = "LocationA";
// What the scan times show while no time is known: a dash, never a date.
constexpr char kViewNoTimeYet[] = "-";
// The scanner's numbered texts: a language catalogue gives them under their
// numbers (the context "ProbewaveText", the number as disambiguation).
struct ProbewaveText
{
    const char *source;
    const char *number;
};
constexpr ProbewaveText kViewDataChanged = QT_TRANSLATE_NOOP3(
    "ProbewaveText", "This data has been changed. Scan action will destroy it, do you want to save it ?", "62001");
constexpr ProbewaveText kViewSaveFailed = QT_TRANSLATE_NOOP3("ProbewaveText", "Save fail, Please try again!", "62002");
constexpr ProbewaveText kViewScanComplete = QT_TRANSLATE_NOOP3("ProbewaveText", "Scan is now complete!", "62003");

// The source text itself is returned when no translation is loaded for it.
QString ViewText(const ProbewaveText &text)
{
    return QCoreApplication::translate("ProbewaveText", text.source, text.number);
}
constexpr int kViewListSsidWidth = 160;
constexpr int kViewLoadedSsidWidth = 100;

} // namespace

CProbewaveView::CProbewaveView(CProbewaveDoc *document, IScanSource *source, QWidget *parent)
    : QWidget(parent), m_document(document), m_source(source)
{
    BuildForm();
    SetListColumns(kViewListSsidWidth);
    FillAdapters();
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CProbewaveView::Tick);
    connect(m_source, &IScanSource::ScanFinished, this, &CProbewaveView::OnScanFinished);
    connect(m_document, &CProbewaveDoc::Reloaded, this, &CProbewaveView::ShowDocument);
    connect(m_start, &QPushButton::clicked, this, &CProbewaveView::Start);
    connect(m_stop, &QPushButton::clicked, this, &CProbewaveView::Stop);
    connect(m_interval, &QSpinBox::valueChanged, this,
            [this](int seconds) { m_totalTime->setText(QString::number(uint(seconds) * kRunTicks)); });
}

CProbewaveView::~CProbewaveView()
{
    // The override cursor belongs to the whole application and would stay busy after the view is
    // gone.
    if (m_scanInFlight)
        QApplication::restoreOverrideCursor();
}

void CProbewaveView::BuildForm()
{
    m_adapters = new QComboBox(this);
    m_location = new QLineEdit(QString::fromLatin1(kViewDefaultText), this);
    m_location->setMaxLength(kMaxLocation);
    m_description = new QLineEdit(QString::fromLatin1(kViewDefaultText), this);
    m_description->setMaxLength(kMaxDescription);
    m_interval = new QSpinBox(this);
    m_interval->setRange(kMinInterval, kMaxInterval);
    m_interval->setGroupSeparatorShown(false);
    m_interval->setValue(kViewDefaultInterval);
    m_interval->setToolTip(tr("Seconds(6--3600)"));
    // Worked out by hand, as the link from the interval to the total is connected only after the
    // form is built.
    m_totalTime = new QLineEdit(QString::number(kViewDefaultInterval * kRunTicks), this);
    m_totalTime->setReadOnly(true);
    m_start = new QPushButton(tr("Start"), this);
    m_stop = new QPushButton(tr("Stop"), this);
    m_lastScan = new QLabel(QString::fromLatin1(kViewNoTimeYet), this);
    m_nextScan = new QLabel(QString::fromLatin1(kViewNoTimeYet), this);

    auto *settings = new QGroupBox(tr("Wireless Adapters"), this);
    auto *form = new QFormLayout(settings);
    form->addRow(tr("Wireless Adapters"), m_adapters);
    form->addRow(tr("Location ID"), m_location);
    form->addRow(tr("Description"), m_description);
    auto *interval = new QHBoxLayout;
    interval->addWidget(m_interval);
    interval->addWidget(new QLabel(tr("Seconds(6--3600)"), this));
    form->addRow(tr("Interval Time"), interval);
    auto *total = new QHBoxLayout;
    total->addWidget(m_totalTime);
    total->addWidget(new QLabel(tr("Seconds"), this));
    form->addRow(tr("Total Time"), total);
    form->addRow(tr("Last Scan At"), m_lastScan);
    form->addRow(tr("Scheduled Next Scan"), m_nextScan);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    form->addRow(buttons);

    m_tabs = new QTabWidget(this);
    m_list = new QTreeWidget(m_tabs);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_tabs->addTab(m_list, tr("Scan Information"));

    auto *chartGroup = new QGroupBox(tr("Chart"), this);
    auto *chartLayout = new QVBoxLayout(chartGroup);
    m_charts = new CChartPage(chartGroup);
    chartLayout->addWidget(m_charts);

    auto *grid = new QGridLayout(this);
    grid->addWidget(settings, 0, 0);
    grid->addWidget(m_tabs, 1, 0);
    grid->addWidget(chartGroup, 0, 1, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);
    chartGroup->setMinimumWidth(CChartPage::kChartWidth + 40);
}

// Also empties the list, which ShowDocument relies on before it adds a file's rows. The widths and
// the labels must stay equal in number, six of each.
void CProbewaveView::SetListColumns(int ssidWidth)
{
    m_list->clear();
    m_list->setHeaderLabels({tr("BSSID"), tr("SSID"), tr("Channel"), tr("Authentication"), tr("RSSI"), tr("Date Time")});
    const int widths[] = {120, ssidWidth, 80, 120, 80, 120};
    for (int i = 0; i < 6; ++i)
        m_list->setColumnWidth(i, widths[i]);
}

// Adapters are asked for only when the source can scan; otherwise the box stays empty and Start
// stays off. The service name goes along as the item's data, which is what Start later hands to
// the source.
void CProbewaveView::FillAdapters()
{
    m_unavailable = m_source->Unavailable();
    QList<AdapterEntry> adapters = m_unavailable.isEmpty() ? m_source->Adapters() : QList<AdapterEntry>();
    std::sort(adapters.begin(), adapters.end(),
              [](const AdapterEntry &a, const AdapterEntry &b) { return a.description < b.description; });
    for (const AdapterEntry &adapter : std::as_const(adapters))
        m_adapters->addItem(adapter.description, adapter.serviceName);
    m_stop->setEnabled(false);
    m_start->setEnabled(m_adapters->count() > 0);
}

// The interval must hold still in a run: Tick works out the length from it and OnScanFinished the
// next scan's time.
void CProbewaveView::LockSettings(bool locked)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_description, m_location, m_interval, m_adapters})
        w->setEnabled(!locked);
}

void CProbewaveView::SetMaySave(bool maySave)
{
    m_maySave = maySave;
    emit MaySaveChanged(maySave);
}

void CProbewaveView::Start()
{
    if (m_running || m_adapters->count() == 0 || !SaveSurvey(false))
        return;
    m_adapter = m_adapters->currentData().toString();
    m_selection.clear();
    CSelectApDlg select(m_source, m_adapter, &m_selection, this);
    // A dialog not accepted ends here, before the list, the charts or the document's records are
    // cleared.
    if (ModalSeam::Exec(&select) != QDialog::Accepted)
        return;

    m_list->clear();
    m_start->setEnabled(false);
    m_runStart = QDateTime::currentDateTime();
    const int interval = m_interval->value();
    m_charts->FitToApCount(int(m_selection.size()));
    m_charts->SetupCharts(m_selection, SurveyFile::FormatTime(m_runStart), interval);
    // m_tickMs, when above 0, replaces the interval; otherwise 6 seconds become 6000 ms.
    m_timer.start(m_tickMs > 0 ? m_tickMs : interval * 1000);
    m_document->BeginRun(m_location->text(), m_description->text(), interval, m_runStart, m_selection);
    m_document->SetModifiedFlag(true);
    emit RunStateChanged(RunState::Scanning);
    m_runLength = 0;
    m_stop->setEnabled(true);
    LockSettings(true);
    m_scanCount = 0;
    SetMaySave(false);
    m_running = true;
    // The first scan is asked for now, as the timer first fires a whole interval later. m_running
    // is set by then, since without it Stop does nothing and results are dropped.
    Tick();
}

void CProbewaveView::Tick()
{
    // The count is tested before it is raised, so scans are due at counts 0 to kRunTicks, one more
    // than the intervals between them; the call after that ends the run. The length set here thus
    // spans the first slot to the last: with 6 seconds it is 6 * kRunTicks. It is set before Stop,
    // which would otherwise measure it.
    if (m_scanCount > kRunTicks) {
        m_runLength = m_interval->value() * kRunTicks;
        Stop();
        ModalSeam::Information(this, ViewText(kViewScanComplete));
        return;
    }
    // Counted even when no scan starts, so slow scans do not make the run longer.
    ++m_scanCount;
    if (m_scanInFlight || !m_source->StartScan(m_adapter))
        return;   // the last scan is still on its way: this tick's slot passes
    // Setting the mark after StartScan is early enough because a source never sends ScanFinished
    // from within that call.
    m_scanInFlight = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    emit ScanStarted();
}

void CProbewaveView::OnScanFinished(const BssList &entries, const QString &note)
{
    // The selection dialog's scans tell theirs here too: a network left out
    // of its list is named where the user can read it.
    if (!note.isEmpty())
        emit StatusNote(note);
    if (!m_scanInFlight)
        return;   // the selection dialog's scan
    // Done before the test for a run: a scan that ends after Stop must still give the cursor back,
    // and its entries are then dropped.
    m_scanInFlight = false;
    QApplication::restoreOverrideCursor();
    if (!m_running)
        return;
    const QDateTime scanTime = QDateTime::currentDateTime();
    const QString timeText = SurveyFile::FormatTime(scanTime);
    m_scanner.Load(entries);
    for (int i = 0; i < m_scanner.GetCount(); ++i) {
        const CApRecord *ap = m_scanner.GetAp(i);
        // An entry without a name is skipped even if its key is selected. A selected access point
        // this scan did not hear gets no row, record or sample.
        if (ap->GetSsid().isEmpty() || !m_selection.contains(ap->Key()))
            continue;
        const int rssi = ap->DisplayedRssi();
        new QTreeWidgetItem(m_list, {ap->MacText(), ap->GetSsid(), QString::number(ap->GetChannel()),
                                     ap->AnyPrivacy() ? tr("Yes") : tr("No"), QString::number(rssi), timeText});
        m_document->AddRecord({ap->Key(), ap->MacText(), ap->GetSsid(), ap->GetChannel(), ap->AnyPrivacy() ? 1 : 0,
                               rssi, timeText, ap->Band().code});
        m_charts->AddScanSample(ap->Key(), rssi, timeText);
    }
    m_list->scrollToBottom();
    m_lastScan->setText(timeText);
    m_nextScan->setText(SurveyFile::FormatTime(scanTime.addSecs(m_interval->value())));
    emit ScanDone();
}

// Does nothing without a run, so the closing window may call it in any state. A scan still in
// flight is not cancelled.
void CProbewaveView::Stop()
{
    if (!m_running)
        return;
    m_start->setEnabled(true);
    m_stop->setEnabled(false);
    m_timer.stop();
    emit RunStateChanged(RunState::Stopped);
    // A run cut short has its length measured and rounded to whole seconds, so 14600 ms become 15;
    // a full run's was set by Tick.
    if (m_runLength == 0)
        m_runLength = int(qRound(double(m_runStart.msecsTo(QDateTime::currentDateTime())) / 1000.0));
    m_document->SetLength(m_runLength);
    m_scanCount = 0;
    m_running = false;
    SetMaySave(true);
    LockSettings(false);
}

// Returns an empty string when the user backs out. The chosen name is offered again next time,
// even if the writing then fails.
QString CProbewaveView::AskSavePath()
{
    QFileDialog dialog(this, tr("Save As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({tr("Floorcast Files (*.stp)"), tr("All Files (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("stp"));
    if (!m_lastSaveName.isEmpty())
        dialog.selectFile(m_lastSaveName);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    m_lastSaveName = dialog.selectedFiles().first();
    return m_lastSaveName;
}

bool CProbewaveView::WriteTo(const QString &path)
{
    QString problem;
    if (!m_document->SaveAs(path, &problem)) {
        // The status bar gets the reason, the box only the general text.
        emit StatusNote(problem);
        ModalSeam::Error(this, ViewText(kViewSaveFailed));
        return false;
    }
    emit FileUsed(path);
    return true;
}

// Returns true when the survey is written or, asked by Start, when there was nothing to save. A
// command goes straight to the file dialog.
bool CProbewaveView::SaveSurvey(bool fromCommand)
{
    if (!fromCommand) {
        if (!m_document->IsModified())
            return true;
        if (!ModalSeam::AskYesNo(this, ViewText(kViewDataChanged)))
            return false;
    }
    const QString path = AskSavePath();
    return !path.isEmpty() && WriteTo(path);
}

bool CProbewaveView::Save()
{
    if (m_document->Path().isEmpty())
        return SaveSurvey(true);
    return WriteTo(m_document->Path());
}

void CProbewaveView::ShowDocument()
{
    SetListColumns(kViewLoadedSsidWidth);
    const SurveyContents &contents = m_document->Contents();
    // A head without a location, as in an empty survey, leaves the form's fields as they are.
    if (!contents.head.location.isEmpty()) {
        // Tested here since the spin box would clamp without a word: 4000 would turn into 3600.
        if (contents.head.interval >= kMinInterval && contents.head.interval <= kMaxInterval)
            m_interval->setValue(contents.head.interval);
        else
            emit StatusNote(tr("The file's interval %1 is outside 6 to 3600 seconds; the form keeps %2.")
                                .arg(contents.head.interval)
                                .arg(m_interval->value()));
        m_location->setText(contents.head.location);
        m_description->setText(contents.head.description);
    }
    for (const SurveyRecord &record : contents.records) {
        new QTreeWidgetItem(m_list, {record.mac, record.ssid, QString::number(record.channel), QString(),
                                     QString::number(record.rssi), record.timeText});
    }
    SetMaySave(true);
}
