/*
 * Builds the search form and turns its choices into an EventFilter. Both combo boxes put "All" in
 * front of their values, so their indexes run one ahead of the filter's kind and level. accept()
 * holds back a reversed range of days, so the caller reads Filter() after the dialog was accepted
 * and while it still exists.
 */
#include "app/monitoring/event_search_dlg.h"

#include "app/models/event_texts.h"
#include "common/controls/modal_seam.h"
#include "common/controls/notify_ip_address_ctrl.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit *DatePicker(QWidget *parent, const QString &name)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

} // namespace

CEventSearchDlg::CEventSearchDlg(QWidget *parent)
    : QDialog(parent), m_kind(new QComboBox(this)), m_level(new QComboBox(this)),
      m_start(DatePicker(this, QStringLiteral("startTime"))), m_end(DatePicker(this, QStringLiteral("endTime"))),
      m_node(new CNotifyIPAddressCtrl(this))
{
    setWindowTitle(QStringLiteral("Event Search"));
    m_kind->setObjectName(QStringLiteral("eventType"));
    // The position carries the value: kind k sits at index k + 1, so these entries must stay in
    // the order of the kinds 0 to 3.
    m_kind->addItems({QStringLiteral("All"), QStringLiteral("StandardTrap"), QStringLiteral("System Event"),
                      QStringLiteral("Threshold Event"), QStringLiteral("Private")});
    m_level->setObjectName(QStringLiteral("eventLevel"));
    m_level->addItem(QStringLiteral("All"));
    for (int level = 0; level < 4; ++level)
        m_level->addItem(GetEventLevelText(level));
    m_node->setObjectName(QStringLiteral("nodeIp"));
    // The form opens with any device chosen; Filter() compares against this same constant.
    m_node->SetAddress(QLatin1String(kAnyNodeAddress));

    auto *group = new QGroupBox(QStringLiteral("Search Parameter"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Event Type"), m_kind);
    form->addRow(QStringLiteral("Event Level"), m_level);
    form->addRow(QStringLiteral("Start Time"), m_start);
    form->addRow(QStringLiteral("End Time"), m_end);
    form->addRow(QStringLiteral("Node IP"), m_node);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Search"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CEventSearchDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEventSearchDlg::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

int CEventSearchDlg::KindIndex() const
{
    return m_kind->currentIndex();
}

int CEventSearchDlg::LevelIndex() const
{
    return m_level->currentIndex();
}

QDate CEventSearchDlg::StartDate() const
{
    return m_start->date();
}

QDate CEventSearchDlg::EndDate() const
{
    return m_end->date();
}

QString CEventSearchDlg::NodeAddress() const
{
    return m_node->Address();
}

EventFilter CEventSearchDlg::Filter() const
{
    EventFilter filter;
    filter.scope = EventFilter::Scope::Search;
    // "All" at index 0 becomes -1, "Private" at index 4 becomes kind 3; the level is shifted the
    // same way.
    filter.kind = KindIndex() - 1;
    filter.level = LevelIndex() - 1;
    filter.from = QDateTime(StartDate(), QTime(0, 0));
    // Midnight after the end day, so that the whole end day is covered: the 5th to the 5th gives
    // the 5th 00:00 until the 6th 00:00.
    filter.until = QDateTime(EndDate().addDays(1), QTime(0, 0));
    if (NodeAddress() != QLatin1String(kAnyNodeAddress))
        filter.source = NodeAddress();
    return filter;
}

void CEventSearchDlg::accept()
{
    // Equal days pass and search that one day. Returning without QDialog::accept() keeps the
    // dialog open with its choices.
    if (StartDate() > EndDate()) {
        ModalSeam::Information(this, EventText(EventTextId::StartAfterEnd));
        return;
    }
    QDialog::accept();
}
