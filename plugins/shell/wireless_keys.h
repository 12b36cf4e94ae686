#pragma once

#include "plugins/shell/radio/radio_rules.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

// What the wireless pages of every model share: the lengths of their
// fields, the key sizes, the authentication kinds and cipher choices a radio
// offers, and the rules that tie the WEP key fields to them.
namespace PageHelpers {

// Field lengths: a MAC in hexadecimal digits without separators, an SSID, a
// WPA pass phrase, a RADIUS secret, a port number in digits.
inline constexpr int kMacDigits = 12;
inline constexpr int kSsidLength = 32;
inline constexpr int kPassPhraseLength = 63;
inline constexpr int kSecretLength = 64;
inline constexpr int kPortDigits = 5;
// The highest server port (the lowest is 1) and what a port check says of
// a port out of range: the radio rules' (radio/radio_rules.h).
using RadioRules::kMaxPort;
using RadioRules::PortRangeText;
// The MAC a WDS partner row holds when it names no partner.
inline constexpr char kNoPartnerMac[] = "000000000000";

// Adds the key sizes "64 Bits", "128 Bits" and "152 Bits" (items 0 to 2, the
// sizes of WepKeyLength) to a selector.
void AddKeySizes(QComboBox *combo);

// Fills a valid-key selector with the key slots a WEP key may be chosen from:
// "First" and "Fourth" only where `firstAndFourth` (a WPA kind uses the other
// two for its own keys), otherwise all four. The first slot is selected.
void FillKeySlots(QComboBox *combo, bool firstAndFourth);

// Selects the first item that begins with `text`; false (the selection left
// as it was) when `text` is empty or no item begins with it.
bool SelectStartingWith(QComboBox *combo, const QString &text);

// Fills a radio's authentication selector: in a WDS mode the kinds a WDS link
// can use (no Enterprise kind), otherwise every kind, "802.1x" last where
// `withDot1x`. The item `remembered` begins is selected; false when there is
// none (the first item is then the selection).
bool FillAuthenticationChoices(QComboBox *combo, bool wdsMode, bool withDot1x, const QString &remembered);

// The authentication kinds' rules are the radio rules'.
using RadioRules::IsPassPhraseKind;
using RadioRules::IsRadiusKind;
using RadioRules::IsWepKeyKind;

// The cipher selector for AP mode `apModeIndex` (0 "Access Point": Auto, AES,
// TKIP; 1 "WDS with AP": Auto, AES; 2 "WDS": AES), `wanted` selected where an
// item begins with it, else the first item.
void FillCipherChoices(QComboBox *cipher, int apModeIndex, const QString &wanted);

// The key size of a key's length: the radio rules'.
using RadioRules::WepKeySizeOfLength;

// Copies a key into its twin field, which takes at least the key's length.
void CopyKeyText(const QLineEdit *from, QLineEdit *to);

// Empties a WDS partner field that holds kNoPartnerMac.
void BlankNoPartnerMac(QLineEdit *mac);
// Puts a surveyed access point's BSSID into the first empty WDS partner
// field; where a field holds it already (in any letter case) the user is told
// "The same MAC address has been added!" instead. The BSSID goes in upper case.
void AddWdsPartner(QWidget *page, const QString &bssid, const QList<QLineEdit *> &partners);

// Whether a Multi-SSID entry may offer the Enterprise kinds: the radio rules'.
using RadioRules::PrimaryHasRadius;

// A Multi-SSID entry's security, as its page knows it.
struct MultiSsidSecurity
{
    bool enterprise = false;       // PrimaryHasRadius for the entry's radio
    bool primary = false;          // the entry is the radio's primary SSID
    bool encrypted = false;        // its encryption is on
    int authenticationIndex = -1;  // its authentication (2 "Open System / Shared Key", 9 "802.1x")
    QString authentication;        // the authentication's text
};

// Fills the Multi-SSID security selector: "None", "Open System", "Shared
// Key", then the WPA kinds (the Enterprise ones only where the entry may
// offer them). The selection: for a secondary entry the kind its
// authentication text begins when encrypted, else "None"; for the primary
// one an added "802.1x" for 802.1x, "None" when not encrypted, an added
// "Both" for "Open System / Shared Key", else the kind its text begins.
// "None" where no kind matches.
void FillMultiSsidSecurity(QComboBox *security, const MultiSsidSecurity &entry);

// The Multi-SSID key field's length by its key size and key type (item 1
// "ASCII", else hexadecimal digits); left as it is for no size of the three.
void LimitMultiSsidKey(QLineEdit *key, const QComboBox *keySize, const QComboBox *keyType);

} // namespace PageHelpers
