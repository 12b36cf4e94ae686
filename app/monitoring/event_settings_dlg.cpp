/*
 * Edits the rows of EventTable through a tree and a form beside it. BuildTree fills the tree once,
 * with fixed names for the standard traps and the threshold event and stored names for the system
 * and custom kinds. Choosing a definition runs OnSelChangedTree, ShowDefinition and ReadStored,
 * which lock or unlock the controls and load the stored row. m_kind and m_mode carry the outcome
 * of that choice, or of OnNew, over to OnSave, where they decide the stored kind and whether a row
 * is updated or inserted. Definitions are looked up by name, so a new one must have a name that
 * the table does not hold yet.
 */
#include "app/monitoring/event_settings_dlg.h"

#include "app/models/event_texts.h"
#include "common/controls/modal_seam.h"
#include "platform/ado_database.h"
#include "platform/ado_exception.h"
#include "platform/ado_recordset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// The kinds are used in three places that must agree: as EventType in the table, as index into
// kNodeTexts and as position of the node below the tree's root.
constexpr int kStandardKind = 0;
constexpr int kSystemKind = 1;
constexpr int kThresholdKind = 2;
constexpr int kCustomKind = 3;
// Index of "EnterpriseSpecific(6)" in the generic trap box, whose entries stand at their own trap
// numbers.
constexpr int kEnterpriseSpecific = 6;
// Both the index of "SNMP V2C" in the version box and the SnmpVersion value stored for it; every
// other stored value is shown as V1.
constexpr int kVersion2c = 1;
constexpr int kMaxName = 50;
constexpr int kMaxOid = 100;
constexpr int kMaxDescription = 250;
constexpr char kThresholdEventName[] = "TransmitThreshold";
constexpr char kVersion2Marker[] = "(snmpv2)";

// The node texts of the tree, by kind.
constexpr int kNodeTexts[] = {EventTextId::StandardTrap, EventTextId::SystemEvent, EventTextId::ThresholdEvent,
                              EventTextId::Private};

// Which item a tree item is: its node's kind (a node or a definition), or -1
// for the root.
constexpr int kKindRole = Qt::UserRole + 1;
// Set on the four kind nodes only. An item without it gives an invalid QVariant, which reads as
// false, so the root and the definitions count as no node.
constexpr int kIsNodeRole = Qt::UserRole + 2;

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The part of a name before "(snmpv2)" has to begin an entry of the generic trap box,
// because ShowDefinition finds the entry by that text.
const QStringList &CEventSettingsDlg::StandardTrapNames()
{
    static const QStringList names = {
        QStringLiteral("ColdStart"),          QStringLiteral("WarmStart"),
        QStringLiteral("LinkDown"),           QStringLiteral("LinkUp"),
        QStringLiteral("AuthenticationFailure"), QStringLiteral("EgpNeighborLoss"),
        QStringLiteral("ColdStart(snmpv2)"),  QStringLiteral("WarmStart(snmpv2)"),
        QStringLiteral("LinkDown(snmpv2)"),   QStringLiteral("LinkUp(snmpv2)"),
        QStringLiteral("AuthenticationFailure(snmpv2)"),
    };
    return names;
}

