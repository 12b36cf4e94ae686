/*
 * Fills the combo boxes and line edits of wireless pages: key sizes and slots, authentication and
 * cipher choices, WDS partner addresses and the security of one SSID. The combo fillers empty a
 * box before refilling it, except AddKeySizes, which appends. A stored value is selected again
 * through SelectStartingWith, which compares the start of the shown texts, so the order of the
 * entries decides between several matches.
 */
#include "plugins/shell/wireless_keys.h"

#include "common/controls/modal_seam.h"
#include "plugins/shell/page_helpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace PageHelpers {

namespace {

// By key size, as WepKeyLength counts them.
const char *const kKeySizes[] = {QT_TRANSLATE_NOOP("PageHelpers", "64 Bits"),
                                 QT_TRANSLATE_NOOP("PageHelpers", "128 Bits"),
                                 QT_TRANSLATE_NOOP("PageHelpers", "152 Bits")};

// The choices every model's radio offers: those of a record left as the
// radio kit makes it.
const RadioModel &SharedRadioChoices()
{
    static const RadioModel choices;
    return choices;
}

} // namespace

void AddKeySizes(QComboBox *combo)
{
    // The table holds source texts marked for translation; they are translated here, in the
    // language installed when the box is filled.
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
    // Any text starts with an empty one, so without this check an empty value would select the
    // first entry and count as found.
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
        combo->addItems(SharedRadioChoices().wdsAuthentication);
    } else {
        combo->addItems(SharedRadioChoices().apAuthentication);
        if (withDot1x)
            combo->addItem(QStringLiteral("802.1x"));
    }
    // On false the box stays on its first entry, which Qt selects when items enter an empty box.
    return SelectStartingWith(combo, remembered);
}

void FillCipherChoices(QComboBox *cipher, int apModeIndex, const QString &wanted)
{
    cipher->clear();
    cipher->addItems(RadioRules::CipherChoices(SharedRadioChoices(), apModeIndex));
    if (!SelectStartingWith(cipher, wanted))
        cipher->setCurrentIndex(0);
}

void CopyKeyText(const QLineEdit *from, QLineEdit *to)
{
    // The limit goes first, because QLineEdit cuts a text set beyond its maximum length.
    to->setMaxLength(qMax(from->maxLength(), int(from->text().size())));
    to->setText(from->text());
}

void BlankNoPartnerMac(QLineEdit *mac)
{
    // AddWdsPartner fills empty fields only, so a field still showing this placeholder would count
    // as taken.
    if (mac->text() == QLatin1String(kNoPartnerMac))
        mac->clear();
}

void AddWdsPartner(QWidget *page, const QString &bssid, const QList<QLineEdit *> &partners)
{
    const QString mac = bssid.toUpper();
    // All fields are compared before one is filled, so a duplicate behind an empty field is still
    // found. With no duplicate and no empty field, nothing changes.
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
        // Index 0 first, so an unmatched text shows "None". The first match wins: "WPA2" selects
        // "WPA2-Enterprise" in the enterprise list but "WPA2-Personal" in the shorter one.
        security->setCurrentIndex(0);
        SelectStartingWith(security, entry.authentication);
    };
    if (!entry.primary) {
        if (entry.encrypted)
            byLabel();
        else
            security->setCurrentIndex(0);
    } else if (entry.authenticationIndex == 9) {
        // Tested before `encrypted`, so a primary entry with index 9 shows "802.1x" even when it
        // is not encrypted. The choice is appended for this case alone, hence the selection of the
        // last item.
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
    // A length of 0 or less leaves the old limit in place. A lower limit also cuts a key already
    // typed.
    if (length > 0)
        key->setMaxLength(length);
}

} // namespace PageHelpers
