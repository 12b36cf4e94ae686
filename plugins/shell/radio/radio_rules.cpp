/*
 * Stateless checks and look-ups for radio settings: the functions work only on their arguments and
 * on constants, and a failed check comes back as a verdict holding a message and the field
 * concerned. The checks funnel their refusals through Refuse, and the SSID checks for one radio
 * and for several combine the same three small tests in different orders. The choice functions
 * turn a model record and an AP mode index into lists of texts, and most later decisions are made
 * by looking for words inside those texts. The selector functions translate in both directions
 * between one authentication kind and a pair of selector texts, so their wordings have to stay in
 * step.
 */
#include "plugins/shell/radio/radio_rules.h"

#include "plugins/shell/value_texts.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <functional>

namespace RadioRules {

namespace {

// Key lengths by key size (64, 128, 152 bits).
constexpr int kRadioRuleAsciiKeyLength[kWepKeySizes] = {5, 13, 16};
// Each length is twice the ASCII one at the same index (5 to 10, 13 to 26, 16 to 32), so a key
// typed in ASCII and converted to two digits per character keeps its size index.
constexpr int kRadioRuleHexKeyLength[kWepKeySizes] = {10, 26, 32};
const char *const kRadioRuleKeyOrdinal[] = {"1st", "2nd", "3rd", "4th"};

// The match is case-sensitive and finds the part anywhere in the text, so rewording an option
// label can change which rules apply to it.
bool RadioRuleHas(const QString &text, const char *part)
{
    return text.contains(QLatin1String(part));
}

// A whole decimal number within low..high; anything else (empty, signs of
// other bases, letters) is out of range.
bool RadioRuleInRange(const QString &text, qlonglong low, qlonglong high)
{
    // The conversion is base 10, so "0x20" fails, and a number too large for 64 bits also clears
    // ok instead of wrapping into the range.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok && value >= low && value <= high;
}

// The message must not be empty: Passed() looks at the message alone, so a refusal without text
// would count as accepted.
RadioVerdict Refuse(const QString &message, RadioField field)
{
    return {message, field};
}

} // namespace

RadioVerdict CheckSsidLength(const QByteArray &ssid, const QString &band)
{
    if (ssid.size() > kMaxSsidLength)
        return Refuse(QStringLiteral("The Max Length of SSID is 32 in %1!").arg(band), RadioField::Ssid);
    return RadioVerdict::Pass();
}

RadioVerdict CheckSsidBlank(const QString &ssid)
{
    if (ssid.startsWith(QLatin1Char(' ')))
        return Refuse(QStringLiteral("The first character can't be blank."), RadioField::Ssid);
    return RadioVerdict::Pass();
}

RadioVerdict CheckSsidPresent(const RadioModel &model, const QString &ssid, const QString &band)
{
    if (ssid.isEmpty())
        return Refuse(QString::fromUtf8(model.texts.ssidMissing).arg(band), RadioField::Ssid);
    return RadioVerdict::Pass();
}

RadioVerdict CheckSsid(const RadioModel &model, const RadioText &ssid, const QString &band)
{
    // Both verdicts are computed before the loop starts; their order in the list only decides
    // which one is reported. An SSID of 40 octets that starts with a space is refused for the
    // space.
    for (const RadioVerdict &verdict : {CheckSsidBlank(ssid.text), CheckSsidLength(ssid.octets, band)}) {
        if (!verdict.Passed())
            return verdict;
    }
    // An empty SSID passes both tests above, so this last one is what catches it.
    return CheckSsidPresent(model, ssid.text, band);
}

RadioSsidsVerdict CheckSsids(const RadioModel &model, const QList<RadioText> &ssids, const QStringList &bands)
{
    const std::function<RadioVerdict(const RadioText &, const QString &)> checks[] = {
        [](const RadioText &ssid, const QString &band) { return CheckSsidLength(ssid.octets, band); },
        [](const RadioText &ssid, const QString &) { return CheckSsidBlank(ssid.text); },
        [&model](const RadioText &ssid, const QString &band) { return CheckSsidPresent(model, ssid.text, band); },
    };
    // The check is the outer loop, so a kind of fault is looked for on every radio before the next
    // kind. If the first radio's SSID starts with a space and the second's is too long, the second
    // radio's length is reported.
    for (const auto &check : checks) {
        for (int radio = 0; radio < ssids.size() && radio < bands.size(); ++radio) {
            const RadioVerdict verdict = check(ssids[radio], bands[radio]);
            if (!verdict.Passed())
                return {verdict, radio};
        }
    }
    // The default result has an empty message and radio -1, which callers read as accepted.
    return {};
}

RadioVerdict CheckPassPhrase(const QByteArray &phrase, const QString &band)
{
    if (phrase.size() >= kMinPassPhraseLength && phrase.size() <= kMaxPassPhraseLength)
        return RadioVerdict::Pass();
    return Refuse(band.isEmpty() ? QStringLiteral("The length of PassPhrase is between 8 and 63.")
                                 : QStringLiteral("The length of 802.%1 PassPhrase is between 8 and 63.").arg(band),
                  RadioField::PassPhrase);
}

RadioVerdict CheckGroupKeyInterval(const RadioModel &model, const QString &interval)
{
    if (RadioRuleInRange(interval, model.minGroupKeyInterval, model.maxGroupKeyInterval))
        return RadioVerdict::Pass();
    // The wording is separate from the limits tested above, so a model that changes
    // minGroupKeyInterval or maxGroupKeyInterval needs a matching groupKeyRange text.
    return Refuse(QString::fromUtf8(model.texts.groupKeyRange), RadioField::GroupKeyInterval);
}

RadioVerdict CheckPort(const QString &port, RadioField field)
{
    if (RadioRuleInRange(port, kMinPort, kMaxPort))
        return RadioVerdict::Pass();
    return Refuse(PortRangeText(), field);
}

QString PortRangeText()
{
    return QCoreApplication::translate("PageHelpers", "Please input a number between 1 and 65535.");
}

int WepKeyLength(int size, bool ascii)
{
    if (size < 0 || size >= kWepKeySizes)
        return 0;
    return ascii ? kRadioRuleAsciiKeyLength[size] : kRadioRuleHexKeyLength[size];
}

int WepKeySizeOfLength(qsizetype length, bool ascii, int current)
{
    // For hexadecimal digits a length of 26 gives size 1. A length that fits no size, such as 0
    // for an empty key, keeps the current choice.
    for (int size = 0; size < kWepKeySizes; ++size) {
        if (WepKeyLength(size, ascii) == length)
            return size;
    }
    return current < 0 ? 0 : current;
}

RadioVerdict CheckWepKeyLength(const QString &key, int size, bool ascii, int keyIndex, const QString &band)
{
    const int length = WepKeyLength(size, ascii);
    // Length 0 means an unknown size, for which there is nothing to compare, so the key passes.
    // The index bounds also protect the four-entry ordinal table read below. Counting UTF-8 octets
    // makes "é" count as two.
    if (length == 0 || keyIndex < 0 || keyIndex > 3 || key.toUtf8().size() == length)
        return RadioVerdict::Pass();
    return Refuse(QStringLiteral("The Length of the %1 key in IEEE802.%2 must be %3!")
                      .arg(QLatin1String(kRadioRuleKeyOrdinal[keyIndex]), band)
                      .arg(length),
                  RadioField::WepKey);
}

RadioVerdict CheckWepKeyHex(const QString &hexKey)
{
    // The key must be all digits or all asterisks: "12**" is refused, while an empty key matches.
    // Length is left to CheckWepKeyLength.
    static const QRegularExpression hexOrMasked(QStringLiteral("^([0-9A-Fa-f]*|\\**)$"));
    if (hexOrMasked.match(hexKey).hasMatch())
        return RadioVerdict::Pass();
    return Refuse(QStringLiteral("Please input  Hexadecimal digits!"), RadioField::WepKey);
}

QString WepKeyToHex(const QString &asciiKey)
{
    return ValueTexts::TextToHex(asciiKey);
}

bool IsWepKeyKind(const QString &authentication)
{
    return RadioRuleHas(authentication, "Open") || RadioRuleHas(authentication, "Shared");
}

bool IsPassPhraseKind(const QString &authentication)
{
    return RadioRuleHas(authentication, "PSK") || RadioRuleHas(authentication, "Personal");
}

bool IsRadiusKind(const QString &authentication)
{
    return RadioRuleHas(authentication, "EAP") || RadioRuleHas(authentication, "Enterprise");
}

bool PrimaryHasRadius(const QString &authentication, bool dynamicWep, const QString &encryption,
                      const QString &keyIndex)
{
    if (IsRadiusKind(authentication))
        return true;
    // With 802.1x and static keys, encryption enabled and the second or third key selected is the
    // one combination that answers false; "First" and "Fourth" are looked for in the key index
    // label.
    return RadioRuleHas(authentication, "802.1x")
           && (dynamicWep || !RadioRuleHas(encryption, "Enable") || RadioRuleHas(keyIndex, "First")
               || RadioRuleHas(keyIndex, "Fourth"));
}

bool IsWdsApMode(const RadioModel &model, int apModeIndex)
{
    return apModeIndex >= 0 && apModeIndex < model.apModes.size()
           && RadioRuleHas(model.apModes[apModeIndex], "WDS");
}

RadioChannelList ChannelListFor(const RadioModel &model, int apModeIndex, int superModeIndex)
{
    const bool wds = IsWdsApMode(model, apModeIndex);
    // Requiring an index of 0 or more keeps an unknown super mode (-1) from matching a turbo index
    // that the model has set to -1. With the default indexes, 1 in a WDS mode gives
    // WdsStaticChannels.
    if (model.hasSuperMode && superModeIndex >= 0) {
        if (superModeIndex == model.staticTurboIndex)
            return wds ? RadioChannelList::WdsStaticChannels : RadioChannelList::StaticChannels;
        if (superModeIndex == model.dynamicTurboIndex)
            return wds ? RadioChannelList::WdsDynamicChannels : RadioChannelList::DynamicChannels;
    }
    return wds ? RadioChannelList::WdsChannels : RadioChannelList::Channels;
}

QStringList CipherChoices(const RadioModel &model, int apModeIndex)
{
    if (model.ciphersByApMode.isEmpty())
        return {};
    // An index outside the list falls back to the first mode's ciphers, which is why the empty
    // list has to be ruled out first.
    const int mode = apModeIndex >= 0 && apModeIndex < model.ciphersByApMode.size() ? apModeIndex : 0;
    return model.ciphersByApMode[mode];
}

QStringList AuthenticationChoices(const RadioModel &model, int apModeIndex)
{
    // A mode's own list takes precedence over everything below and is returned unchanged, so
    // "802.1x" is not appended to it even when offersDot1x is set.
    if (apModeIndex >= 0 && apModeIndex < model.authenticationByApMode.size()
        && !model.authenticationByApMode[apModeIndex].isEmpty())
        return model.authenticationByApMode[apModeIndex];
    if (IsWdsApMode(model, apModeIndex))
        return model.wdsAuthentication;
    if (model.offersDot1x)
        return model.apAuthentication + QStringList{QStringLiteral("802.1x")};
    return model.apAuthentication;
}

namespace {

// The first two texts are also authentication kinds in their own right; KindOfSelectors returns
// them unchanged.
constexpr char kSelectorOpen[] = "Open System";
constexpr char kSelectorShared[] = "Shared Key";
constexpr char kSelectorPersonal[] = "WPA-Personal";
constexpr char kSelectorEnterprise[] = "WPA-Enterprise";
constexpr char kSelectorAuto[] = "Auto (WPA or WPA2)";
constexpr char kSelectorWpa2[] = "WPA2 Only";
constexpr char kSelectorWpa[] = "WPA Only";

} // namespace

SecuritySelectorChoices SelectorChoices(const RadioModel &model, int apModeIndex, bool multiSsidOn)
{
    const QString mode = apModeIndex >= 0 && apModeIndex < model.apModes.size() ? model.apModes[apModeIndex] : QString();
    const QString open = QLatin1String(kSelectorOpen), shared = QLatin1String(kSelectorShared);
    const QString personal = QLatin1String(kSelectorPersonal);
    const QString autoMode = QLatin1String(kSelectorAuto), wpa2 = QLatin1String(kSelectorWpa2);
    const QStringList allModes{autoMode, wpa2, QLatin1String(kSelectorWpa)};
    // A Shared Key link cannot carry the other SSIDs' keys.
    const QStringList sharedUnlessMulti = multiSsidOn ? QStringList() : QStringList{shared};
    if (mode == QLatin1String("Access Point"))
        return {QStringList{open} + sharedUnlessMulti + QStringList{personal, QLatin1String(kSelectorEnterprise)},
                allModes};
    // This exact match has to come before the IsWdsApMode test, which "WDS" would satisfy too.
    // Shared Key stays on offer here whatever multiSsidOn says, and the WPA mode selector is
    // disabled because it has a single entry.
    if (mode == QLatin1String("WDS"))
        return {{open, shared, personal}, {wpa2}, false};
    if (IsWdsApMode(model, apModeIndex))
        return {QStringList{open} + sharedUnlessMulti + QStringList{personal}, {autoMode, wpa2}};
    // An index outside apModes left the mode empty, and the answer is then no choices at all.
    if (mode.isEmpty())
        return {};
    return {{open, personal}, allModes};
}

QString KindOfSelectors(const SecuritySelectors &chosen)
{
    if (chosen.security == QLatin1String(kSelectorOpen) || chosen.security == QLatin1String(kSelectorShared))
        return chosen.security;
    const bool personal = chosen.security == QLatin1String(kSelectorPersonal);
    // Any other security text, such as "None" from the Multi-SSID page, names no kind and gives an
    // empty string.
    if (!personal && chosen.security != QLatin1String(kSelectorEnterprise))
        return QString();
    const QString tail = personal ? QStringLiteral("Personal") : QStringLiteral("Enterprise");
    if (chosen.wpaMode == QLatin1String(kSelectorAuto))
        return QStringLiteral("WPA-Auto-") + tail;
    if (chosen.wpaMode == QLatin1String(kSelectorWpa2))
        return QStringLiteral("WPA2-") + tail;
    // Whatever WPA mode is left, an empty one included, ends here as plain WPA.
    return QStringLiteral("WPA-") + tail;
}

SecuritySelectors SelectorsOfKind(const QString &kind)
{
    if (IsWepKeyKind(kind))
        return {kind, QString()};
    const bool personal = IsPassPhraseKind(kind);
    const QString security = QLatin1String(personal ? kSelectorPersonal : kSelectorEnterprise);
    // The letter after the dash tells plain WPA from the rest: "WPA-Auto-Personal" contains
    // "WPA-A" and "WPA2-Personal" contains "WPA2-P", so neither matches.
    if (RadioRuleHas(kind, "WPA-P") || RadioRuleHas(kind, "WPA-E"))
        return {security, QLatin1String(kSelectorWpa)};
    if (RadioRuleHas(kind, "WPA2-"))
        return {security, QLatin1String(kSelectorWpa2)};
    return {security, QLatin1String(kSelectorAuto)};
}

QStringList MultiSsidSelectorChoices()
{
    return {QStringLiteral("None"), QLatin1String(kSelectorOpen), QLatin1String(kSelectorPersonal),
            QLatin1String(kSelectorEnterprise)};
}

QStringList MultiSsidWpaModes(const RadioModel &model, int apModeIndex)
{
    QStringList modes{QLatin1String(kSelectorAuto), QLatin1String(kSelectorWpa2)};
    // value() yields an empty string for an index outside the list, so an unknown mode gets just
    // the two common modes.
    if (model.apModes.value(apModeIndex) == QLatin1String("Access Point"))
        modes << QLatin1String(kSelectorWpa);
    return modes;
}

SecuritySelectors MultiSsidSelectorsOfKind(const QString &kind, bool encrypted, const QStringList &wpaModes)
{
    const QString first = wpaModes.value(0);
    if (!encrypted || !(IsPassPhraseKind(kind) || IsRadiusKind(kind) || IsWepKeyKind(kind)))
        return {QStringLiteral("None"), first};
    if (!IsPassPhraseKind(kind) && !IsRadiusKind(kind))
        return {QLatin1String(kSelectorOpen), first};
    SecuritySelectors shown = SelectorsOfKind(kind);
    // A "WPA-Personal" kind maps to "WPA Only"; where the AP mode does not offer that, the first
    // offered mode replaces it so that the selector has an entry to show.
    if (!wpaModes.contains(shown.wpaMode))
        shown.wpaMode = first;
    return shown;
}

RadioVerdict CheckPerformanceNumbers(const RadioModel &model, int radio, const RadioPerformanceNumbers &numbers)
{
    struct Range
    {
        const QString *text;
        const char *message;
        RadioField field;
    };
    // The macro only marks the text for translation; the look-up happens at the refusal, in the
    // context "PageHelpers". A model's own DTIM text is looked up in that context as well.
    const char *dtimText = radio == 0 ? model.texts.firstRadioDtimRange
                                      : QT_TRANSLATE_NOOP("PageHelpers", "Please input a number between 1 and 255.");
    const Range ranges[] = {
        {&numbers.beacon, QT_TRANSLATE_NOOP("PageHelpers", "Please input a number between 20 and 1000."),
         RadioField::BeaconInterval},
        {&numbers.dtim, dtimText, RadioField::Dtim},
        {&numbers.fragment, QT_TRANSLATE_NOOP("PageHelpers", "Please input a number between 256 and 2346."),
         RadioField::FragmentLength},
        {&numbers.rts, QT_TRANSLATE_NOOP("PageHelpers", "Please input a number between 1 and 2346."),
         RadioField::RtsLength},
    };
    for (const Range &range : ranges) {
        // The -1 passed along lies below all four low limits, so it can never count as a valid
        // entry.
        const int value = ValueTexts::ParseNumber(*range.text, -1);
        // The limits come from PerformanceRange but the messages above spell them out, so the two
        // must be changed together.
        const RadioRange limits = PerformanceRange(range.field);
        if (range.text->isEmpty() || value < limits.low || value > limits.high)
            return Refuse(QCoreApplication::translate("PageHelpers", range.message), range.field);
    }
    return RadioVerdict::Pass();
}

RadioRange PerformanceRange(RadioField field)
{
    switch (field) {
    case RadioField::BeaconInterval:
        return {20, 1000};
    case RadioField::Dtim:
        return {1, 255};
    case RadioField::FragmentLength:
        return {256, 2346};
    case RadioField::RtsLength:
        return {1, 2346};
    default:
        // With low above high no number fits, so a caller that tests both ends refuses every value
        // for a field without a range.
        return {0, -1};
    }
}

} // namespace RadioRules
