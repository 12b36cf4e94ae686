#pragma once

#include "templates/template_pages.h"
#include "templates/template_record.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>

class CTemplateManagerDlg;
class QDialog;
class QTabWidget;
class QWizard;

// The template editor: create mode is a wizard captioned "Create" whose
// page ids are the page orders (so Next always goes to the following page
// in the sheet, and Finish is reached on the Schedule page only); update
// mode is a dialog captioned "Update" with a tab per page, OK and Cancel.
// General, Device and Schedule are always there; the content pages come
// and go with the General page's boxes. Both run through ModalSeam.
class COptionSheet : public QObject
{
    Q_OBJECT
public:
    enum Mode { UpdateMode = 0, CreateMode = 1 };

    explicit COptionSheet(QWidget *parent = nullptr);
    ~COptionSheet() override;

    // Before Exec; create mode makes the wizard.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    // Opens a stored template (its row and its file's lines).
    void LoadTemplate(const QString &name);
    // Builds the window, fills the pages and runs it; QDialog::Accepted or
    // QDialog::Rejected.
    int Exec();
    // After anything but Cancel: the file and the rows as one unit, then the
    // manager's row and its timer. False, with nothing changed and the
    // reason shown, when the save cannot be done whole.
    bool SaveTemplate(CTemplateManagerDlg *manager);
    // Adds (in page order) or removes the page of a content kind.
    void ShowContentPage(int kind, bool show);

    TemplateRecord &Template() { return m_template; }
    QStringList &Lines() { return m_lines; }
    QString LoadedName() const { return m_loadedName; }
    bool IsNew() const { return m_isNew; }
    // The page-check switch: pages check their input when left only while on.
    bool Validating() const { return m_validate; }
    void SetValidating(bool on) { m_validate = on; }

    CProPageTemplet *Page(int order) const { return m_pages[order].data(); }
    CProDlgGeneral *General() const;
    CProDlgDeviceSel *Device() const;
    CProSchdulePage *Schedule() const;
    CProSystemPage *System() const;
    // The orders of the pages in the sheet, ascending.
    QList<int> PagesInSheet() const { return m_inSheet; }
    bool Contains(const CProPageTemplet *page) const;
    // The window (after Exec began): the wizard, or the dialog with its tabs.
    QDialog *Dialog() const { return m_dialog; }
    QWizard *Wizard() const;
    QTabWidget *Tabs() const { return m_tabs; }
    // The page shown now (its order), and a switch to another page of the
    // sheet as a click on its tab does (update mode); false when the page
    // left refuses.
    int CurrentOrder() const;
    bool SwitchTo(int order);
    // OK (update mode): checks the current page, then closes.
    bool Accept();

    // A step that runs inside the save's transaction just before it commits
    // (a throw from it undoes the save).
    void SetBeforeCommit(std::function<void()> step) { m_beforeCommit = std::move(step); }

private:
    void BuildWindow();
    void TabChanged(int index);
    QWidget *HolderOf(int order) const;

    TemplateRecord m_template;
    QStringList m_lines;
    QString m_loadedName;
    bool m_isNew = true;
    bool m_validate = true;
    int m_mode = UpdateMode;
    QWidget *m_parent;
    std::array<QPointer<CProPageTemplet>, TemplatePageOrder::Count> m_pages{};
    std::array<QPointer<QWidget>, TemplatePageOrder::Count> m_holders{};
    QList<int> m_inSheet;
    QPointer<QDialog> m_dialog;
    QTabWidget *m_tabs = nullptr;
    int m_shownTab = -1;
    bool m_switching = false;
    std::function<void()> m_beforeCommit;
};
