/*
 * Fills one list from a database table and lets the user copy entries from it into a second list,
 * whose texts become the dialog's result. The constructor builds the widgets and reads the table
 * once through ReadOffered; after that OnSelect and OnUnselect change just the chosen list. The
 * texts are copied out in accept, right before the dialog closes, so Result is empty until the
 * user confirms.
 */
#include "app/monitoring/select_event_dlg.h"

#include "app/models/event_texts.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

bool AddUniqueEntry(QListWidget *list, const QString &entry)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(entry, Qt::CaseInsensitive) == 0)
            return false;
    }
    list->addItem(entry);
    return true;
}

CSelectEventDlg::CSelectEventDlg(CADODatabase *db, Mode mode, QWidget *parent)
    : QDialog(parent), m_offered(new QListWidget(this)), m_chosen(new QListWidget(this))
{
    const bool devices = mode == Mode::Device;
    setWindowTitle(devices ? EventText(EventTextId::SelectDevice) : QStringLiteral("Select Event"));
    m_offered->setObjectName(QStringLiteral("offered"));
    m_chosen->setObjectName(QStringLiteral("chosen"));
    auto *all = new QGroupBox(devices ? EventText(EventTextId::AllDevice) : QStringLiteral("All Event"), this);
    (new QVBoxLayout(all))->addWidget(m_offered);
    auto *selected =
        new QGroupBox(devices ? EventText(EventTextId::SelectedDevice) : QStringLiteral("Selected Event"), this);
    (new QVBoxLayout(selected))->addWidget(m_chosen);
    auto *select = new QPushButton(QStringLiteral("Select"), this);
    auto *unselect = new QPushButton(QStringLiteral("UnSelect"), this);
    connect(select, &QPushButton::clicked, this, &CSelectEventDlg::OnSelect);
    connect(unselect, &QPushButton::clicked, this, &CSelectEventDlg::OnUnselect);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(select);
    middle->addWidget(unselect);
    middle->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectEventDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSelectEventDlg::reject);
    auto *grid = new QGridLayout(this);
    grid->addWidget(all, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addWidget(selected, 0, 2);
    grid->addWidget(buttons, 1, 0, 1, 3);
    // The layout is complete by now, so a message box raised by a failed read gets a finished
    // dialog as its parent.
    ReadOffered(db, mode);
}

void CSelectEventDlg::ReadOffered(CADODatabase *db, Mode mode)
{
    // Without a database the dialog still opens, with nothing to offer.
    if (!db)
        return;
    try {
        CADORecordset rs(db);
        rs.Open(mode == Mode::Device ? QStringLiteral("SELECT IPAddress FROM DeviceTable ORDER BY DeviceID")
                                     : QStringLiteral("SELECT eventName FROM EventTable ORDER BY EventID"));
        // Rows added before an exception stay in the list, so a read that breaks off halfway still
        // offers what it had reached.
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QString value;
            rs.GetFieldValue(0, value);
            m_offered->addItem(value);
        }
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
}

void CSelectEventDlg::OnSelect()
{
    // The text is copied and the offered entry stays where it is. Selecting it a second time
    // changes nothing, because AddUniqueEntry refuses the duplicate.
    if (QListWidgetItem *item = m_offered->currentItem())
        AddUniqueEntry(m_chosen, item->text());
}

void CSelectEventDlg::OnUnselect()
{
    // takeItem hands the item over to the caller, so it has to be deleted here. The offered list
    // needs no update, since its entry never left.
    if (QListWidgetItem *item = m_chosen->currentItem())
        delete m_chosen->takeItem(m_chosen->row(item));
}

void CSelectEventDlg::accept()
{
    for (int i = 0; i < m_chosen->count(); ++i)
        m_result << m_chosen->item(i)->text();
    QDialog::accept();
}
