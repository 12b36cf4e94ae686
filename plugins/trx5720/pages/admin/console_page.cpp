/*
 * Builds a console form whose three radio buttons stand in for two hidden selectors, one for
 * Telnet and one for SSH. A click runs SyncProtocolCombos, which turns the checked button into an
 * index for each selector. The binder ties the selectors and the time-out to the console objects;
 * the radios themselves are not bound.
 */
#include "plugins/trx5720/pages/admin/console_page.h"

#include "common/controls/notify_combo_box.h"
#include "common/controls/page_binder.h"
#include "plugins/trx5720/controls/image_button.h"
#include "plugins/trx5720/core/mib_tables.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace Trx5720 {

namespace {

// Row numbers given to Bind, so their order has to follow the rows of kConsolePage.
enum ConsoleObject { ConsoleTelnet, ConsoleSsh, ConsoleTimeout };

} // namespace

CConsolePage::CConsolePage(QWidget *parent) : CPluginPage(QStringLiteral("Console"), parent)
{
    auto *group = new QGroupBox(tr("Console Settings"), this);
    auto *form = new QFormLayout(group);
    auto *radios = new QHBoxLayout;
    m_protocols = new QButtonGroup(this);
    const std::pair<const char *, const char *> kProtocols[] = {
        {"consoleNone", QT_TR_NOOP("None")}, {"consoleTelnet", QT_TR_NOOP("Telnet")}, {"consoleSsh", QT_TR_NOOP("SSH")}};
    // The loop value is both the index into kProtocols and the button's id, so the array must keep
    // the order of Protocol: None 0, Telnet 1, Ssh 2.
    for (int protocol = None; protocol <= Ssh; ++protocol) {
        auto *radio = new QRadioButton(tr(kProtocols[protocol].second), group);
        radio->setObjectName(QLatin1String(kProtocols[protocol].first));
        m_protocols->addButton(radio, protocol);
        radios->addWidget(radio);
    }
    m_protocols->button(None)->setChecked(true);
    form->addRow(tr("Console Protocol"), radios);
    m_timeout = new CNotifyComboBox(group);
    m_timeout->setObjectName(QStringLiteral("consoleTimeout"));
    form->addRow(tr("Timeout"), m_timeout);
    auto *apply = new CImageButton(tr("Apply"), group);
    apply->setObjectName(QStringLiteral("consoleApply"));
    form->addRow(apply);
    Form()->addRow(group);
    m_telnet = new CNotifyComboBox(this);
    m_telnet->setObjectName(QStringLiteral("consoleTelnetState"));
    m_telnet->hide();
    m_ssh = new CNotifyComboBox(this);
    m_ssh->setObjectName(QStringLiteral("consoleSshState"));
    m_ssh->hide();

    Guard([this] {
        m_binder = new CPageBinder(this);
        m_binder->SetTable(TrxMib::kConsolePage, SVT_SV);
        m_binder->SetMode(CPageBinderBase::Synchronous);
        m_binder->Bind(ConsoleTelnet, m_telnet);
        m_binder->Bind(ConsoleSsh, m_ssh);
        m_binder->Bind(ConsoleTimeout, m_timeout);
    });
    // Checking a radio from code does not emit idClicked, so the first sync is called by hand.
    connect(m_protocols, &QButtonGroup::idClicked, this, &CConsolePage::SyncProtocolCombos);
    SyncProtocolCombos();
}

void CConsolePage::SyncProtocolCombos()
{
    const int protocol = m_protocols->checkedId();
    // checkedId gives -1 when no button is checked; the selectors then stay as they are.
    if (protocol < None || protocol > Ssh)
        return;
    // Set by position: Telnet gives 1 and 0, Ssh gives 0 and 1, None gives 0 and 0, so the two are
    // not both asked for 1.
    m_telnet->setCurrentIndex(protocol == Telnet ? 1 : 0);
    m_ssh->setCurrentIndex(protocol == Ssh ? 1 : 0);
    m_timeout->setEnabled(protocol != None);
}

} // namespace Trx5720
