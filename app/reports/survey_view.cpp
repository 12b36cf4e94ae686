/*
 * Loads site surveys into the document and shows them as a two-level list above a time graph.
 * LoadFile has the document read the file, looks the survey up by location, adds its row with
 * signal statistics per access point beneath, and draws it through ShowSurvey. The document keeps
 * the samples while the list holds texts only, so ShowRow and Delete find their data again through
 * the row texts: the location for a survey, BSSID plus band text for an access point. Changing how
 * those texts are formed therefore breaks clicking and deleting.
 */
#include "app/reports/survey_view.h"

#include "app/core/airwarden_doc.h"
#include "app/core/main_frame_protocol.h"
#include "app/widgets/column_fit.h"
#include "app/widgets/time_graph.h"
#include "app/widgets/tree_list_ctrl.h"
#include "common/controls/modal_seam.h"
#include "platform/binary_archive.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QTime>

namespace {

// Columns of the survey list: a survey row's field, then an access point
// row's in brackets.
enum Column { kLocation, kStart, kInterval, kLength, kDescription, kIndex };
constexpr int kTabStripHeight = 26;
constexpr int kDivisions = 12;
constexpr int kDivisionIntervals = 10;   // one division spans ten scan intervals
// Used for the empty graph before a survey is loaded: 12 divisions of 600 seconds span two hours.
constexpr int kStartDivisionSeconds = 600;

// What a sample of a survey file holds: the series key is the sample's
// location, the BSSID its first text, the signal its third integer, the time
// its last text and the band code its last integer (the second integer is
// the privacy flag).
QString Bssid(const SurveySample &sample) { return sample.text1; }
int Band(const SurveySample &sample) { return sample.value4; }
int Signal(const SurveySample &sample) { return sample.value3; }
QString TimeText(const SurveySample &sample) { return sample.text3; }
// The series key must equal the string ShowRow and Delete build from an access point row, its
// BSSID followed by its band text.
QString Key(const SurveySample &sample) { return sample.location; }

QString LocaleDateTime(const QDateTime &time)
{
    return QLocale().toString(time, QLocale::ShortFormat);
}

// The location a survey file names, read from its head alone.
QString LocationOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // An archive that cannot be read gives an empty location, the same result as a file that
    // cannot be opened.
    try {
        BinaryArchiveReader archive(&file);
        return archive.ReadString();
    } catch (const CArchiveException &) {
        return {};
    }
}

} // namespace

// The first value sets both extremes; starting from the zero defaults, lowest would stay 0 for
// positive signals. The average is taken anew from the total, so rounding does not build up: 40,
// 60 and 50 give total 150, average 50, lowest 40, highest 60.
void SurveyApStatistic::Add(int value)
{
    if (count == 0) {
        highest = lowest = value;
    } else {
        highest = std::max(highest, value);
        lowest = std::min(lowest, value);
    }
    ++count;
    total += value;
    average = float(total) / float(count);
}

const QList<QColor> &CToolFloorcastView::SeriesColours()
{
    static const QList<QColor> colours = {
        {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {100, 0, 100},   {255, 153, 51},  {255, 51, 153},
        {153, 0, 204},   {0, 255, 255},   {0, 0, 0},       {255, 255, 255}, {199, 177, 255}, {255, 226, 177},
        {142, 255, 255}, {0, 192, 0},     {80, 50, 0},     {0, 192, 192},   {0, 0, 192},     {192, 192, 192},
        {128, 128, 128}, {255, 198, 107}, {0, 0, 128},     {128, 0, 0},     {255, 143, 107}, {225, 225, 225},
    };
    return colours;
}

// There are 24 colours, so index 24 gives red again, as index 0 does. The index must not be
// negative.
QColor CToolFloorcastView::SeriesColour(int index)
{
    const QList<QColor> &colours = SeriesColours();
    return colours.at(index % colours.size());
}

// The leading space belongs to the text: it separates BSSID and band in the key that ShowRow and
// Delete put together.
QString CToolFloorcastView::BandText(int band)
{
    switch (band) {
    case 0:
    case 2:
        return QStringLiteral(" 11G");
    case 1:
        return QStringLiteral(" 11A");
    case 3:
        return QStringLiteral(" 11N");
    default:
        return QStringLiteral(" 11?");
    }
}

QString CToolFloorcastView::Text(int id)
{
    switch (id) {
    case kAlreadyListed:
        return QCoreApplication::translate("UserText", "This survey is already listed.", "63100");
    case kNothingSelected:
        return QCoreApplication::translate("UserText", "Select a survey or an access point first.", "63101");
    default:
        return {};
    }
}

CToolFloorcastView::CToolFloorcastView(CAirwardenDoc *document, QWidget *parent)
    : CViewBase(parent), m_document(document), m_tree(new CTreeListCtrl(this)), m_tab(new QTabWidget(this)),
      m_timeGraph(new CTimeGraph)
{
    m_tree->setObjectName(QStringLiteral("surveyList"));
    m_tree->InsertColumn(tr("LocationID(BSSID)"), 160);
    m_tree->InsertColumn(tr("Start Time(Band)"), 140);
    m_tree->InsertColumn(tr("Interval Time(avgRSSI)"), 140);
    m_tree->InsertColumn(tr("Lenth(MinRSSI)"), 140);
    m_tree->InsertColumn(tr("Description(MaxRSSI)"), 140);
    m_tree->InsertColumn(tr("Index"), 0);
    // Columns grow to show their texts whole while the list has room.
    CColumnFit::Attach(m_tree, m_tree->header());
    // In a scrolling widget the context menu event goes to the viewport, so the filter sits there
    // and not on the list itself.
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &CTreeListCtrl::RowClicked, this, &CToolFloorcastView::ShowRow);

    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPixelSize(14);
    m_tab->setFont(font);
    m_tab->setObjectName(QStringLiteral("graphTabs"));
    // The graph was created without a parent; adding it as a tab hands its ownership to the tab
    // widget.
    m_tab->addTab(m_timeGraph, tr("By DateTime"));
    m_timeGraph->setFont(QFont());
    m_timeGraph->SetTimeRange(QDateTime::currentDateTime(), kDivisions, kStartDivisionSeconds);
    m_timeGraph->SetYAxisRange(0, 100, 20);
    m_timeGraph->SetYAxisTitle(tr("RSSI"));
}

