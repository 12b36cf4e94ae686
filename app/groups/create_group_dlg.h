#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

class CGroupsHost;
class QListWidget;

namespace Ui {
class CCreateGroupDlg;
}

// The "Create Group" dialog: makes a group in a category, or, in update mode,
// changes a group's remark and members. Members are users of UserTable and
// the shared entry "Everyone", which shows the group to every user. The
// dialog writes GroupTable and UserToGroupTable itself when "Ok" is pressed
// and logs the change; the caller changes the tree after Accepted.
class CCreateGroupDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CCreateGroupDlg(CGroupsHost &host, QWidget *parent = nullptr);
    ~CCreateGroupDlg() override;

    // A new group in the category (bigGroupTable ID and name), created by
    // `creator`; the members start as the shared entry.
    void StartCreate(int categoryId, const QString &categoryName, const QString &creator);
    // The group with this GroupID: its name fixed, its remark and members to
    // change.
    void StartUpdate(int groupId);

    // After Accepted: the group, and whether the logged-in user sees it (an
    // administrator always; anyone else when a member or when it is shared).
    int GroupId() const { return m_groupId; }
    QString GroupName() const { return m_groupName; }
    bool IsVisibleToUser() const { return m_visibleToUser; }

    // The list entries, for those who fill the dialog in (tests).
    QListWidget *AvailableList() const;
    QListWidget *SelectedList() const;

public slots:
    // "Ok": checks the name and writes the group.
    void accept() override;

private:
    void FillAvailable();
    void AddSelectedMember(const QString &name, int userId);
    void OnAdd();
    void OnRemove();
    bool SelectedHasUser(int userId) const;
    bool MembersShowGroupToUser() const;
    QList<int> SelectedUserIds() const;

    std::unique_ptr<Ui::CCreateGroupDlg> ui;
    CGroupsHost &m_host;
    bool m_createMode = true;
    int m_categoryId = 0;
    QString m_categoryName;
    int m_groupId = -1;
    QString m_groupName;
    bool m_visibleToUser = false;
};
