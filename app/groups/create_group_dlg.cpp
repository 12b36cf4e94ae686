/*
 * Fills, checks and saves a form for a group and its members. StartCreate or StartUpdate picks the
 * mode and loads the lists, the two arrow buttons move users into and out of the member list, and
 * accept writes the result through CGroupStore. Both lists keep the user ID in each item's data,
 * and that ID is what gets saved; the shown name serves to recognise the logged-in user. One of
 * the two start methods has to run before the dialog is used, since the constructor does not fill
 * the lists.
 */
#include "app/groups/create_group_dlg.h"

#include "common/login_check.h"
#include "app/groups/group_store.h"
#include "app/groups/group_texts.h"
#include "app/groups/groups_host.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"

#include "ui_create_group_dlg.h"

namespace {

constexpr int kUserIdRole = Qt::UserRole;

QString WithoutLeadingBlanks(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

} // namespace

CCreateGroupDlg::CCreateGroupDlg(CGroupsHost &host, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::CCreateGroupDlg>()), m_host(host)
{
    ui->setupUi(this);
    ui->createDateEdit->setDateTime(QDateTime::currentDateTime());
    connect(ui->addButton, &QPushButton::clicked, this, &CCreateGroupDlg::OnAdd);
    connect(ui->removeButton, &QPushButton::clicked, this, &CCreateGroupDlg::OnRemove);
    connect(ui->okButton, &QPushButton::clicked, this, &CCreateGroupDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CCreateGroupDlg::reject);
}

CCreateGroupDlg::~CCreateGroupDlg() = default;

QListWidget *CCreateGroupDlg::AvailableList() const
{
    return ui->availableList;
}

QListWidget *CCreateGroupDlg::SelectedList() const
{
    return ui->selectedList;
}

// Resets both lists and the remark, so the start methods must call it before they add members.
// Without an open database the list of available users stays empty.
void CCreateGroupDlg::FillAvailable()
{
    ui->availableList->clear();
    ui->selectedList->clear();
    ui->remarkEdit->clear();
    CADODatabase *db = m_host.Database();
    if (!db || !db->IsOpen())
        return;
    try {
        for (const GroupMember &user : CGroupStore(*db).Users()) {
            auto *item = new QListWidgetItem(user.name, ui->availableList);
            item->setData(kUserIdRole, user.userId);
        }
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
    // Added after the query and outside the try block, so the shared entry is offered even when
    // reading the users fails.
    auto *shared = new QListWidgetItem(GroupText(GroupTextId::Everyone), ui->availableList);
    shared->setData(kUserIdRole, kSharedUserId);
}

void CCreateGroupDlg::StartCreate(int categoryId, const QString &categoryName, const QString &creator)
{
    m_createMode = true;
    m_categoryId = categoryId;
    m_categoryName = categoryName;
    setWindowTitle(tr("Create Group"));
    FillAvailable();
    AddSelectedMember(GroupText(GroupTextId::Everyone), kSharedUserId);
    ui->nameEdit->setEnabled(true);
    ui->createByEdit->setText(creator);
}

void CCreateGroupDlg::StartUpdate(int groupId)
{
    m_createMode = false;
    m_groupId = groupId;
    setWindowTitle(tr("Update Group"));
    FillAvailable();
    ui->nameEdit->setEnabled(false);
    CADODatabase *db = m_host.Database();
    if (!db || !db->IsOpen())
        return;
    try {
        CGroupStore store(*db);
        const GroupRecord group = store.FindGroup(groupId);
        m_groupName = group.name;
        ui->nameEdit->setText(group.name);
        ui->remarkEdit->setText(group.description);
        ui->createDateEdit->setDateTime(group.createDate);
        ui->createByEdit->setText(group.createBy);
        // The shared entry is recognised by its ID and shown with the current text instead of the
        // stored name.
        for (const GroupMember &member : store.Members(groupId))
            AddSelectedMember(member.userId == kSharedUserId ? GroupText(GroupTextId::Everyone) : member.name,
                              member.userId);
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
}

void CCreateGroupDlg::AddSelectedMember(const QString &name, int userId)
{
    auto *item = new QListWidgetItem(name, ui->selectedList);
    item->setData(kUserIdRole, userId);
}

// Compares IDs and not names, so two users with the same name can both be members.
bool CCreateGroupDlg::SelectedHasUser(int userId) const
{
    for (int i = 0; i < ui->selectedList->count(); ++i) {
        if (ui->selectedList->item(i)->data(kUserIdRole).toInt() == userId)
            return true;
    }
    return false;
}

// ">>": each chosen user joins the members once.
void CCreateGroupDlg::OnAdd()
{
    for (int i = 0; i < ui->availableList->count(); ++i) {
        const QListWidgetItem *item = ui->availableList->item(i);
        const int userId = item->data(kUserIdRole).toInt();
        if (item->isSelected() && !SelectedHasUser(userId))
            AddSelectedMember(item->text(), userId);
    }
}

// "<<": the chosen member leaves, unless it is the logged-in user, who would
// lock himself out of the group.
void CCreateGroupDlg::OnRemove()
{
    QListWidgetItem *item = ui->selectedList->currentItem();
    // An item can be current without being selected, for example after the selection was cleared
    // with Ctrl and a click; such an item is not removed.
    if (!item || !item->isSelected())
        return;
    if (item->text().compare(m_host.UserName(), Qt::CaseInsensitive) == 0)
        return;
    // Deleting a list item also takes it out of its list widget.
    delete item;
}

QList<int> CCreateGroupDlg::SelectedUserIds() const
{
    QList<int> ids;
    for (int i = 0; i < ui->selectedList->count(); ++i)
        ids << ui->selectedList->item(i)->data(kUserIdRole).toInt();
    return ids;
}

// Reads the member list as it stands in the dialog, not the database, so it gives the answer for
// the members being saved.
bool CCreateGroupDlg::MembersShowGroupToUser() const
{
    if (m_host.UserLevel() == kLevelAdministrator || SelectedHasUser(kSharedUserId))
        return true;
    for (int i = 0; i < ui->selectedList->count(); ++i) {
        if (ui->selectedList->item(i)->text().compare(m_host.UserName(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CCreateGroupDlg::accept()
{
    // Only blanks in front are dropped: "  Lab 1 " becomes "Lab 1 ", and a name of nothing but
    // blanks becomes empty and is refused.
    const QString name = WithoutLeadingBlanks(ui->nameEdit->text());
    if (name.isEmpty()) {
        ModalSeam::Information(this, GroupText(GroupTextId::GroupNameEmpty));
        return;
    }
    CADODatabase *db = m_host.Database();
    if (!db)
        return;
    try {
        CGroupStore store(*db);
        if (m_createMode) {
            // A negative ID means not found. The search is limited to the category, so the same
            // name may exist in another one.
            if (store.FindGroup(name, m_categoryId).groupId >= 0) {
                ModalSeam::Information(this, GroupText(GroupTextId::GroupExists));
                return;
            }
            GroupRecord group;
            group.name = name;
            group.description = ui->remarkEdit->text();
            group.createDate = QDateTime::currentDateTime();
            group.createBy = ui->createByEdit->text();
            group.category = m_categoryId;
            m_groupId = store.CreateGroup(group, SelectedUserIds());
            m_groupName = name;
            m_visibleToUser = MembersShowGroupToUser();
            m_host.AppLog(QLatin1String(kGroupLogCategory),
                          QStringLiteral("Add Group:%1/%2").arg(m_categoryName, name));
        } else {
            // A group deleted meanwhile gets no member rows of its own.
            if (store.FindGroup(m_groupId).groupId >= 0)
                store.UpdateGroup(m_groupId, ui->remarkEdit->text(), SelectedUserIds());
            m_visibleToUser = MembersShowGroupToUser();
            m_host.AppLog(QLatin1String(kGroupLogCategory), QStringLiteral("Update Group:%1").arg(m_groupName));
        }
    } catch (const CADOException &e) {
        // After an error the dialog closes as rejected, so the caller gets no Accepted result and
        // has no reason to change its tree.
        ModalSeam::Error(this, e.GetErrorText());
        QDialog::reject();
        return;
    }
    // The base class is named because a plain accept() would call this method again.
    QDialog::accept();
}