CToolFloorcastView::~CToolFloorcastView() = default;

// Placed by hand, without a layout: the list takes the upper half, then one pixel of gap, then the
// tabs. At height 401 the list gets 200, and the tabs start at 201 with 200.
void CToolFloorcastView::resizeEvent(QResizeEvent *event)
{
    CViewBase::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_tree->setGeometry(0, 0, w, h / 2);
    m_tab->setGeometry(0, h / 2 + 1, w, h - h / 2 - 1);
}

bool CToolFloorcastView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::ContextMenu) {
        const auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        QMenu menu(this);
        menu.addAction(tr("Load"), this, &CToolFloorcastView::Load);
        menu.addAction(tr("Delete"), this, &CToolFloorcastView::Delete);
        menu.exec(menuEvent->globalPos());
        // Handled here, so the event does not go on to the list as well.
        return true;
    }
    return CViewBase::eventFilter(watched, event);
}

qintptr CToolFloorcastView::OnViewMessage(const WindowMessage &message)
{
    if (message.message == WM_COMMAND) {
        // The low 16 bits of a WM_COMMAND's wParam hold the command ID. The result 1 reports it as
        // handled; other commands go to the base class.
        switch (int(message.wParam & 0xFFFF)) {
        case kLoad:
            Load();
            return 1;
        case kDelete:
            Delete();
            return 1;
        default:
            break;
        }
    }
    return CViewBase::OnViewMessage(message);
}

