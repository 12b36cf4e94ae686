#pragma once

#include <QDialog>

class CADODatabase;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// "Event Settings": the event definitions (EventTable) in a tree of their
// kinds. Level, status and description of every definition, the thresholds
// of the threshold event, and custom definitions (an enterprise trap's OID)
// are made, changed and deleted here. Database errors are shown; what failed
// is not stored.
class CEventSettingsDlg : public QDialog
{
    Q_OBJECT
public:
    // The standard trap definitions, in the tree's order.
    static const QStringList &StandardTrapNames();

    explicit CEventSettingsDlg(CADODatabase *db, QWidget *parent = nullptr);

    QTreeWidget *Tree() const { return m_tree; }
    // The node items: 0 standard traps, 1 system, 2 threshold, 3 custom.
    QTreeWidgetItem *KindNode(int kind) const;

    void OnSelChangedTree();
    void OnNew();
    void OnSave();
    void OnDelete();
    void OnThresholdEnable();

private:
    enum class Mode { Existing, New };

    void BuildTree();
    void AddStored(QTreeWidgetItem *node, int kind);
    void ShowDefinition(const QString &name, int nodeKind);
    void ReadStored(const QString &name);
    bool Check();
    bool IsBranchText(const QString &text) const;

    CADODatabase *m_db;
    QTreeWidget *m_tree;
    QComboBox *m_version;
    QLineEdit *m_name;
    QComboBox *m_generic;
    QButtonGroup *m_status;
    QLineEdit *m_oid;
    QLineEdit *m_description;
    QComboBox *m_level;
    QCheckBox *m_thresholdEnable;
    QSpinBox *m_ascending;
    QSpinBox *m_descending;
    QPushButton *m_new;
    QPushButton *m_save;
    QPushButton *m_delete;
    int m_kind = 0;
    Mode m_mode = Mode::Existing;
};
