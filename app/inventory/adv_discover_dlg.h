#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CAdvDiscoverDlg;
}

// "Advanced Discover": the first and the last address of an SNMP discovery,
// with the community and time-out it will use (shown, not editable).
class CAdvDiscoverDlg : public QDialog
{
    Q_OBJECT
public:
    CAdvDiscoverDlg(const QString &start, const QString &end, const QString &community, int timeout,
                    QWidget *parent = nullptr);
    ~CAdvDiscoverDlg() override;

    // The range at "Start", first octet in the most significant byte.
    quint32 StartAddress() const { return m_start; }
    quint32 EndAddress() const { return m_end; }
    void SetRange(const QString &start, const QString &end);

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::CAdvDiscoverDlg> m_ui;
    quint32 m_start = 0;
    quint32 m_end = 0;
};
