#pragma once

#include "app/admin/option_page.h"

#include <QList>

#include <memory>

class QLineEdit;

namespace Ui {
class COptionAdvancePage;
}

// The Advanced page: the time allowances of device operations, the FTP
// server the devices fetch files from (the program's own or a remote one,
// which "Test" tries), and whether the user interface stays in English.
class COptionAdvancePage : public COptionPage
{
    Q_OBJECT
public:
    // One time allowance: its range in seconds and the "&Default" value.
    struct TimeField
    {
        const char *value;   // AdvanceSystem\<value>
        int min;
        int max;
        int defaultSeconds;
    };
    static const QList<TimeField> &TimeFields();

    explicit COptionAdvancePage(const AdminContext &context, QWidget *parent = nullptr);
    ~COptionAdvancePage() override;

    QString Caption() const override { return tr("Advanced"); }
    bool OnApply() override;

    // The time fields in the order of TimeFields().
    QList<QLineEdit *> TimeEdits() const;

    void OnDefault();
    // Tries the remote server; the answer comes as a message box when the
    // try ends (TestFinished).
    void OnTest();
    bool IsTestRunning() const { return m_testRunning; }

signals:
    void TestFinished();

protected:
    void OnInitDialog() override;

private:
    void UpdateRemoteControls();

    std::unique_ptr<Ui::COptionAdvancePage> ui;
    bool m_testRunning = false;
};