CEventSettingsDlg::CEventSettingsDlg(CADODatabase *db, QWidget *parent)
    : QDialog(parent), m_db(db), m_tree(new QTreeWidget(this)), m_version(new QComboBox(this)),
      m_name(new QLineEdit(this)), m_generic(new QComboBox(this)), m_status(new QButtonGroup(this)),
      m_oid(new QLineEdit(this)), m_description(new QLineEdit(this)), m_level(new QComboBox(this)),
      m_thresholdEnable(new QCheckBox(QStringLiteral("Threshold Enable"), this)), m_ascending(new QSpinBox(this)),
      m_descending(new QSpinBox(this)), m_new(new QPushButton(QStringLiteral("New"), this)),
      m_save(new QPushButton(QStringLiteral("Save"), this)), m_delete(new QPushButton(QStringLiteral("Delete"), this))
{
    setWindowTitle(QStringLiteral("Event Settings"));
    m_tree->setObjectName(QStringLiteral("eventTree"));
    m_tree->setHeaderHidden(true);
    m_version->setObjectName(QStringLiteral("snmpVersion"));
    m_version->addItems({QStringLiteral("SNMP V1"), QStringLiteral("SNMP V2C")});
    m_name->setObjectName(QStringLiteral("eventName"));
    m_name->setMaxLength(kMaxName);
    m_generic->setObjectName(QStringLiteral("trapGeneric"));
    // Each entry's index equals the number in its brackets; OnNew and ShowDefinition select by
    // that number.
    m_generic->addItems({QStringLiteral("ColdStart(0)"), QStringLiteral("WarmStart(1)"), QStringLiteral("LinkDown(2)"),
                         QStringLiteral("LinkUp(3)"), QStringLiteral("AuthenticationFailure(4)"),
                         QStringLiteral("EgpNeighborLoss(5)"), QStringLiteral("EnterpriseSpecific(6)")});
    m_oid->setObjectName(QStringLiteral("oid"));
    m_oid->setMaxLength(kMaxOid);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setMaxLength(kMaxDescription);
    m_level->setObjectName(QStringLiteral("level"));
    // The index is the level itself, without an "All" entry, so it is stored and read back as
    // EventLevel unchanged.
    for (int level = 0; level < 4; ++level)
        m_level->addItem(GetEventLevelText(level));
    m_thresholdEnable->setObjectName(QStringLiteral("thresholdEnable"));
    m_ascending->setObjectName(QStringLiteral("ascending"));
    m_descending->setObjectName(QStringLiteral("descending"));
    for (QSpinBox *box : {m_ascending, m_descending})
        box->setRange(0, 100);
    m_new->setObjectName(QStringLiteral("newButton"));
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    auto *enable = new QRadioButton(QStringLiteral("Enable"), this);
    auto *disable = new QRadioButton(QStringLiteral("Disable"), this);
    enable->setObjectName(QStringLiteral("statusEnable"));
    disable->setObjectName(QStringLiteral("statusDisable"));
    // The button ids are the stored Status values, 0 for Enable and 1 for Disable; ReadStored and
    // OnSave use them directly.
    m_status->addButton(enable, 0);
    m_status->addButton(disable, 1);
    enable->setChecked(true);

    auto *treeGroup = new QGroupBox(QStringLiteral("Event"), this);
    (new QHBoxLayout(treeGroup))->addWidget(m_tree);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(enable);
    statusRow->addWidget(disable);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("SnmpVersion"), m_version);
    form->addRow(QStringLiteral("Event Name"), m_name);
    form->addRow(QStringLiteral("Trap Generic"), m_generic);
    form->addRow(QStringLiteral("Status"), statusRow);
    form->addRow(QStringLiteral("OID"), m_oid);
    form->addRow(QStringLiteral("Description"), m_description);
    form->addRow(QStringLiteral("Level"), m_level);
    form->addRow(m_thresholdEnable);
    form->addRow(QStringLiteral("Ascending"), m_ascending);
    form->addRow(QStringLiteral("Descending"), m_descending);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_new, m_save, m_delete, close})
        buttons->addWidget(button);
    auto *layout = new QGridLayout(this);
    layout->addWidget(treeGroup, 0, 0, 2, 1);
    layout->addLayout(form, 0, 1);
    layout->addLayout(buttons, 1, 1);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CEventSettingsDlg::OnSelChangedTree);
    connect(m_new, &QPushButton::clicked, this, &CEventSettingsDlg::OnNew);
    connect(m_save, &QPushButton::clicked, this, &CEventSettingsDlg::OnSave);
    connect(m_delete, &QPushButton::clicked, this, &CEventSettingsDlg::OnDelete);
    // clicked comes from the user only, not from setChecked(). Code that sets the box therefore
    // has to set the state of the two threshold boxes itself, as ShowDefinition and OnNew do.
    connect(m_thresholdEnable, &QCheckBox::clicked, this, &CEventSettingsDlg::OnThresholdEnable);
    connect(close, &QPushButton::clicked, this, &CEventSettingsDlg::reject);

    BuildTree();
    // Nothing is chosen yet, so there is nothing to save or delete until a definition is selected
    // or New is pressed.
    for (QWidget *w : std::initializer_list<QWidget *>{m_delete, m_version, m_oid, m_save})
        w->setEnabled(false);
    resize(620, 420);
}

// Relies on BuildTree adding the nodes in the order of the kinds. Gives null for a kind outside 0
// to 3 and as long as the tree has no root.
QTreeWidgetItem *CEventSettingsDlg::KindNode(int kind) const
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    return root && kind >= 0 && kind < root->childCount() ? root->child(kind) : nullptr;
}

