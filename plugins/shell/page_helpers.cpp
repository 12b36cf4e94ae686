/*
 * Turns texts from devices and users into numbers, addresses and selector choices, and back.
 * FillRateCombo and FillComboFromList both end in SelectOrKeep, so a value the list lacks is still
 * shown, and TakeChoice later copies the selection into the field to be written. The Basic rate
 * functions share SetBasicChoice and reach their selectors through a callback. The state held here
 * is the device's subnet mask, guarded by a mutex and empty until SetDeviceSubnetMask has run.
 */
#include "plugins/shell/page_helpers.h"

#include "common/controls/modal_seam.h"
#include "common/controls/notify_ip_address_ctrl.h"
#include "plugins/shell/address_checks.h"
#include "plugins/shell/plugin_page.h"
#include "plugins/shell/plugin_settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace PageHelpers {

namespace {

constexpr char kAuto[] = "Auto";
// The leading blank belongs to the suffix: FillRateCombo appends it and RateWithoutMb cuts the
// same three characters.
constexpr char kMb[] = " Mb";
constexpr quint64 kMacTop = 0xFFFFFFFFFFFFull;

// The window's device's mask: pages on the window's thread write it, the
// address choice of a model's worker may read it from another.
QMutex &DeviceMaskLock()
{
    // A function-local static is built on first use, and the language makes that construction
    // thread-safe.
    static QMutex lock;
    return lock;
}

QString &DeviceMask()
{
    static QString mask;
    return mask;
}

} // namespace

bool EqualNoCase(const QString &a, const QString &b)
{
    return a.toUpper() == b.toUpper();
}

quint32 IpTextToNumber(const QString &dotted)
{
    quint32 value = 0;
    const QStringList parts = dotted.split(QLatin1Char('.'));
    for (int i = 0; i < parts.size(); ++i) {
        // A part that is no number adds 0. With fewer than four parts the value is smaller, not
        // padded: "10.1" gives 10 * 256 + 1 = 2561.
        value += quint32(parts[i].trimmed().toInt());
        if (i + 1 < parts.size())
            value <<= 8;
    }
    return value;
}

QString NetworkAddressText(const QString &ip, const QString &mask)
{
    const QStringList a = ip.split(QLatin1Char('.'));
    const QStringList m = mask.split(QLatin1Char('.'));
    QStringList octets;
    for (int i = 0; i < 4; ++i) {
        const int octet = i < a.size() ? ParseNumber(a[i], 0) : 0;
        const int bits = i < m.size() ? ParseNumber(m[i], 0) : 0;
        octets << QString::number(octet & bits);
    }
    return octets.join(QLatin1Char('.'));
}

QString IncrementMac(const QString &mac, int n)
{
    quint64 value = 0;
    int digits = 0;
    for (const QChar c : mac) {
        const int digit = ValueTexts::HexDigitValue(c.toUpper());
        if (digit < 0)
            continue;
        value = (value << 4) | quint64(digit);
        ++digits;
    }
    // Exactly twelve digits are required, which also rejects longer texts whose top digits were
    // shifted out of value. A negative n gives the empty text as well.
    if (digits != 12 || n < 0 || value + quint64(n) > kMacTop)
        return QString();
    value += quint64(n);
    // The result keeps the text's separators where they were.
    QString result = mac.toUpper();
    // Digits are written back from the right, lowest first, so a carry reaches the octets before
    // it: "00:1a:2b:3c:4d:ff" plus 1 becomes "00:1A:2B:3C:4E:00".
    for (int i = result.size() - 1; i >= 0; --i) {
        if (ValueTexts::HexDigitValue(result[i]) < 0)
            continue;
        result[i] = QLatin1Char("0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    }
    return result;
}

void TextToHexInWnd(QLineEdit *edit)
{
    edit->setText(TextToHex(edit->text()));
}

void HexToTextInWnd(QLineEdit *edit)
{
    edit->setText(HexToText(edit->text()));
}

int WepKeySize(qsizetype hexDigits)
{
    return hexDigits == 26 ? 1 : hexDigits == 32 ? 2 : 0;
}

QStringList FreeWepKeySlots(bool wpa, bool dynamicWep)
{
    // The combined case has to be tested first, because each single test below would also match it
    // and offer a slot that is taken.
    if (wpa && dynamicWep)
        return {QStringLiteral("Fourth")};
    if (dynamicWep)
        return {QStringLiteral("Second"), QStringLiteral("Third"), QStringLiteral("Fourth")};
    if (wpa)
        return {QStringLiteral("First"), QStringLiteral("Fourth")};
    return {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"), QStringLiteral("Fourth")};
}

int CheckHexKeyText(QLineEdit *edit)
{
    const QString text = edit->text();
    // all_of is true for an empty text, so this test must come before the hex test for an empty
    // key to give 0. A mix such as "**AB" fails both tests.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char('*'); }))
        return 0;
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return ValueTexts::HexDigitValue(c.toUpper()) >= 0; }))
        return 2;
    ModalSeam::Message(edit, ModalSeam::Icon::Warning,
                       QCoreApplication::translate("PageHelpers", "Please input  Hexadecimal digits!"));
    edit->clear();
    return 1;
}

