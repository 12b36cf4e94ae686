#pragma once

#include "plugins/shell/radio/radio_model.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The checks every model's radio pages make of what the user typed, without
// widgets: each takes the texts and choices a page holds and the model's
// record, and answers with a verdict. A refusal carries the text the page
// shows (the system's own wording) and the field it is about, which the page
// focuses.

// The fields a radio rule speaks of.
enum class RadioField {
    None,
    Ssid,
    PassPhrase,
    GroupKeyInterval,
    RadiusPort,
    SecondaryRadiusPort,
    AccountingPort,
    SecondaryAccountingPort,
    WepKey,
    BeaconInterval,
    Dtim,
    FragmentLength,
    RtsLength,
};

// A radio's numbers on the Performance page, as typed.
struct RadioPerformanceNumbers
{
    QString beacon;
    QString dtim;
    QString fragment;
    QString rts;
};

struct RadioVerdict
{
    QString message;                   // empty: accepted
    RadioField field = RadioField::None;  // the refused field

    bool Passed() const { return message.isEmpty(); }
    static RadioVerdict Pass() { return {}; }
};

// A text as a page holds it for the device: what it shows, and the octets
// it goes to the device as (CPageBinder::DeviceOctets: the device's own for
// a text it sent that nobody changed, else UTF-8). Devices count the
// lengths of their texts in octets.
struct RadioText
{
    QString text;
    QByteArray octets;
};

// A refusal among several radios' values, and the radio it is about (-1
// when every value passed).
struct RadioSsidsVerdict
{
    RadioVerdict verdict;
    int radio = -1;
};