// Appends the stored definitions of one kind in the order of their EventID. Database exceptions
// are left to the caller.
void CEventSettingsDlg::AddStored(QTreeWidgetItem *node, int kind)
{
    CADORecordset rs(m_db);
    rs.Open(QStringLiteral("SELECT eventName FROM EventTable WHERE EventType=? ORDER BY EventID"), {kind});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        QString name;
        rs.GetFieldValue(0, name);
        auto *item = new QTreeWidgetItem(node, {name});
        item->setData(0, kKindRole, kind);
    }
}

void CEventSettingsDlg::BuildTree()
{
    // The selection signal is already connected; blocking it keeps OnSelChangedTree from running
    // on a half-built tree.
    const QSignalBlocker blocker(m_tree);
    auto *root = new QTreeWidgetItem(m_tree, {EventText(EventTextId::EventType)});
    root->setData(0, kKindRole, -1);
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    // Node number and kind are the same here, which KindNode depends on; the nodes must exist
    // before any definition is added below them.
    for (int kind = 0; kind < int(std::size(kNodeTexts)); ++kind) {
        auto *node = new QTreeWidgetItem(root, {EventText(kNodeTexts[kind])});
        node->setData(0, kKindRole, kind);
        node->setData(0, kIsNodeRole, true);
    }
    for (const QString &name : StandardTrapNames())
        (new QTreeWidgetItem(KindNode(kStandardKind), {name}))->setData(0, kKindRole, kStandardKind);
    (new QTreeWidgetItem(KindNode(kThresholdKind), {QLatin1String(kThresholdEventName)}))
        ->setData(0, kKindRole, kThresholdKind);
    // Without a database the tree still offers the fixed names. If reading the system events
    // fails, the custom ones are not tried, and the tree keeps what it has so far.
    if (m_db) {
        try {
            AddStored(KindNode(kSystemKind), kSystemKind);
            AddStored(KindNode(kCustomKind), kCustomKind);
        } catch (const CADOException &e) {
            ModalSeam::Error(this, e.GetErrorText());
        }
    }
    m_tree->expandAll();
}

// True for the root's text and the four node texts, compared exactly. Check() uses it to refuse
// such a text as an event's name.
bool CEventSettingsDlg::IsBranchText(const QString &text) const
{
    if (text == EventText(EventTextId::EventType))
        return true;
    for (const int id : kNodeTexts) {
        if (text == EventText(id))
            return true;
    }
    return false;
}

// Starts from a locked form with Save allowed, then treats the three sorts of item apart: the root
// (or no item) and a kind node switch Save off again, while a definition goes on to
// ShowDefinition, which unlocks what its kind lets the user change.
void CEventSettingsDlg::OnSelChangedTree()
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_ascending, m_descending, m_name, m_description, m_oid,
                                                        m_version, m_delete})
        w->setEnabled(false);
    m_save->setEnabled(true);
    m_generic->setEnabled(true);
    m_thresholdEnable->setChecked(false);
    const QTreeWidgetItem *item = m_tree->currentItem();
    // Only the root has no parent, so this covers both the root and an empty selection.
    if (!item || !item->parent()) {
        m_save->setEnabled(false);
        return;
    }
    if (item->data(0, kIsNodeRole).toBool()) {
        m_name->setText(item->text(0));
        m_save->setEnabled(false);
        m_generic->setEnabled(false);
        return;
    }
    ShowDefinition(item->text(0), item->data(0, kKindRole).toInt());
}

