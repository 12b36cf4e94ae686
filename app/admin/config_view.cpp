/*
 * Hosts the windows of a template library inside one view. The constructor binds the library and
 * ends either with the first kind visible or with a notice label; the later methods work on the
 * list of kinds built then. Frame messages enter through OnViewMessage, which switches kinds by
 * index or passes a command through the callback in m_context. The kinds are borrowed, so the view
 * detaches them and does not delete them.
 */
#include "app/admin/config_view.h"

#include "app/admin/admin_commands.h"
#include "common/login_check.h"
#include "app/core/main_frame_protocol.h"
#include "app/core/template_library.h"

#include <QLabel>
#include <QRect>
#include <QResizeEvent>
#include <QVBoxLayout>

CConfigView::CConfigView(void *library, const MoldworkContext &context, QWidget *parent)
    : CViewBase(parent), m_context(context)
{
    m_menuStrip.hide();
    m_secondMenuStrip.hide();
    if (!BindLibrary(library)) {
        m_notice = new QLabel(library ? tr("The template library offers no template kind.")
                                      : tr("The configuration templates are not installed "
                                           "(the template library was not found or did not load)."),
                              this);
        m_notice->setAlignment(Qt::AlignCenter);
        m_notice->setWordWrap(true);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_notice);
        return;
    }
    ShowKind(0);
}

CConfigView::~CConfigView()
{
    // The kinds' windows belong to the library: they are taken back before
    // this view deletes its children.
    for (CTemplateKind *kind : std::as_const(m_kinds)) {
        if (kind) {
            kind->Show(false);
            kind->Attach(nullptr);
        }
    }
}

bool CConfigView::BindLibrary(void *library)
{
    if (!library)
        return false;
    const TemplateLibraryEntries entries = ResolveTemplateLibraryEntries(library);
    const LibMultiConfigFn multiConfig = entries.multiConfig;
    const LibNumberMoldworksFn number = entries.numberMoldworks;
    const LibMoldworkDescFn desc = entries.moldworkDesc;
    if (!multiConfig || !number || !desc)
        return false;
    // The library gets the address of the member, not of a local copy: OnCommand later reads
    // m_context.command from this same object, and this class does not set that field itself.
    multiConfig(&m_context);
    // Limits what the library reports: 25 becomes 20 and -1 becomes 0.
    const int count = qBound(0, number(), kMaxKinds);
    for (int index = 0; index < count; ++index) {
        CTemplateKind *kind = desc(index);
        // A null is kept in the list so that positions stay equal to the library's indexes, which
        // WM_COPYDATA uses to choose a kind.
        m_kinds << kind;
        if (!kind)
            continue;
        kind->Create(QRect());
        kind->Attach(this);
        kind->Show(false);
        // The view may not have its final size yet; resizeEvent corrects this later.
        kind->Move(0, 0, width(), height());
    }
    // The constructor shows index 0 next, so a null first kind counts as a failure even when later
    // ones exist.
    return !m_kinds.isEmpty() && m_kinds.constFirst();
}

QString CConfigView::NoticeText() const
{
    return m_notice ? m_notice->text() : QString();
}

void CConfigView::ShowKind(int index)
{
    if (index < 0 || index >= m_kinds.size() || !m_kinds[index])
        return;
    // On the first call m_current is -1, value() returns null and there is nothing to hide.
    if (CTemplateKind *current = m_kinds.value(m_current))
        current->Show(false);
    m_kinds[index]->Show(true);
    m_current = index;
}

void CConfigView::resizeEvent(QResizeEvent *event)
{
    CViewBase::resizeEvent(event);
    // Hidden kinds are resized too, so ShowKind can switch without moving anything.
    for (CTemplateKind *kind : std::as_const(m_kinds)) {
        if (kind)
            kind->Move(0, 0, event->size().width(), event->size().height());
    }
}

void CConfigView::OnCommand(int command)
{
    // A guest's commands are dropped silently, as are those of a context without a callback.
    if (m_context.userLevel == kLevelGuest || !m_context.command)
        return;
    if (command == ConfigCmd::Import)
        m_context.command(kMoldworkImport);
    else if (command == ConfigCmd::ExportFile || command == ConfigCmd::Save)
        m_context.command(kMoldworkExport);
}

qintptr CConfigView::OnViewMessage(const WindowMessage &message)
{
    switch (message.message) {
    case WM_COPYDATA:
        // The range is checked before the cast to int, so a large value cannot be cut down to a
        // valid index.
        if (message.copyData.dwData >= 0 && message.copyData.dwData < m_kinds.size())
            ShowKind(int(message.copyData.dwData));
        break;
    case WM_COMMAND:
        OnCommand(int(message.wParam));
        break;
    default:
        break;
    }
    return 0;
}
