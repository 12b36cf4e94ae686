#pragma once

// What the program binds of the template library (libmoldwork.so): two
// extern "C" exports, and the template-kind objects they hand out, whose
// virtual functions the program calls. The library and the program are built
// by the same compiler, so the order of the virtual functions below is the
// layout both sides share: never reorder them.

#include <QRect>
#include <QString>

class QWidget;

// A kind of configuration template (the template manager is the one kind the
// library offers). The object belongs to the library and lives while it is
// loaded.
class CTemplateKind
{
public:
    // Creates the kind's window and shows it at rect.
    virtual void Create(const QRect &rect) = 0;
    // Two text commands of the library's own; the program does not call them.
    virtual void TextCommand1(const QString &text) = 0;
    virtual void TextCommand2(const QString &text) = 0;
    // Shows or hides the kind's windows.
    virtual void Show(bool show) = 0;
    virtual void Move(int x, int y, int width, int height) = 0;
    // Makes the host view the parent of the kind's window.
    virtual void Attach(QWidget *hostView) = 0;
    // The kind's display name ("Template" for the template manager).
    virtual QString GetName() const = 0;
    virtual ~CTemplateKind() = default;
};

// The number of template kinds the library offers.
using LibNumberMoldworksFn = int (*)();
// The kind at an index; null for an index the library does not describe.
using LibMoldworkDescFn = CTemplateKind *(*)(int index);

inline constexpr char kLibNumberMoldworks[] = "LibNumberMoldworks";
inline constexpr char kLibMoldworkDesc[] = "LibMoldworkDesc";
