#pragma once

#include "app/admin/admin_context.h"

#include <QDialog>
#include <QList>

#include <memory>

class COptionPage;
class COptionSysPage;
class COptionConfigPage;
class COptionDbPage;
class COptionAdvancePage;
class QAbstractButton;

namespace Ui {
class COptionSheet;
}

// The modal sheet "Options": General for everyone; Module, Database
// Maintenance and Advanced for administrators and managers. OK and Apply ask
// every page shown so far to apply; a page that refuses is brought to the
// front and the sheet stays open.
class COptionSheet : public QDialog
{
    Q_OBJECT
public:
    explicit COptionSheet(const AdminContext &context, QWidget *parent = nullptr);
    ~COptionSheet() override;

    QList<COptionPage *> Pages() const { return m_pages; }
    COptionSysPage *SysPage() const { return m_sysPage; }
    COptionConfigPage *ConfigPage() const { return m_configPage; }
    COptionDbPage *DbPage() const { return m_dbPage; }
    COptionAdvancePage *AdvancePage() const { return m_advancePage; }
    // Brings a page to the front (and initialises it, as the user's click would).
    void SetActivePage(COptionPage *page);

    // The Apply button: true when every page shown applied.
    bool Apply();

public slots:
    // OK: applies, and closes when every page applied.
    void accept() override;

private:
    void AddPage(COptionPage *page);
    void OnPageChanged(int index);
    void OnButton(QAbstractButton *button);
    void UpdateApplyButton();

    std::unique_ptr<Ui::COptionSheet> ui;
    AdminContext m_context;
    QList<COptionPage *> m_pages;
    COptionSysPage *m_sysPage = nullptr;
    COptionConfigPage *m_configPage = nullptr;
    COptionDbPage *m_dbPage = nullptr;
    COptionAdvancePage *m_advancePage = nullptr;
};
