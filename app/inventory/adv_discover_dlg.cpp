/*
 * Fills the dialog from the caller's values and, on accept, turns both address fields into
 * numbers, closing only when the end is not below the start.
 */
#include "app/inventory/adv_discover_dlg.h"

#include "app/inventory/address_checks.h"
#include "app/inventory/inventory_texts.h"
#include "common/controls/modal_seam.h"
#include "ui_adv_discover_dlg.h"

CAdvDiscoverDlg::CAdvDiscoverDlg(const QString &start, const QString &end, const QString &community,
                                 int timeout, QWidget *parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAdvDiscoverDlg>())
{
    m_ui->setupUi(this);
    SetRange(start, end);
    m_ui->community->setText(community);
    m_ui->timeout->setValue(timeout);
}

// Defined here because destroying m_ui needs the complete Ui type.
CAdvDiscoverDlg::~CAdvDiscoverDlg() = default;

void CAdvDiscoverDlg::SetRange(const QString &start, const QString &end)
{
    m_ui->startIp->SetAddress(start);
    m_ui->endIp->SetAddress(end);
}

void CAdvDiscoverDlg::accept()
{
    const quint32 start = AddressNumber(m_ui->startIp->Address());
    const quint32 end = AddressNumber(m_ui->endIp->Address());
    if (start == 0 || end == 0) {
        ModalSeam::Error(this, InventoryText(InventoryTextId::RangeEmpty));
        m_ui->startIp->setFocus();
        return;
    }
    // Equal ends pass as a range of one address; a refusal leaves m_start and m_end as they were.
    if (end < start) {
        ModalSeam::Error(this, InventoryText(InventoryTextId::RangeReversed));
        return;
    }
    m_start = start;
    m_end = end;
    QDialog::accept();
}
