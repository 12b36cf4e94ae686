// The stand-in template library: every kind is a label window; the host's
// calls are recorded for the tests.

#include "tests/moldwork_standin/moldwork_standin.h"
#include "templates/moldwork_contract.h"

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <map>
#include <memory>

namespace {

// One kind of template, shown as a label that names it. The window exists only from Create on;
// Show, Move and Attach do nothing before that.
class StandinKind : public CTemplateKind
{
public:
    explicit StandinKind(int index) : m_index(index) {}
    // A host that became the window's parent may already have deleted it; the QPointer is then
    // null and the delete does nothing.
    ~StandinKind() override { delete m_window; }

    void Create(const QRect &rect) override
    {
        // A repeated Create reuses the window and only places and shows it again; one deleted
        // meanwhile is made anew.
        if (!m_window) {
            m_window = new QLabel(QStringLiteral("%1 window").arg(GetName()));
            m_window->setObjectName(QLatin1String(kStandinKindWindowPrefix) + QString::number(m_index));
            m_window->setAlignment(Qt::AlignCenter);
            m_window->setStyleSheet(QStringLiteral("background: #dfe8f5; font-size: 18px;"));
        }
        m_window->setGeometry(rect);
        m_window->show();
    }
    void TextCommand1(const QString &) override {}
    void TextCommand2(const QString &) override {}
    void Show(bool show) override
    {
        if (m_window)
            m_window->setVisible(show);
    }
    void Move(int x, int y, int width, int height) override
    {
        if (m_window)
            m_window->setGeometry(x, y, width, height);
    }
    void Attach(QWidget *host) override
    {
        // Qt hides a widget when its parent changes, so the window stays hidden until a later Show
        // or Create.
        if (m_window)
            m_window->setParent(host);
    }
    QString GetName() const override
    {
        // Index 0 gives "Template", index 2 gives "Template 2".
        return m_index == 0 ? QStringLiteral("Template") : QStringLiteral("Template %1").arg(m_index);
    }

private:
    int m_index;
    QPointer<QLabel> m_window;
};

// The kind count and an index without a kind can also come from the
// environment, for tests that let the program itself load the library.
int EnvironmentNumber(const char *name, int fallback)
{
    // An unset variable or one that is no integer leaves `ok` false and gives the fallback.
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Both numbers are read during the library's static initialization, so the variables must be set
// before it is loaded.
int g_kindCount = EnvironmentNumber(kStandinKindCountVariable, 1);
int g_missingKind = EnvironmentNumber(kStandinMissingKindVariable, -1);
std::map<int, std::unique_ptr<StandinKind>> g_kinds;
StandinContextSeen g_seen;
QStringList g_commands;
MoldworkStopReport g_stopReport;
QList<int> g_stopBounds;

// The host reaches this through the pointer LibMultiConfig puts in its context; StandinCommands
// reads the record back.
int Command(int command)
{
    g_commands << QString::number(command);
    return 1;
}

} // namespace

extern "C" {

Q_DECL_EXPORT int LibMultiConfig(MoldworkContext *context)
{
    // Each call overwrites what the last one left; only `calls` adds up.
    g_seen.userName = context->userName;
    g_seen.userLevel = context->userLevel;
    g_seen.hadDatabase = context->database != nullptr;
    g_seen.pluginModules = int(context->pluginModules.size());
    ++g_seen.calls;
    context->command = Command;
    return 1;
}

Q_DECL_EXPORT int LibNumberMoldworks()
{
    return g_kindCount;
}

Q_DECL_EXPORT CTemplateKind *LibMoldworkDesc(int index)
{
    // With 3 kinds and 1 missing, indexes 0 and 2 give a kind, while -1, 1 and 3 give null.
    if (index < 0 || index >= g_kindCount || index == g_missingKind)
        return nullptr;
    // Kinds are made on first request and stay owned by the map, so asking again returns the same
    // pointer and callers must not delete it.
    std::unique_ptr<StandinKind> &kind = g_kinds[index];
    if (!kind)
        kind = std::make_unique<StandinKind>(index);
    return kind.get();
}

Q_DECL_EXPORT int LibMoldworkStop(int boundMs, MoldworkStopReport *report)
{
    // The bound is only recorded, never waited for; the answer is whatever StandinSetStopReport
    // set last. `report` must not be null.
    g_stopBounds << boundMs;
    *report = g_stopReport;
    return g_stopReport.joined ? 1 : 0;
}

Q_DECL_EXPORT void StandinSetStopReport(const MoldworkStopReport &report)
{
    g_stopReport = report;
}

Q_DECL_EXPORT QList<int> StandinStopBounds()
{
    return g_stopBounds;
}

Q_DECL_EXPORT void StandinSetKindCount(int count)
{
    // Kinds already handed out stay alive when the count drops; only new requests are refused.
    g_kindCount = count;
}

Q_DECL_EXPORT StandinContextSeen StandinContext()
{
    return g_seen;
}

Q_DECL_EXPORT QString StandinCommands()
{
    return g_commands.join(QLatin1Char(','));
}

} // extern "C"
