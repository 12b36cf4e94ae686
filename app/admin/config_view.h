#pragma once

#include "app/core/view_base.h"
#include "app/widgets/menu_strip.h"
#include "templates/moldwork_contract.h"

#include <QList>

class QLabel;

// The view in which the configuration-template library shows its windows:
// on creation it hands the library the connection, the user and the
// plug-ins, creates every kind's window inside itself and shows the first.
// Afterwards it only sizes the kinds with itself, switches the visible kind
// when the frame says (WM_COPYDATA, the kind's index) and passes the import
// and export commands to the library. Without the library, or when it offers
// no kind, the view says so.
class CConfigView : public CViewBase
{
    Q_OBJECT
public:
    static constexpr int kMaxKinds = 20;

    // `library`: the template library's dlopen handle, or null.
    CConfigView(void *library, const MoldworkContext &context, QWidget *parent = nullptr);
    ~CConfigView() override;

    qintptr OnViewMessage(const WindowMessage &message) override;

    int KindCount() const { return int(m_kinds.size()); }
    int CurrentKind() const { return m_current; }
    CTemplateKind *Kind(int index) const { return m_kinds.value(index); }
    // What the view shows in place of the kinds (empty when it has kinds).
    QString NoticeText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool BindLibrary(void *library);
    void ShowKind(int index);
    void OnCommand(int command);

    MoldworkContext m_context;
    QList<CTemplateKind *> m_kinds;   // null where the library gave no kind
    int m_current = -1;
    QLabel *m_notice = nullptr;
    // Two menu strips the view holds; no template kind puts titles into
    // them, so they stay empty and hidden.
    CMenuStrip m_menuStrip{this};
    CMenuStrip m_secondMenuStrip{this};
};
