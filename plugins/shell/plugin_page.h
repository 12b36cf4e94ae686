#pragma once

#include "common/controls/settings_page.h"

#include <QStringList>

#include <functional>

// The base of a plug-in window's settings pages: the page contract with its
// title (which the window's title strip shows and which names the page
// object), the module's agent for every request, and the model's connection
// test, which the model sets once for all its pages.
class CPluginPage : public CSettingsPage
{
    Q_OBJECT
public:
    explicit CPluginPage(const QString &title, QWidget *parent = nullptr);
    ~CPluginPage() override;

    QString Title() const { return m_title; }
    // The keys of the device configuration file that the page's settings
    // fill, in the file's order, for what the page holds now; the
    // multi-device apply hands the host those of every page.
    virtual QStringList ConfigKeys() const { return {}; }

    // The window's step around a settings write, on models whose device
    // applies its settings at the end: `begin` once the checks have passed,
    // before the first table goes; `end` when the write has ended, with
    // whether every table was taken, and `answered` to call once the device
    // has answered its apply (at once when none went out). None: the writes
    // end by themselves.
    struct WriteHooks
    {
        std::function<void(QWidget *page)> begin;
        std::function<void(bool written, StepDone answered)> end;
    };
    void SetWriteHooks(WriteHooks hooks) { m_writeHooks = std::move(hooks); }
    // What a page (or a part page writing for it) calls around its writes:
    // `answered` hears the device's answer to the step's end (a success at
    // once without hooks, or when nothing was written), and only then may
    // the page call the write a success. It is not called once the page is
    // gone.
    void BeginSettingsWrite();
    void EndSettingsWrite(bool written, StepDone answered = {});

    // The connection test of every page of this plug-in that has none of
    // its own (none: pages read without one).
    static void SetModelConnectionTest(ConnectionTest test);
    // A synchronous get of the module agent's sysDescr: true when it
    // answers, else the error text into `error` (a ConnectionTest).
    static bool ProbeDescription(QString *error);

    // The push buttons of this plug-in's pages, their own and their button
    // fields alike: the model's class (its description's makeButton, which
    // the window sets before it makes the pages), else a QPushButton.
    static void SetModelButtonMaker(CPageFieldRows::ButtonMaker maker);
    static QPushButton *MakeButton(const QString &text, QWidget *parent);

protected:
    // One address field to check: a host address, or a subnet mask.
    struct AddressCheck
    {
        CNotifyIPAddressCtrl *field;
        bool mask;
        const char *message;  // marked with QT_TRANSLATE_NOOP in the page's context
    };
    // The first field whose address is not valid, refused with its message.
    template <int N> PageCheck CheckAddresses(const AddressCheck (&checks)[N]) const
    {
        return CheckAddresses(checks, N);
    }
    PageCheck CheckAddresses(const AddressCheck *checks, int count) const;

    // The binders ask the module's agent with its credentials.
    void PrepareRequests() override;
    // A binder of the page's own (outside its tables) aimed the same way.
    static void AimAtModuleAgent(CPageBinder *binder);
    // Starts a read of such a binder, aimed at the module's agent, unless it
    // is still reading: 1 when it runs (or still runs), 0 when it could not
    // start (the reason in the status line).
    int LoadOwnBinder(CPageBinder *binder);
    ConnectionTest PageConnectionTest() const override;
    // The connection test before a request of the page's own (outside
    // Refresh and Apply): false, with the text in the status line, when the
    // device cannot be reached.
    bool PassesConnectionTest();

private:
    WriteHooks m_writeHooks;
    QString m_title;
};
