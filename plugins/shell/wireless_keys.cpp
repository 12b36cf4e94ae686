#include "plugins/shell/wireless_keys.h"

#include "common/controls/modal_seam.h"
#include "plugins/shell/page_helpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace PageHelpers {

namespace {

bool Has(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

// By key size, as WepKeyLength counts them.
const char *const kKeySizes[] = {QT_TRANSLATE_NOOP("PageHelpers", "64 Bits"),
                                 QT_TRANSLATE_NOOP("PageHelpers", "128 Bits"),
                                 QT_TRANSLATE_NOOP("PageHelpers", "152 Bits")};

const char *const kApAuthentication[] = {"Open System",     "Shared Key",        "Open System / Shared Key",
                                         "WPA-Personal",    "WPA-Enterprise",    "WPA2-Personal",
                                         "WPA2-Enterprise", "WPA-Auto-Personal", "WPA-Auto-Enterprise"};
const char *const kWdsAuthentication[] = {"Open System",  "Shared Key",    "Open System / Shared Key",
                                          "WPA-Personal", "WPA2-Personal", "WPA-Auto-Personal"};

} // namespace

QString PortRangeText()
{
    return QCoreApplication::translate("PageHelpers", "Please input a number between 1 and 65535.");
}

void AddKeySizes(QComboBox *combo)
{
    for (const char *size : kKeySizes)
        combo->addItem(QCoreApplication::translate("PageHelpers", size));
}

void FillKeySlots(QComboBox *combo, bool firstAndFourth)
{
    combo->clear();
    if (firstAndFourth)
        combo->addItems({QStringLiteral("First"), QStringLiteral("Fourth")});
    else
        combo->addItems({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                         QStringLiteral("Fourth")});
}

bool SelectStartingWith(QComboBox *combo, const QString &text)
{
    if (text.isEmpty())
        return false;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(text)) {
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool FillAuthenticationChoices(QComboBox *combo, bool wdsMode, bool withDot1x, const QString &remembered)
{
    combo->clear();
    if (wdsMode) {
        for (const char *item : kWdsAuthentication)
            combo->addItem(QLatin1String(item));
    } else {
        for (const char *item : kApAuthentication)
            combo->addItem(QLatin1String(item));
        if (withDot1x)
            combo->addItem(QStringLiteral("802.1x"));
    }
    return SelectStartingWith(combo, remembered);
}

bool IsWepKeyKind(const QString &authentication)
{
    return Has(authentication, "Open") || Has(authentication, "Shared");
}

bool IsPassPhraseKind(const QString &authentication)
{
    return Has(authentication, "PSK") || Has(authentication, "Personal");
}

bool IsRadiusKind(const QString &authentication)
{
    return Has(authentication, "EAP") || Has(authentication, "Enterprise");
}

void FillCipherChoices(QComboBox *cipher, int apModeIndex, const QString &wanted)
{
    cipher->clear();
    switch (apModeIndex) {
    case 1:
        cipher->addItems({QStringLiteral("Auto"), QStringLiteral("AES")});
        break;
    case 2:
        cipher->addItem(QStringLiteral("AES"));
        break;
    default:
        cipher->addItems({QStringLiteral("Auto"), QStringLiteral("AES"), QStringLiteral("TKIP")});
        break;
    }
    if (!SelectStartingWith(cipher, wanted))
        cipher->setCurrentIndex(0);
}

int WepKeySizeOfLength(qsizetype length, bool ascii, int current)
{
    for (int size = 0; size < 3; ++size) {
        if (WepKeyLength(size, ascii) == length)
            return size;
    }
    return current < 0 ? 0 : current;
}

void CopyKeyText(const QLineEdit *from, QLineEdit *to)
{
    to->setMaxLength(qMax(from->maxLength(), int(from->text().size())));
    to->setText(from->text());
}

void BlankNoPartnerMac(QLineEdit *mac)
{
    if (mac->text() == QLatin1String(kNoPartnerMac))
        mac->clear();
}

void AddWdsPartner(QWidget *page, const QString &bssid, const QList<QLineEdit *> &partners)
{
    const QString mac = bssid.toUpper();
    for (const QLineEdit *partner : partners) {
        if (partner->text().toUpper() == mac) {
            ModalSeam::Information(page,
                                   QCoreApplication::translate("PageHelpers", "The same MAC address has been added!"));
            return;
        }
    }
    for (QLineEdit *partner : partners) {
        if (partner->text().isEmpty()) {
            partner->setText(mac);
            return;
        }
    }
}

bool PrimaryHasRadius(const QString &authentication, bool dynamicWep, const QString &encryption,
                      const QString &keyIndex)
{
    if (IsRadiusKind(authentication))
        return true;
    return Has(authentication, "802.1x")
           && (dynamicWep || !Has(encryption, "Enable") || Has(keyIndex, "First") || Has(keyIndex, "Fourth"));
}

void FillMultiSsidSecurity(QComboBox *security, const MultiSsidSecurity &entry)
{
    security->clear();
    security->addItems(entry.enterprise
                           ? QStringList{QStringLiteral("None"), QStringLiteral("Open System"),
                                         QStringLiteral("Shared Key"), QStringLiteral("WPA-Enterprise"),
                                         QStringLiteral("WPA-Personal"), QStringLiteral("WPA2-Enterprise"),
                                         QStringLiteral("WPA2-Personal"), QStringLiteral("WPA-Auto-Enterprise"),
                                         QStringLiteral("WPA-Auto-Personal")}
                           : QStringList{QStringLiteral("None"), QStringLiteral("Open System"),
                                         QStringLiteral("Shared Key"), QStringLiteral("WPA-Personal"),
                                         QStringLiteral("WPA2-Personal"), QStringLiteral("WPA-Auto-Personal")});
    const auto byLabel = [&] {
        security->setCurrentIndex(0);
        SelectStartingWith(security, entry.authentication);
    };
    if (!entry.primary) {
        if (entry.encrypted)
            byLabel();
        else
            security->setCurrentIndex(0);
    } else if (entry.authenticationIndex == 9) {
        security->addItem(QStringLiteral("802.1x"));
        security->setCurrentIndex(security->count() - 1);
    } else if (!entry.encrypted) {
        security->setCurrentIndex(0);
    } else if (entry.authenticationIndex == 2) {
        security->addItem(QStringLiteral("Both"));
        security->setCurrentIndex(security->count() - 1);
    } else {
        byLabel();
    }
}

void LimitMultiSsidKey(QLineEdit *key, const QComboBox *keySize, const QComboBox *keyType)
{
    const int length = WepKeyLength(keySize->currentIndex(), keyType->currentIndex() == 1);
    if (length > 0)
        key->setMaxLength(length);
}

} // namespace PageHelpers
