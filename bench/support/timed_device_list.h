#pragma once

// The host's device list for the firmware benchmarks: every row selected,
// each change of the status column timed from the list's making.

#include "taskline/device_list_host.h"

#include <QElapsedTimer>
#include <QStringList>

#include <vector>

class TimedDeviceList : public DeviceListHost
{
public:
    static constexpr int kStatusColumn = 7;

    struct Change
    {
        qint64 at;
        QString status;
    };

    TimedDeviceList(const QStringList &ips, const QString &model)
        : m_cells(ips.size(), QStringList(9)), changes(ips.size())
    {
        for (qsizetype i = 0; i < ips.size(); ++i) {
            m_cells[i][0] = ips[i];
            m_cells[i][1] = model;
            m_cells[i][2] = QStringLiteral("024E56%1").arg(i + 1, 6, 16, QLatin1Char('0')).toUpper();
            m_cells[i][3] = QStringLiteral("255.0.0.0");
        }
        clock.start();
    }

    int RowCount() const override { return int(m_cells.size()); }
    QString ItemText(int row, int column) const override { return m_cells[row].value(column); }
    void SetItemText(int row, int column, const QString &text) override
    {
        m_cells[row][column] = text;
        if (column == kStatusColumn)
            changes[row].push_back({clock.elapsed(), text});
    }
    bool IsRowSelected(int) const override { return true; }
    DeviceRowAccess RowAccess(int) const override { return {}; }
    void ShowMessage(const QString &) override {}
    void SendInfoLine(const QString &) override {}

    // The time of the n-th change of the row to `status` (from 0), or -1.
    qint64 At(int row, const QString &status, int n) const
    {
        for (const Change &c : changes[row]) {
            if (c.status == status && n-- == 0)
                return c.at;
        }
        return -1;
    }

    QElapsedTimer clock;

private:
    std::vector<QStringList> m_cells;

public:
    std::vector<std::vector<Change>> changes;
};
