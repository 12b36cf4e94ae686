#pragma once

#include "app/core/view_base.h"

#include <QObject>
#include <QStringList>

class CReportHost;
class QComboBox;

// The base of the reports: the host, and a call of OnShownAgain each time
// the frame shows the report again after its first showing.
class CReportView : public CViewBase
{
    Q_OBJECT
public:
    CReportView(CReportHost &host, QWidget *parent);

    // WM_VIEW_NOTICE goes to OnNotice; WM_DEVICE_STATE asks the frame for
    // the basic-configuration poll where the report draws the radios.
    qintptr OnViewMessage(const WindowMessage &message) override;

protected:
    // A poll's notice (type 0 basic configuration, 1 clients; record as sent).
    virtual void OnNotice(quintptr type, qintptr record)
    {
        Q_UNUSED(type);
        Q_UNUSED(record);
    }
    void showEvent(QShowEvent *event) override;
    // The report is shown again (not the first time).
    virtual void OnShownAgain() {}
    bool IsGuest() const;

    CReportHost &m_host;
    bool m_initialised = false;
    bool m_pollOnDeviceState = false;

private:
    bool m_shownOnce = false;
};

// The group-type and group choices of a report (report_choices.h): filled
// from the host, Changed after the user picked another group type or group.
// A database error while filling is shown with the layer's text and leaves
// "All Group" alone.
class CGroupChoice : public QObject
{
    Q_OBJECT
public:
    CGroupChoice(CReportHost &host, QWidget *parent);

    // Both choices anew, the first entries chosen (no Changed).
    void Fill();
    // The group choice for the chosen type anew, "All Group" chosen (no Changed).
    void FillGroups();
    void SetEnabled(bool enabled);

    int Type() const;
    QString Group() const;
    // The group choice's entries after "All Group".
    QStringList OtherGroups() const;

    QComboBox *TypeBox() const { return m_type; }
    QComboBox *GroupBox() const { return m_group; }

signals:
    void Changed();

private:
    CReportHost &m_host;
    QWidget *m_parent;
    QComboBox *m_type;
    QComboBox *m_group;
    bool m_filling = false;
};
