#pragma once

#include "common/snmp_var_list.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CPageBinder;
class QFormLayout;
class QLabel;
class QStatusBar;

// The base of a plug-in window's settings pages: its title (which the
// window's title strip shows), a form of fields, and the binders that read the page's MIB tables
// from the device the window works on. Refresh reads them (asynchronously);
// the page is busy while one of them talks to the device.
class CPluginPage : public QWidget
{
    Q_OBJECT
public:
    explicit CPluginPage(const QString &title, QWidget *parent = nullptr);
    ~CPluginPage() override;

    QString Title() const { return m_title; }
    // Reads the page's settings from the device (the module's agent).
    virtual void Refresh();
    // True while one of the page's binders has a request out.
    virtual bool IsBusy() const;
    // Where the binders write their status lines (the frame's status pane).
    void SetStatusBar(QStatusBar *statusBar);
    // A text in that status pane (nothing without one).
    void ShowStatus(const QString &text);

protected:
    // A binder of a MIB table, a child of the page.
    CPageBinder *AddBinder(const SnmpVarEntry *table, int listType = SVT_SV, int keyCount = 0,
                           const QString &name = QString());
    // A labelled field in the page's form; the page owns it.
    void AddRow(const QString &label, QWidget *field);
    QFormLayout *Form() const { return m_form; }

private:
    QString m_title;
    QFormLayout *m_form;
    QList<QPointer<CPageBinder>> m_binders;
    QPointer<QStatusBar> m_statusBar;
};