// Sets up the form for one definition in two passes: first what follows from the kind and the
// name, then what the table holds. It expects OnSelChangedTree to have disabled the controls
// before, since it does not touch all of them.
void CEventSettingsDlg::ShowDefinition(const QString &name, int nodeKind)
{
    m_name->setText(name);
    m_kind = nodeKind;
    // Holds for the threshold and the custom kind, 2 and 3.
    m_thresholdEnable->setEnabled(nodeKind >= kThresholdKind);
    m_description->setEnabled(nodeKind != kCustomKind);
    m_ascending->setEnabled(nodeKind == kThresholdKind);
    m_descending->setEnabled(nodeKind == kThresholdKind);
    m_delete->setEnabled(nodeKind == kCustomKind);
    m_generic->setEnabled(false);
    if (nodeKind == kSystemKind)
        m_oid->clear();
    if (nodeKind == kCustomKind) {
        m_generic->setCurrentIndex(kEnterpriseSpecific);
    } else {
        // "LinkUp(snmpv2)" is the generic trap "LinkUp(3)" of SNMP v2c.
        QString generic = name;
        // The search starts at 1, so a marker is found only with some text in front of it. An
        // empty text would match the first entry below, as every string starts with it.
        // "LinkUp(snmpv2)" gives marker 6 and the text "LinkUp", which matches "LinkUp(3)" at
        // index 3.
        const qsizetype marker = name.indexOf(QLatin1String(kVersion2Marker), 1, Qt::CaseInsensitive);
        m_version->setCurrentIndex(marker > 0 ? kVersion2c : 0);
        if (marker > 0)
            generic = name.left(marker);
        int found = -1;
        for (int i = 0; i < m_generic->count() && found < 0; ++i) {
            if (m_generic->itemText(i).startsWith(generic, Qt::CaseInsensitive))
                found = i;
        }
        // A name that matches no generic trap, such as "TransmitThreshold", leaves -1, which
        // clears the box's selection.
        m_generic->setCurrentIndex(found);
    }
    // Comes after the values derived from the name, so that a stored SnmpVersion wins over the one
    // the marker suggests.
    ReadStored(name);
    // Also ends an entry begun with OnNew: the next Save updates the chosen definition instead of
    // inserting one.
    m_mode = Mode::Existing;
}

// Loads the row with the lowest EventID of that name, the same one OnSave updates.
void CEventSettingsDlg::ReadStored(const QString &name)
{
    if (!m_db)
        return;
    try {
        CADORecordset rs(m_db);
        rs.Open(QStringLiteral("SELECT OID, Description, EventLevel, Status, SnmpVersion, DesThreshold, "
                               "AscThreshold, ThresholdEnable FROM EventTable WHERE eventName=? ORDER BY EventID"),
                {name});
        if (rs.IsEOF())
            return;
        QString text;
        rs.GetFieldValue(QStringLiteral("OID"), text);
        m_oid->setText(text);
        text.clear();
        rs.GetFieldValue(QStringLiteral("Description"), text);
        m_description->setText(text);
        // The variable goes back to 0 before each further read, so that no value of one field can
        // end up in the control of the next.
        int value = 0;
        rs.GetFieldValue(QStringLiteral("EventLevel"), value);
        m_level->setCurrentIndex(value);
        value = 0;
        rs.GetFieldValue(QStringLiteral("Status"), value);
        m_status->button(value == 1 ? 1 : 0)->setChecked(true);
        value = 0;
        rs.GetFieldValue(QStringLiteral("SnmpVersion"), value);
        m_version->setCurrentIndex(value == kVersion2c ? kVersion2c : 0);
        value = 0;
        rs.GetFieldValue(QStringLiteral("DesThreshold"), value);
        // The spin box limits what it is given to its range of 0 to 100.
        m_descending->setValue(value);
        value = 0;
        rs.GetFieldValue(QStringLiteral("AscThreshold"), value);
        m_ascending->setValue(value);
        value = 0;
        rs.GetFieldValue(QStringLiteral("ThresholdEnable"), value);
        m_thresholdEnable->setChecked(value != 0);
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
    }
}

// Prepares the form for a custom definition. The version is fixed to V2C and the generic trap to
// EnterpriseSpecific, so both are locked. Nothing reaches the table or the tree before OnSave.
void CEventSettingsDlg::OnNew()
{
    m_name->clear();
    m_oid->clear();
    m_description->clear();
    m_generic->setCurrentIndex(kEnterpriseSpecific);
    m_thresholdEnable->setChecked(true);
    m_level->setCurrentIndex(0);
    m_version->setCurrentIndex(kVersion2c);
    m_kind = kCustomKind;
    m_mode = Mode::New;
    // Enabling the OID also makes it mandatory, since Check() asks for one only while its field is
    // enabled.
    for (QWidget *w : std::initializer_list<QWidget *>{m_oid, m_name, m_thresholdEnable, m_ascending, m_descending,
                                                        m_description, m_save})
        w->setEnabled(true);
    m_version->setEnabled(false);
    m_generic->setEnabled(false);
}