void CToolFloorcastView::Load()
{
    QFileDialog dialog(this, tr("Load"), QString(), tr("Floorcast Files (*.stp);;All Files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("stp"));
    // Cancelling leaves document and list untouched.
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    LoadFile(dialog.selectedFiles().constFirst());
}

// Looks at top-level rows only, so an access point's text cannot be taken for a location. The
// comparison is exact, including case.
CTreeListItem *CToolFloorcastView::FindSurveyRow(const QString &location) const
{
    for (int i = 0; i < m_tree->GetRootCount(); ++i) {
        CTreeListItem *root = m_tree->GetRootItem(i);
        if (root->Info().text == location)
            return root;
    }
    return nullptr;
}

// Besides Failed and Loaded the document can report another outcome, for which the last header is
// not taken as this file's. The survey is then found by the location in the file, and it still
// gets a row if the document has it and the list does not.
bool CToolFloorcastView::LoadFile(const QString &path)
{
    if (!m_document)
        return false;
    const CAirwardenDoc::SurveyLoad load = m_document->LoadSurveyFile(path, this);
    // Loading a survey does not count as an edit of the document.
    m_document->SetModifiedFlag(false);
    if (load == CAirwardenDoc::SurveyLoad::Failed)
        return false;   // the document told why
    const QString location =
        load == CAirwardenDoc::SurveyLoad::Loaded ? m_document->LastHeader().name : LocationOfFile(path);
    if (FindSurveyRow(location)) {
        ModalSeam::Information(this, Text(kAlreadyListed));
        return false;
    }
    const LoadedSurvey *survey = m_document->FindSurvey(location);
    if (!survey)
        return false;
    const SurveyHeader &header = m_document->LastHeader();
    // The length is in the header of a file loaded just now; otherwise it is shown as 0.
    const int length = load == CAirwardenDoc::SurveyLoad::Loaded ? header.valueB : 0;
    // The length counted from midnight gives the clock form: 3725 seconds are shown as
    // "01:02:05(3725 seconds)".
    const QString lengthText = QTime(0, 0).addSecs(length).toString(QStringLiteral("HH:mm:ss"));
    const QDateTime start = survey->date.ToDateTime();
    CTreeListItem *row = m_tree->InsertRootItem(
        {survey->name,
         {LocaleDateTime(start), tr("%1 seconds").arg(survey->valueA),
          QStringLiteral("%1(%2 seconds)").arg(lengthText).arg(length), survey->description},
         false,
         -1,
         {}});

    // One statistic per BSSID and band, in the order first heard.
    QList<SurveyApStatistic> statistics;
    // Holds positions in the statistics, not pointers, because appending may move the entries.
    // Samples A/0, B/0, A/0, A/1 (BSSID/band) give three statistics in the order A/0, B/0, A/1,
    // the first with a count of 2.
    QHash<QPair<QString, int>, qsizetype> byKey;
    for (const SurveySample &sample : survey->samples) {
        const QPair<QString, int> key(Bssid(sample), Band(sample));
        auto it = byKey.constFind(key);
        if (it == byKey.cend()) {
            // The size before the append is the index the new entry will have, so this must come
            // first.
            it = byKey.insert(key, statistics.size());
            statistics.append({Bssid(sample), Band(sample)});
        }
        statistics[*it].Add(Signal(sample));
    }
    for (const SurveyApStatistic &ap : std::as_const(statistics)) {
        // The texts fall under the bracketed parts of the headings. The band text must stay the
        // first after the BSSID, where ShowRow and Delete read it. The average is printed with six
        // decimals, 50 as "50.000000".
        m_tree->InsertItem(row,
                           {ap.bssid,
                            {BandText(ap.band), QString::asprintf("%f", double(ap.average)),
                             QString::number(ap.lowest), QString::number(ap.highest)},
                            false,
                            -1,
                            {}},
                           false);
    }
    ShowSurvey(*survey, QString());
    return true;
}

// A null key draws the whole survey, another key just that series. The test is for null, not
// empty: callers pass QString() for the whole survey, and "" would match as a key.
void CToolFloorcastView::ShowSurvey(const LoadedSurvey &survey, const QString &onlyKey)
{
    m_timeGraph->RemoveAllSeries();
    // A scan interval of 5 seconds makes a division 50 seconds and the axis 600 seconds long.
    m_timeGraph->SetTimeRange(survey.date.ToDateTime(), kDivisions, kDivisionIntervals * survey.valueA);
    m_timeGraph->SetTitle(survey.name);
    const QString startText = LocaleDateTime(survey.date.ToDateTime());
    // The colour follows the place in the full list of locations, so an access point keeps its
    // colour when shown alone: the third is blue either way.
    for (qsizetype i = 0; i < survey.locations.size(); ++i) {
        const QString &name = survey.locations.at(i);
        if (onlyKey.isNull() || name == onlyKey)
            m_timeGraph->AddSeries(0, name, SeriesColour(int(i)), startText);
    }
    for (const SurveySample &sample : survey.samples) {
        // Negative signals are raised to 0 before the conversion to unsigned, where -1 would
        // become 4294967295.
        if (onlyKey.isNull() || Key(sample) == onlyKey)
            m_timeGraph->AddSample(0, Key(sample), quint32(std::max(0, Signal(sample))), TimeText(sample), 1);
    }
    m_timeGraph->update();
}

// A survey row draws the whole survey, an access point row that one series. If the document no
// longer has the survey, the graph stays as it is.
void CToolFloorcastView::ShowRow(int row)
{
    CTreeListItem *item = m_tree->GetRowItem(row);
    if (!item || !m_document)
        return;
    if (m_tree->IsRootItem(item)) {
        m_tree->CheckChildren(item, row);
        if (const LoadedSurvey *survey = m_document->FindSurvey(item->Info().text))
            ShowSurvey(*survey, QString());
        return;
    }
    const CTreeListItem *parent = m_tree->GetParentItem(item);
    // The first column is the item's own text and GetItemText counts from the second, hence the
    // minus one.
    const QString key = item->Info().text + item->Info().GetItemText(kStart - 1);
    if (const LoadedSurvey *survey = m_document->FindSurvey(parent->Info().text))
        ShowSurvey(*survey, key);
}

void CToolFloorcastView::Delete()
{
    const int row = m_tree->GetFirstSelectedRow();
    CTreeListItem *item = m_tree->GetRowItem(row);
    if (!item) {
        ModalSeam::Information(this, Text(kNothingSelected));
        return;
    }
    if (!m_document) {
        // Without a document there is just the row to remove.
        m_tree->DeleteItem(item, row);
        return;
    }
    // The document is changed first, because its calls need the texts of the item that DeleteItem
    // then removes.
    if (m_tree->IsRootItem(item)) {
        m_document->RemoveSitePlan(item->Info().text);
    } else {
        const CTreeListItem *parent = m_tree->GetParentItem(item);
        m_document->RemoveSitePlanLocation(parent->Info().text,
                                           item->Info().text + item->Info().GetItemText(kStart - 1));
    }
    m_tree->DeleteItem(item, row);
}