namespace RadioRules {

// Field limits: an SSID, a WPA pass phrase (in octets, as the device counts
// them), the highest server port (the lowest is 1).
inline constexpr int kMaxSsidLength = 32;
inline constexpr int kMinPassPhraseLength = 8;
inline constexpr int kMaxPassPhraseLength = 63;
inline constexpr int kMinPort = 1;
inline constexpr int kMaxPort = 65535;
// WEP key sizes (0 64, 1 128, 2 152 bits).
inline constexpr int kWepKeySizes = 3;

// The SSID checks in the order the pages make them across their radios:
// longer than 32 octets ("The Max Length of SSID is 32 in 11a!"; 32 times
// "é" is 64), a blank first character, empty (the model's ssidMissing
// text). `band` is the radio's band tag ("11a", "11g").
RadioVerdict CheckSsidLength(const QByteArray &ssid, const QString &band);
RadioVerdict CheckSsidBlank(const QString &ssid);
RadioVerdict CheckSsidPresent(const RadioModel &model, const QString &ssid, const QString &band);
// All three for one radio: blank, length, then empty.
RadioVerdict CheckSsid(const RadioModel &model, const RadioText &ssid, const QString &band);
// The SSIDs of every radio, as a Wireless page's apply checks them: each
// radio's length, then each radio's blank first character, then each
// radio's presence; `bands` holds each radio's band tag. The first refusal
// and the radio it is about (RadioSsidsVerdict).
RadioSsidsVerdict CheckSsids(const RadioModel &model, const QList<RadioText> &ssids, const QStringList &bands);

// A pass phrase of 8 to 63 octets. With a band tag the text names the
// radio ("The length of 802.11a PassPhrase is between 8 and 63."), without
// one it is the Multi-SSID list's.
RadioVerdict CheckPassPhrase(const QByteArray &phrase, const QString &band = QString());

// A group key update interval: a decimal number within the model's range.
RadioVerdict CheckGroupKeyInterval(const RadioModel &model, const QString &interval);

// A server port: a decimal number 1 to 65535 (PortRangeText otherwise).
RadioVerdict CheckPort(const QString &port, RadioField field = RadioField::RadiusPort);
// What a port check says of a port out of range.
QString PortRangeText();

// WEP keys: the key's length in ASCII characters or hexadecimal digits by
// key size; 0 for a size outside 0 to 2.
int WepKeyLength(int size, bool ascii);
// The key size (0 to 2) of a key `length` characters long, in ASCII
// characters or hexadecimal digits; `current` when no size has that length
// (0 when `current` is below 0).
int WepKeySizeOfLength(qsizetype length, bool ascii, int current);
// Key `keyIndex` (0 the first) of `size` must hold exactly WepKeyLength
// characters, counted in the octets the key goes as (its UTF-8): "The
// Length of the 1st key in IEEE802.11a must be 10!".
RadioVerdict CheckWepKeyLength(const QString &key, int size, bool ascii, int keyIndex, const QString &band);
// A key as the device keeps it: hexadecimal digits, or the mask of a key
// read back ("****"); "Please input  Hexadecimal digits!" otherwise.
RadioVerdict CheckWepKeyHex(const QString &hexKey);
// An ASCII key as the device keeps it: two hexadecimal digits per character.
QString WepKeyToHex(const QString &asciiKey);

// Authentication texts: of the WEP key kinds ("Open System", "Shared Key"
// and both); of a kind with a pass phrase (PSK, Personal); of a kind with a
// RADIUS server (EAP, Enterprise).
bool IsWepKeyKind(const QString &authentication);
bool IsPassPhraseKind(const QString &authentication);
bool IsRadiusKind(const QString &authentication);
// Whether a Multi-SSID entry may offer the Enterprise kinds: they need the
// RADIUS server of the radio's primary SSID, which uses one when its
// authentication is an EAP or Enterprise kind, or 802.1x with dynamic WEP
// keys, without encryption, or with the first or fourth key.
bool PrimaryHasRadius(const QString &authentication, bool dynamicWep, const QString &encryption,
                      const QString &keyIndex);

// Channels. A WDS AP mode is one whose text names WDS.
bool IsWdsApMode(const RadioModel &model, int apModeIndex);
// The channel list a radio offers in AP mode `apModeIndex` under super mode
// selector index `superModeIndex` (-1: not known, or the model has none).
RadioChannelList ChannelListFor(const RadioModel &model, int apModeIndex, int superModeIndex);
// The choices a radio offers for that AP mode: the ciphers.
QStringList CipherChoices(const RadioModel &model, int apModeIndex);
// The authentication kinds a radio offers (in a WDS mode the WDS kinds;
// else the access-point kinds, "802.1x" last where the model offers it).
QStringList AuthenticationChoices(const RadioModel &model, int apModeIndex);

// Security by two selectors (RadioModel::securityBySelectors): the security
// choices and WPA modes an AP mode offers ("Shared Key" where the radio's
// Multi-SSID is off, or in the plain WDS mode), the kind two choices name
// ("Open System", "WPA-Personal" + "WPA2 Only" -> "WPA2-Personal"), and the
// choices that show a kind (an Open System or Shared Key kind shows as
// itself, the WPA mode left to the first).
struct SecuritySelectors
{
    QString security;
    QString wpaMode;
};
struct SecuritySelectorChoices
{
    QStringList security;
    QStringList wpaModes;
    bool wpaModeEnabled = true;
};
SecuritySelectorChoices SelectorChoices(const RadioModel &model, int apModeIndex, bool multiSsidOn);
QString KindOfSelectors(const SecuritySelectors &chosen);
SecuritySelectors SelectorsOfKind(const QString &kind);
// The Multi-SSID page's two selectors: "None" first, then "Open System"
// standing for every WEP kind, "WPA-Personal" and "WPA-Enterprise"; the WPA
// modes of an AP mode ("WPA Only" serves an access point's own stations
// only); the choices that show a kind (unencrypted, or a kind of none of
// them, shows "None"; a WPA mode not offered shows the first).
QStringList MultiSsidSelectorChoices();
QStringList MultiSsidWpaModes(const RadioModel &model, int apModeIndex);
SecuritySelectors MultiSsidSelectorsOfKind(const QString &kind, bool encrypted, const QStringList &wpaModes);

// The Performance page's numbers of radio `radio` (0 the first), in this
// order: beacon interval 20 to 1000, DTIM 1 to 255 (the first radio's
// refusal is the model's firstRadioDtimRange), fragment length 256 to 2346,
// RTS length 1 to 2346; "Please input a number between 20 and 1000." and
// the like. Numbers are read as the pages read them (ValueTexts::
// ParseNumber: a 0x, 0o, 0b or 0d prefix names the base).
RadioVerdict CheckPerformanceNumbers(const RadioModel &model, int radio, const RadioPerformanceNumbers &numbers);

// The range CheckPerformanceNumbers holds a Performance number to
// (BeaconInterval, Dtim, FragmentLength, RtsLength); an empty range (low
// above high) for any other field. What reaches a radio other than through
// the page (a configuration file) keeps to the same ranges.
struct RadioRange
{
    int low;
    int high;
};
RadioRange PerformanceRange(RadioField field);

} // namespace RadioRules