QStringList ListItems(const QString &list)
{
    // Two blanks in a row leave the second one at the head of the next item: "a", two blanks and
    // "b" give "a" and " b". Splitting with SkipEmptyParts would lose that blank.
    QStringList items;
    QString item;
    for (const QChar c : list.trimmed()) {
        if (c != u' ')
            item += c;
        else if (item.isEmpty())
            item = c;   // a blank after a blank starts the next item
        else
            items << std::exchange(item, QString());
    }
    if (!item.isEmpty())
        items << item;
    return items;
}

bool SelectOrKeep(QComboBox *combo, int found, const QString &kept, int position)
{
    if (found >= 0) {
        combo->setCurrentIndex(found);
        return true;
    }
    if (kept.isEmpty()) {
        combo->setCurrentIndex(-1);
        return false;
    }
    // A position below 0 or past the end means the end, since the new item can stand at most at
    // count().
    const int at = position < 0 || position > combo->count() ? combo->count() : position;
    combo->insertItem(at, kept);
    combo->setCurrentIndex(at);
    return false;
}

bool SelectHeld(QComboBox *combo, const QString &held)
{
    // An empty value skips the search, so an item with an empty text is not selected for it.
    return SelectOrKeep(combo, held.isEmpty() ? -1 : combo->findText(held), held);
}

