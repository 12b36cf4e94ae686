#pragma once

#include <QDialog>

#include <memory>

class CADODatabase;
class CHistoryLogModel;

namespace Ui {
class CViewLogDlg;
}

// "View System Log": the action log (HistoryTable), newest first, every row
// or those of a range of days. Reads only.
class CViewLogDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CViewLogDlg(CADODatabase *database, QWidget *parent = nullptr);
    ~CViewLogDlg() override;

    CHistoryLogModel *Model() const { return m_model; }

    // "Search": the rows from the start of the From day to the end of the To day.
    void OnSearch();

private:
    void Fill(const QDateTime &from, const QDateTime &until);
    void FitEventNames();

    std::unique_ptr<Ui::CViewLogDlg> ui;
    CHistoryLogModel *m_model;
};
