/*
 * Shows what one adapter hears and appends the keys of the picked rows to a list the caller passed
 * in. The disabled Refresh button doubles as the flag for a scan of the dialog's own: Refresh
 * disables it and sets the busy cursor, and Fill or the destructor reads it and takes the cursor
 * off again. The constructor starts the first scan, so rows appear later, when the source emits
 * ScanFinished.
 */
#include "tools/probewave/select_ap_dlg.h"

#include "common/controls/modal_seam.h"
#include "tools/probewave/engine/scan_source.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

CSelectApDlg::CSelectApDlg(IScanSource *source, const QString &serviceName, QStringList *selection, QWidget *parent)
    : QDialog(parent), m_source(source), m_serviceName(serviceName), m_selection(selection),
      m_list(new QTreeWidget(this)), m_refresh(new QPushButton(tr("&Refresh"), this))
{
    setWindowTitle(tr("Select "));
    auto *group = new QGroupBox(tr("Please select APs"), this);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_list);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({tr("BSSID"), tr("SSID"), tr("Channel"), tr("Authentication"), tr("RSSI"), tr("Band")});
    const int widths[] = {140, 160, 80, 120, 80, 80};
    for (int i = 0; i < 6; ++i)
        m_list->setColumnWidth(i, widths[i]);

    auto *select = new QPushButton(tr("&Select"), this);
    auto *cancel = new QPushButton(tr("&Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_refresh, select, cancel})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    OpenWideEnoughForEveryColumn();

    connect(m_refresh, &QPushButton::clicked, this, &CSelectApDlg::Refresh);
    connect(select, &QPushButton::clicked, this, &CSelectApDlg::Select);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Also fires for scans someone else started on this source; Fill tells them apart.
    connect(m_source, &IScanSource::ScanFinished, this, [this](const BssList &entries) { Fill(entries); });
    Refresh();
}

// 299 x 181 dialog units, wider where the columns need it: the band in the
// last one tells two radios of one access point apart.
void CSelectApDlg::OpenWideEnoughForEveryColumn()
{
    constexpr QSize kDialogSize(598, 362);
    // The six widths add up to 660, past the 598 of the dialog. For a moment they are made the
    // list's minimum, so that the size hint in the next step counts them; lifting it afterwards
    // lets the user narrow the dialog again.
    m_list->setMinimumWidth(m_list->header()->length() + 2 * m_list->frameWidth()
                            + m_list->verticalScrollBar()->sizeHint().width());
    resize(std::max(kDialogSize.width(), minimumSizeHint().width()), kDialogSize.height());
    m_list->setMinimumWidth(0);
}

CSelectApDlg::~CSelectApDlg()
{
    // Override cursors stack, so each one set has to be taken off exactly once.
    if (!m_refresh->isEnabled())
        QApplication::restoreOverrideCursor();   // closed while its scan was on its way
}

void CSelectApDlg::Refresh()
{
    if (!m_source->StartScan(m_serviceName))
        return;   // a scan is already on its way
    m_refresh->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void CSelectApDlg::Fill(const BssList &entries)
{
    if (m_refresh->isEnabled())
        return;   // not our scan
    QApplication::restoreOverrideCursor();
    m_refresh->setEnabled(true);
    m_list->clear();
    m_scanner.Load(entries);
    for (int i = 0; i < m_scanner.GetCount(); ++i) {
        const CApRecord *ap = m_scanner.GetAp(i);
        if (ap->GetSsid().isEmpty())
            continue;
        // Cells go in the order of Column, because Select reads them back by kBssid and kBand.
        new QTreeWidgetItem(m_list, {ap->MacText(), ap->GetSsid(), QString::number(ap->GetChannel()),
                                     ap->AnyPrivacy() ? tr("Yes") : tr("No"), QString::number(ap->DisplayedRssi()),
                                     ap->Band().text});
    }
    emit Filled();
}

void CSelectApDlg::Select()
{
    QList<QTreeWidgetItem *> rows;
    // Top to bottom, so the keys come in list order, not in the order of clicks.
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->isSelected())
            rows << m_list->topLevelItem(i);
    }
    // Both messages leave the dialog open and the caller's list as it was.
    if (rows.size() > kMaxSelected) {
        ModalSeam::Information(this, QString::asprintf("Only select %d APs, please remove some item", kMaxSelected));
        return;
    }
    if (rows.isEmpty()) {
        ModalSeam::Information(this, QStringLiteral("Please select AP!"));
        return;
    }
    // A key such as "00:11:22:33:44:55 11G" has to equal CApRecord::Key; the space comes with the
    // band's text.
    for (const QTreeWidgetItem *row : std::as_const(rows))
        m_selection->append(row->text(kBssid) + row->text(kBand));
    accept();
}