void CEventSettingsDlg::OnThresholdEnable()
{
    const bool on = m_thresholdEnable->isChecked();
    m_ascending->setEnabled(on);
    m_descending->setEnabled(on);
}

// The first test that fails decides the message, and 0 stands for no message, so a text id used
// here must not be 0. Equal thresholds pass: 0 and 0 are accepted, ascending 40 with descending 60
// is refused.
bool CEventSettingsDlg::Check()
{
    const QString name = m_name->text();
    int message = 0;
    if (name.isEmpty())
        message = EventTextId::EventNameEmpty;
    else if (IsBranchText(name))
        message = EventTextId::ChooseAnotherName;
    else if (m_ascending->value() < m_descending->value())
        message = EventTextId::DescendingAboveAscending;
    else if (m_oid->isEnabled() && m_oid->text().isEmpty())
        message = EventTextId::InputOid;
    if (message)
        ModalSeam::Information(this, EventText(message));
    return message == 0;
}

// Updates or inserts, depending on m_mode. Only an insert that went through adds a tree item;
// every other way out returns before that.
void CEventSettingsDlg::OnSave()
{
    if (!Check() || !m_db)
        return;
    const QString name = m_name->text();
    // The order must match both kFields and the column list of the INSERT, as the parameters are
    // bound by position. Descending comes before ascending.
    const QVariantList values{name,
                              m_kind,
                              m_oid->text(),
                              m_description->text(),
                              m_level->currentIndex(),
                              m_status->checkedId() == 1 ? 1 : 0,
                              m_version->currentIndex(),
                              m_descending->value(),
                              m_ascending->value(),
                              m_thresholdEnable->isChecked() ? 1 : 0};
    static const QString kFields = QStringLiteral("eventName=?, EventType=?, OID=?, Description=?, EventLevel=?, "
                                                  "Status=?, SnmpVersion=?, DesThreshold=?, AscThreshold=?, "
                                                  "ThresholdEnable=?");
    try {
        CADORecordset rs(m_db);
        rs.Open(QStringLiteral("SELECT EventID FROM EventTable WHERE eventName=? ORDER BY EventID"), {name});
        if (m_mode == Mode::Existing) {
            if (rs.IsEOF()) {
                ModalSeam::Error(this, QStringLiteral("The event definition \"%1\" is not in EventTable.").arg(name));
                return;
            }
            // The EventID is appended as the eleventh parameter, for the WHERE clause after the
            // ten fields, so just this one row changes even if the name occurs more than once.
            m_db->Execute(QStringLiteral("UPDATE EventTable SET ") + kFields + QStringLiteral(" WHERE EventID=?"),
                          values + QVariantList{rs.GetFieldValue(0)});
            return;
        }
        // A row of any kind with this name stops the insert, because reading, updating and
        // deleting find a definition by its name alone.
        if (!rs.IsEOF()) {
            ModalSeam::Information(this, EventText(EventTextId::ChooseAnotherName));
            return;
        }
        m_db->Execute(QStringLiteral("INSERT INTO EventTable (eventName, EventType, OID, Description, EventLevel, "
                                     "Status, SnmpVersion, DesThreshold, AscThreshold, ThresholdEnable) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      values);
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return;
    }
    QTreeWidgetItem *custom = KindNode(kCustomKind);
    (new QTreeWidgetItem(custom, {name}))->setData(0, kKindRole, kCustomKind);
    custom->setExpanded(true);
    // The definition is stored now. Without this a second Save would try to insert it again and be
    // refused for its name.
    m_mode = Mode::Existing;
}

void CEventSettingsDlg::OnDelete()
{
    QTreeWidgetItem *item = m_tree->currentItem();
    // The custom node carries the same kind as its definitions, so the node flag has to be tested
    // too; the root is ruled out by its kind of -1.
    if (!item || item->data(0, kIsNodeRole).toBool() || item->data(0, kKindRole).toInt() != kCustomKind || !m_db)
        return;
    try {
        m_db->Execute(QStringLiteral("DELETE FROM EventTable WHERE eventName=?"), {item->text(0)});
    } catch (const CADOException &e) {
        ModalSeam::Error(this, e.GetErrorText());
        return;
    }
    // Comes last, so that the item stays in the tree when the DELETE fails. Its destructor takes
    // it out of the tree.
    delete item;
}
