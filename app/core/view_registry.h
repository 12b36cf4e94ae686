#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class CViewBase;
class QWidget;

// Makes views by class name. The core registers a placeholder for every view
// of the view table; each area of the program registers its real views under
// the same names ("CGroupView", "CFaultForm", ...) afterwards, which replaces
// the placeholders. The workspace bar's tree is made the same way, under
// "CLeftTreeView".
class CViewRegistry
{
public:
    using Factory = std::function<CViewBase *(QWidget *parent)>;

    static CViewRegistry &Instance();

    // Registers (or replaces) the factory of a class name.
    void Register(const QString &className, Factory factory);
    bool Contains(const QString &className) const;
    // A new view of that class, or null when none is registered.
    CViewBase *Create(const QString &className, QWidget *parent) const;

private:
    QHash<QString, Factory> m_factories;
};

// The views the main frame switches between: the class name (the name the
// switch goes by), the numbered texts that name it, the text its placeholder
// shows, and its control id.
struct ViewTableEntry
{
    const char *className;
    QList<int> textIds;
    int titleTextId;
    int controlId;
};

const QList<ViewTableEntry> &ViewTable();

// The entry a display text (in the current language) or a class name stands
// for; null when none does.
const ViewTableEntry *FindViewEntry(const QString &name);

// The class name of the workspace bar's tree.
inline constexpr char kWorkspaceViewClass[] = "CLeftTreeView";

// Registers the core's own views: a placeholder for each entry of the view
// table (its title in the middle) and the least workspace tree (the six
// categories).
void RegisterCoreViews(CViewRegistry &registry);
