// A template library for the tests: 25 template kinds, more than the
// template host view shows; index 3 describes none.
#include "templates/moldwork_contract.h"

#include <QtGlobal>

#include <memory>

namespace {

constexpr int kKinds = 25;
constexpr int kUndescribed = 3;

class TestKind : public CTemplateKind
{
public:
    explicit TestKind(int index) : m_index(index) {}
    void Create(const QRect &) override {}
    void TextCommand1(const QString &) override {}
    void TextCommand2(const QString &) override {}
    void Show(bool) override {}
    void Move(int, int, int, int) override {}
    void Attach(QWidget *) override {}
    QString GetName() const override
    {
        return m_index == 0 ? QStringLiteral("Template") : QStringLiteral("Kind %1").arg(m_index);
    }

private:
    int m_index;
};

std::unique_ptr<TestKind> g_kinds[kKinds];

} // namespace

extern "C" Q_DECL_EXPORT int LibNumberMoldworks()
{
    return kKinds;
}

extern "C" Q_DECL_EXPORT CTemplateKind *LibMoldworkDesc(int index)
{
    if (index < 0 || index >= kKinds || index == kUndescribed)
        return nullptr;
    if (!g_kinds[index])
        g_kinds[index] = std::make_unique<TestKind>(index);
    return g_kinds[index].get();
}
