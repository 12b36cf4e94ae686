/*
 * Fills a hidden widget with line edits and combo boxes that the widget owns, and keeps their
 * pointers in m_f. The constructor sets each of those pointers, so the other methods use them
 * without a null check. After that the fields change in two ways: the Take methods put one value
 * into a plain field and its 802.1X twin alike, and PrepareKeys rewrites the key fields in place.
 */
#include "plugins/trx5720/pages/wireless/second_radio_page.h"

#include "plugins/shell/page_helpers.h"

#include <QComboBox>
#include <QLineEdit>

namespace Trx5720 {

namespace {

constexpr int kSecondRadioHexKeys = 0;
// Must match the size of Fields::keys and the number of entries in the validKey list, since
// PrepareKeys compares a list index with a key index.
constexpr int kSecondRadioKeyCount = 4;
// Its fields are not the first radio's: the names say so.
constexpr char kSecondRadioPrefix[] = "radio2";

} // namespace

CSecondRadioPage::CSecondRadioPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("secondRadio"));
    m_f.radiusServer = AddEdit("radiusServer");
    m_f.dot1xRadiusServer = AddEdit("xradiusServer");
    m_f.radiusPort = AddEdit("radiusPort");
    m_f.radiusSecret = AddEdit("radiusSecret");
    m_f.dot1xRadiusPort = AddEdit("xradiusPort");
    m_f.dot1xRadiusSecret = AddEdit("xradiusSecret");
    const QStringList modes{QStringLiteral("Disable"), QStringLiteral("Enable")};
    // Indexed by AccountingCopy: row 0 names the ServerCopy fields and row 1 the Dot1xCopy fields.
    const char *const copyNames[kAccountingCopies][3] = {
        {"accountingServer", "accountingPort", "accountingMode"},
        {"xaccountingServer", "xaccountingPort", "xaccountingMode"}};
    for (int copy = 0; copy < kAccountingCopies; ++copy) {
        m_f.accountingServers[copy] = AddEdit(copyNames[copy][0]);
        m_f.accountingPorts[copy] = AddEdit(copyNames[copy][1]);
        m_f.accountingModes[copy] = AddList(copyNames[copy][2], modes);
    }
    m_f.keyType = AddList("keyType", {QStringLiteral("HEX"), QStringLiteral("ASCII")});
    m_f.validKey = AddList("validKey", {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                                        QStringLiteral("Fourth")});
    const char *const keyNames[kSecondRadioKeyCount] = {"key1", "key2", "key3", "key4"};
    for (int k = 0; k < kSecondRadioKeyCount; ++k)
        m_f.keys[k] = AddEdit(keyNames[k]);
    // An explicit hide keeps the widget hidden when its parent is shown; without it Qt would show
    // it along with the other children.
    hide();
}

QLineEdit *CSecondRadioPage::AddEdit(const char *name)
{
    auto *edit = new QLineEdit(this);
    // "radiusPort" becomes "radio2radiusPort", so a lookup by object name can tell it from a
    // first-radio field.
    edit->setObjectName(QLatin1String(kSecondRadioPrefix) + QLatin1String(name));
    return edit;
}

QComboBox *CSecondRadioPage::AddList(const char *name, const QStringList &items)
{
    auto *list = new QComboBox(this);
    list->setObjectName(QLatin1String(kSecondRadioPrefix) + QLatin1String(name));
    list->addItems(items);
    return list;
}

void CSecondRadioPage::PrepareKeys()
{
    // With ASCII chosen the keys stay as they are and the preparation stays armed.
    if (m_f.keyType->currentIndex() != kSecondRadioHexKeys)
        return;
    const int chosen = m_f.validKey->currentIndex();
    // With "Second" chosen (index 1) key 2 is converted and keys 1, 3 and 4 are emptied. Without a
    // choice (index -1) the loop does not run, yet the preparation is still disarmed below.
    for (int k = 0; k < kSecondRadioKeyCount && chosen >= 0; ++k) {
        if (k == chosen)
            PageHelpers::HexToTextInWnd(m_f.keys[k]);
        else
            m_f.keys[k]->clear();
    }
    m_prepareKeys = false;
}

void CSecondRadioPage::TakeRadiusServer(const QString &address)
{
    m_f.radiusServer->setText(address);
    m_f.dot1xRadiusServer->setText(address);
}

void CSecondRadioPage::TakeRadiusPortAndSecret(const QString &port, const QString &secret)
{
    for (QLineEdit *edit : {m_f.radiusPort, m_f.dot1xRadiusPort})
        edit->setText(port);
    for (QLineEdit *edit : {m_f.radiusSecret, m_f.dot1xRadiusSecret})
        edit->setText(secret);
}

void CSecondRadioPage::TakeAccountingServer(const QString &address)
{
    for (QLineEdit *edit : m_f.accountingServers)
        edit->setText(address);
}

void CSecondRadioPage::TakeAccountingPort(const QString &port)
{
    for (QLineEdit *edit : m_f.accountingPorts)
        edit->setText(port);
}

void CSecondRadioPage::TakeAccountingMode(int index)
{
    for (QComboBox *list : m_f.accountingModes)
        list->setCurrentIndex(index);
}

} // namespace Trx5720
