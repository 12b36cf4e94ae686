/*
 * Builds the console page: exclusive protocol radio buttons in a group box, with the time-out list
 * and the Apply button added from a field table. Choosing a protocol only switches the time-out
 * list on or off, and Apply is passed straight on as ApplyRequested. The two handles refer to rows
 * of that table, so Field() can be used only after AddFields() has made the widgets.
 */
#include "plugins/shell/console_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr PageField kConsoleFields[] = {
    {QT_TRANSLATE_NOOP("CConsolePage", "Timeout"), "timeout", FieldKind::Combo},
    {QT_TRANSLATE_NOOP("CConsolePage", "Apply"), "apply", FieldKind::Button},
};
constexpr auto kConsoleTimeoutField = FieldHandle<QComboBox>::Of(kConsoleFields, "timeout");
constexpr auto kConsoleApplyField = FieldHandle<QPushButton>::Of(kConsoleFields, "apply");

const char *const kProtocols[] = {QT_TRANSLATE_NOOP("CConsolePage", "None"),
                                  QT_TRANSLATE_NOOP("CConsolePage", "Telnet"),
                                  QT_TRANSLATE_NOOP("CConsolePage", "SSH")};
const char *const kTimeouts[] = {
    QT_TRANSLATE_NOOP("CConsolePage", "1 Min"),   QT_TRANSLATE_NOOP("CConsolePage", "3 Mins"),
    QT_TRANSLATE_NOOP("CConsolePage", "5 Mins"),  QT_TRANSLATE_NOOP("CConsolePage", "10 Mins"),
    QT_TRANSLATE_NOOP("CConsolePage", "15 Mins"), QT_TRANSLATE_NOOP("CConsolePage", "Never")};

} // namespace

CConsolePage::CConsolePage(QWidget *parent) : CPluginPage(QStringLiteral("Misc."), parent)
{
    auto *group = new QGroupBox(tr("Console Settings"), this);
    auto *form = new QFormLayout(group);
    Form()->addRow(group);
    auto *protocols = new QButtonGroup(this);
    auto *row = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(tr(kProtocols[i]), group);
        // The untranslated text names the button, so the object name is the same in every
        // language.
        button->setObjectName(QLatin1String(kProtocols[i]));
        protocols->addButton(button, i);
        row->addWidget(button);
        if (i == 0)
            m_noConsole = button;
    }
    m_noConsole->setChecked(true);
    form->addRow(tr("Console Protocol"), row);
    AddFields(kConsoleFields, nullptr, form, group);
    QComboBox *timeout = Field(kConsoleTimeoutField);
    for (const char *text : kTimeouts)
        timeout->addItem(tr(text));
    // idClicked comes from user clicks, not from setChecked(), so the direct call below sets the
    // first state: "None" is checked and the time-out list starts disabled.
    connect(protocols, &QButtonGroup::idClicked, this, &CConsolePage::UpdateTimeout);
    UpdateTimeout();
    connect(ApplyButton(), &QPushButton::clicked, this, &CSettingsPage::ApplyRequested);
}

void CConsolePage::UpdateTimeout()
{
    Field(kConsoleTimeoutField)->setEnabled(!m_noConsole->isChecked());
}

QPushButton *CConsolePage::ApplyButton() const
{
    return Field(kConsoleApplyField);
}