QString KeptText(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

void ShowKept(QComboBox *visible, const QComboBox *bound)
{
    visible->setPlaceholderText(visible->currentIndex() < 0 ? KeptText(bound) : QString());
}

bool FillRateCombo(const QString &rateList, QComboBox *combo, const QString &current)
{
    combo->clear();
    QStringList items = rateList.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "Auto" counts as 0 and so sorts before the rates. Comparing numbers puts 5.5 before 11,
    // which comparing texts would not.
    const auto value = [](const QString &item) { return item == QLatin1String(kAuto) ? 0.0 : item.toDouble(); };
    const auto lower = [&](const QString &a, const QString &b) { return value(a) < value(b); };
    std::stable_sort(items.begin(), items.end(), lower);
    const auto shown = [](const QString &rate) { return rate == QLatin1String(kAuto) ? rate : rate + QLatin1String(kMb); };
    for (const QString &item : std::as_const(items))
        combo->addItem(shown(item));
    // A rate the list lacks takes its place among the others by its value.
    const int position = int(std::upper_bound(items.cbegin(), items.cend(), current, lower) - items.cbegin());
    return SelectOrKeep(combo, combo->findText(shown(current)), current.isEmpty() ? QString() : shown(current),
                        position);
}

bool FillComboFromList(const QString &list, QComboBox *combo, const QString &current)
{
    combo->clear();
    const QStringList items = ListItems(list);
    combo->addItems(items);
    return SelectOrKeep(combo, current.isEmpty() ? -1 : int(items.lastIndexOf(current)), current);
}

QString RateWithoutMb(const QString &rate)
{
    // The length test requires at least one character before the suffix, so " Mb" alone comes back
    // unchanged.
    if (rate.size() >= 4 && rate.endsWith(QLatin1String(kMb)))
        return rate.left(rate.size() - 3);
    return rate;
}

void TakeChoice(const QComboBox *selector, QLineEdit *holder)
{
    if (selector->currentIndex() >= 0)
        holder->setText(RateWithoutMb(selector->currentText()));
}

bool SelectLocalServerIp(QLineEdit *field)
{
    QString address;
    // DeviceSubnetMask returns a copy and releases the lock before this call starts. On failure
    // the field keeps its text.
    if (!PluginPages::SelectLocalServerIpFor(&address, CPluginSettings::Module().AgentAddress(), DeviceSubnetMask()))
        return false;
    field->setText(address);
    return true;
}

void SetDeviceSubnetMask(const QString &mask)
{
    QMutexLocker locker(&DeviceMaskLock());
    DeviceMask() = mask;
}

QString DeviceSubnetMask()
{
    QMutexLocker locker(&DeviceMaskLock());
    return DeviceMask();
}

void SendStatusText(CPluginPage *page, const QString &text)
{
    page->ShowStatus(text);
}

void SetBasicChoice(QComboBox *combo, bool basic, bool keepSelection)
{
    const QString label = QStringLiteral("Basic");
    const int at = combo->findText(label);
    if (basic) {
        if (at < 0)
            combo->addItem(label);
        if (!keepSelection)
            combo->setCurrentIndex(combo->findText(label));
        return;
    }
    // Read before the removal, because removing the selected item changes the current text. If
    // "Basic" itself was selected, the search fails and row 1, "Enable", is chosen, so the
    // selector needs at least two other items. keepSelection plays no part on this path.
    const QString shown = combo->currentText();
    if (at >= 0)
        combo->removeItem(at);
    const int again = combo->findText(shown);
    combo->setCurrentIndex(again >= 0 ? again : 1);
}

void UpdateBasicRates(const std::function<QComboBox *(int radio, const QString &mb)> &rate, int secondRadioMode,
                      bool keepSelection)
{
    const auto second = [&rate](const QString &mb) { return rate(1, mb); };
    // This path leaves the first radio's selectors alone, and the mode has no effect on it.
    if (keepSelection) {
        UpdateBgBasicRates(second, secondRadioMode, true);
        return;
    }
    const QStringList firstBasic{QStringLiteral("6"), QStringLiteral("12"), QStringLiteral("24")};
    for (const QString &mb : QStringLiteral("6 9 12 18 24 36 48 54").split(u' '))
        SetBasicChoice(rate(0, mb), firstBasic.contains(mb), false);
    UpdateBgBasicRates(second, secondRadioMode, false);
}

void UpdateBgBasicRates(const std::function<QComboBox *(const QString &mb)> &rate, int mode, bool keepSelection)
{
    const QStringList rates = QStringLiteral("1 2 5.5 6 9 11 12 18 24 36 48 54").split(u' ');
    if (keepSelection) {
        for (const QString &mb : rates)
            SetBasicChoice(rate(mb), true, true);
        return;
    }
    const char *const basicByMode[] = {"1 2", "1 2 5.5 6 11 12 24", "1 2 5.5 11"};
    // The test guards the array index below; for another mode no selector is touched.
    if (mode < 0 || mode > 2)
        return;
    // Split into whole items so that contains compares complete rates; as a substring, "1" would
    // also be found in "11" and "12". Mode 2 makes 1, 2, 5.5 and 11 basic and takes the choice
    // from the other eight.
    const QStringList basic = QString::fromLatin1(basicByMode[mode]).split(u' ');
    for (const QString &mb : rates)
        SetBasicChoice(rate(mb), basic.contains(mb), false);
}

bool LanApplyMayGo(CPluginPage *page, bool toStatic, const std::function<PageCheck()> &check)
{
    // check is not called when changing to a dynamic address; the user's answer alone decides.
    if (!toStatic) {
        const int answer = ModalSeam::Message(
            page, ModalSeam::Icon::Warning,
            QCoreApplication::translate("PageHelpers",
                                        "Device will reboot and Airwarden Module will be disconnected,continue?"),
            QMessageBox::Ok | QMessageBox::Cancel, QCoreApplication::translate("PageHelpers", "Warning"));
        return answer == QMessageBox::Ok;
    }
    const PageCheck refusal = check();
    if (refusal.Passed())
        return true;
    // Only an address control is emptied; for another kind of field, or none, the cast gives null
    // and the text stays.
    if (auto *field = qobject_cast<CNotifyIPAddressCtrl *>(refusal.field))
        field->ClearAddress();
    page->Refuse(refusal);
    return false;
}

} // namespace PageHelpers
