#pragma once

#include "app/core/view_base.h"

#include <QColor>
#include <QList>
#include <QString>

class CAirwardenDoc;
class CTimeGraph;
class CTreeListCtrl;
class CTreeListItem;
class QTabWidget;
struct LoadedSurvey;

// The signal of one access point on one band over a survey.
struct SurveyApStatistic
{
    QString bssid;
    int band = 0;
    int total = 0;
    int count = 0;
    float average = 0;
    int highest = 0;
    int lowest = 0;

    void Add(int value);
};

// The survey view: the site surveys loaded from survey files (".stp") into
// the document, one row per survey with its location, start time, scan
// interval, length and description, and under it one row per access point
// and band with its average, lowest and highest signal. Below, a time graph
// draws the signal of a survey's access points, or of one access point when
// its row is clicked. Right-click the list to load a file or delete a row.
class CToolFloorcastView : public CViewBase
{
    Q_OBJECT
public:
    enum Command { kLoad = 33422, kDelete = 33424 };
    // Message texts.
    enum Text { kAlreadyListed = 63100, kNothingSelected = 63101 };

    // The colours of a survey's series, in order; series beyond the last
    // start again at the first.
    static const QList<QColor> &SeriesColours();
    static QColor SeriesColour(int index);
    // " 11G" for band 0 and 2, " 11A" for 1, " 11N" for 3, else " 11?".
    static QString BandText(int band);
    static QString Text(int id);

    explicit CToolFloorcastView(CAirwardenDoc *document, QWidget *parent = nullptr);
    ~CToolFloorcastView() override;

    // "Load": asks for a survey file and loads it.
    void Load();
    // Loads the survey file at `path`: its row and access points in the
    // list, its signal in the graph. False when it added nothing.
    bool LoadFile(const QString &path);
    // "Delete": the selected survey or access point, from list and document.
    void Delete();
    // What a click on a row shows.
    void ShowRow(int row);

    CTreeListCtrl *TreeList() const { return m_tree; }
    CTimeGraph *TimeGraph() const { return m_timeGraph; }

    qintptr OnViewMessage(const WindowMessage &message) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowSurvey(const LoadedSurvey &survey, const QString &onlyKey);
    CTreeListItem *FindSurveyRow(const QString &location) const;

    CAirwardenDoc *m_document;
    CTreeListCtrl *m_tree;
    QTabWidget *m_tab;
    CTimeGraph *m_timeGraph;
};
