#pragma once

#include "plugins/trx5720/pages/trx_page.h"

#include <QStringList>

#include <functional>

class CNotifyComboBox;
class CNotifyListCtrl;
class QLabel;
class QTreeWidget;

namespace Trx5720 {

// A list the device builds on request (the client and WDS information
// pages): after what the page needs first (its heading), the refresh object
// is set to "get" and, once the device took it, the table is walked into a
// hidden list whose rows the visible list shows. The visible list changes
// only after a walk that succeeded. The "Refresh" button reads it again.
class CTrxListPage : public CTrxPage
{
    Q_OBJECT
public:
    struct Layout
    {
        const char *title;
        const char *refreshText;           // the status text as the refresh starts
        const SnmpVarEntry *refreshTable;  // MVT_SV: the refresh object
        const SnmpVarEntry *table;         // MVT_UMV, one key: the index first
        int refreshTimeout;                // hundredths
        QList<QPair<const char *, int>> columns;  // caption, width
    };
    CTrxListPage(const Layout &layout, QWidget *parent);

    QTreeWidget *VisibleList() const { return m_visible; }
    QLabel *Heading() const { return m_heading; }

protected:
    // Runs `go` once the page's heading is ready (the device's band, the
    // radio's channel).
    virtual void BeforeRefresh(std::function<void()> go) { go(); }
    // The visible texts of a walked row (`cell(column)`: the hidden list's
    // column, 0 the index).
    virtual QStringList RowTexts(const std::function<QString(int)> &cell) const = 0;
    // After the visible list was filled.
    virtual void Filled() {}
    const CNotifyListCtrl *Walked() const { return m_hidden; }

    bool ReadsInTurn() const override { return true; }
    void OnLoaded(const SnmpResult &result) override;

private:
    void StartRefreshSet();
    void OnRefreshSet(const SnmpResult &result);
    void OnTableLoaded(const SnmpResult &result);

    Layout m_layout;
    QLabel *m_heading = nullptr;
    QTreeWidget *m_visible = nullptr;
    CNotifyListCtrl *m_hidden = nullptr;
    CPageBinder *m_refresh = nullptr;
    CNotifyComboBox *m_refreshSelector = nullptr;
    CPageBinder *m_table = nullptr;
};

// The stations associated with the radio, counted, under the band's
// heading; the list is offered to the MAC access list page.
class CClientInfoPage : public CTrxListPage
{
    Q_OBJECT
    Q_PROPERTY(QStringList stations READ Stations)
public:
    explicit CClientInfoPage(QWidget *parent = nullptr);

    // Reads the device's band for the heading; the band text or empty.
    void SetBandSource(std::function<void(std::function<void(const QString &)>)> source);
    // The MAC texts of the last successful read, in the device's order.
    QStringList Stations() const { return m_stations; }

protected:
    void BeforeRefresh(std::function<void()> go) override;
    QStringList RowTexts(const std::function<QString(int)> &cell) const override;
    void Filled() override;

private:
    std::function<void(std::function<void(const QString &)>)> m_bandSource;
    QStringList m_stations;
    QLabel *m_count = nullptr;
};

// The radio's WDS links under a title naming its channel and frequency;
// with the radio's encryption off every link shows "None".
class CWdsInfoPage : public CTrxListPage
{
    Q_OBJECT
public:
    explicit CWdsInfoPage(QWidget *parent = nullptr);

    using SummarySource = std::function<void(
        std::function<void(const QString &frequency, const QString &encryption, const QString &channel)>)>;
    void SetSummarySource(SummarySource source);

protected:
    void BeforeRefresh(std::function<void()> go) override;
    QStringList RowTexts(const std::function<QString(int)> &cell) const override;

private:
    SummarySource m_summarySource;
    QString m_encryption;
};

} // namespace Trx5720
