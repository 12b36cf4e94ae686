#pragma once

#include "plugins/shell/radio/radio_rules.h"
#include "plugins/shell/value_texts.h"

#include <QString>
#include <QStringList>

#include <functional>

class CPluginPage;
struct PageCheck;
class QComboBox;
class QLineEdit;
class QWidget;

// The small toolbox the device pages share: numbers with radix prefixes,
// dotted addresses, MAC arithmetic, key texts in hexadecimal, combo boxes
// filled from the lists devices report, and the workstation address a device
// is to reach.
namespace PageHelpers {

// Numbers with radix prefixes and texts in hexadecimal: value_texts.h.
using ValueTexts::HexToText;
using ValueTexts::ParseNumber;
using ValueTexts::TextToHex;

bool EqualNoCase(const QString &a, const QString &b);

// a.b.c.d as a * 2^24 + b * 2^16 + c * 2^8 + d (a part above 255 spills into
// the one above it).
quint32 IpTextToNumber(const QString &dotted);
// The dotted network of `ip` under `mask`, octet by octet (a part that is no
// number counts 0).
QString NetworkAddressText(const QString &ip, const QString &mask);

// The MAC text (hex digits, with or without separators) plus n on the
// 48-bit address, in the text's own form, upper case; a carry past
// FF:FF:FF:FF:FF:FF gives the empty text.
QString IncrementMac(const QString &mac, int n);

void TextToHexInWnd(QLineEdit *edit);
void HexToTextInWnd(QLineEdit *edit);

// WEP keys by key size (0 64, 1 128, 2 152 bits): the key's length in ASCII
// characters or in hexadecimal digits; 0 for a size outside these (the
// radio rules').
using RadioRules::WepKeyLength;
// The key size of a key of this many hexadecimal digits (26 128 bits, 32
// 152 bits, any other 64 bits).
int WepKeySize(qsizetype hexDigits);
// The WEP key slots ("First" to "Fourth") left to an SSID of a radio whose
// other enabled SSIDs use WPA (it takes slots 2 and 3) or dynamic 802.1x
// (slot 1).
QStringList FreeWepKeySlots(bool wpa, bool dynamicWep);

// A key text as the user left it: 0 when it is '*' only or empty (a masked
// key left alone), 2 when it is hex digits only; otherwise the user is told
// "Please input  Hexadecimal digits!", the edit is emptied and the result 1.
int CheckHexKeyText(QLineEdit *edit);

// Selectors filled from the lists a device reports, showing the value it
// holds. A value no item names is the device's all the same: it keeps an
// item of its own, selected, so that it shows as it is and goes back as it
// was read unless the user chooses another. SelectOrKeep selects item
// `found`; with -1 it puts `kept` as its own item at `position` (-1: at the
// end) and selects it, and an empty `kept` leaves the selector without a
// choice. True when an item of the list named the value.
bool SelectOrKeep(QComboBox *combo, int found, const QString &kept, int position = -1);
// The selector's items as they are, the device's value chosen among them
// (SelectOrKeep: kept as an item of its own where none names it).
bool SelectHeld(QComboBox *combo, const QString &held);
// What a selector shows of the device's value: its item, or (no item
// names it) the value it keeps in place of one, as the page binder and
// SelectOrKeep show it.
QString KeptText(const QComboBox *combo);
// A visible selector that mirrors a bound one (the device's value behind
// the choices a page offers) shows the bound one's value while no item of
// its own is chosen.
void ShowKept(QComboBox *visible, const QComboBox *bound);
// The items of a blank-separated list: leading and trailing blanks dropped,
// a blank after a blank starting the next item.
QStringList ListItems(const QString &list);
// The device's blank-separated rate list, sorted by value ("Auto" first),
// " Mb" after every number; `current` ("Auto" or a number) selected, a rate
// the list lacks sorted in among them as an item of its own.
bool FillRateCombo(const QString &rateList, QComboBox *combo, const QString &current);
// The list's items in order, `current` selected (the last item equal to it),
// after them as an item of its own when none is.
bool FillComboFromList(const QString &list, QComboBox *combo, const QString &current);
// A rate item without its " Mb".
QString RateWithoutMb(const QString &rate);
// The selector's choice (a rate without its " Mb") into the hidden field
// that is written: the device's own value where the user chose nothing else;
// a selector without a choice (its list not filled yet) leaves the field
// with the value read from the device.
void TakeChoice(const QComboBox *selector, QLineEdit *holder);

// The dual-band family's "Basic" rates. SetBasicChoice gives a rate
// selector ("Disable", "Enable") the choice "Basic" (chosen unless
// `keepSelection`), or takes it away (the selection kept where it can be,
// else "Enable"). UpdateBasicRates: with `keepSelection` every rate of the
// second radio gets the choice; otherwise the first radio's 6, 12 and 24 Mb
// become "Basic" and its others lose the choice, and the second radio's
// follow its 802.11b/g mode (index 0 "11b Only": 1 and 2 Mb; 1 "11g Only":
// 1, 2, 5.5, 6, 11, 12 and 24 Mb; 2 "Mixed": 1, 2, 5.5 and 11 Mb; any other
// index leaves them). `rate` gives the selector of a radio's rate ("5.5").
void SetBasicChoice(QComboBox *combo, bool basic, bool keepSelection);
void UpdateBasicRates(const std::function<QComboBox *(int radio, const QString &mb)> &rate, int secondRadioMode,
                      bool keepSelection);
// The 802.11b/g radio's part of UpdateBasicRates alone, for a model whose
// only radio it is: its twelve rates by its 802.11b/g mode.
void UpdateBgBasicRates(const std::function<QComboBox *(const QString &mb)> &rate, int mode, bool keepSelection);

// The workstation address for the device this window shows (the module's
// agent address and the subnet mask the LAN page last read), written into
// the field; false when there is none.
bool SelectLocalServerIp(QLineEdit *field);
// The device subnet mask, as the LAN page last read it (safe to read from
// any thread).
void SetDeviceSubnetMask(const QString &mask);
QString DeviceSubnetMask();

// A text for the status pane of the page's window; shown when this returns.
void SendStatusText(CPluginPage *page, const QString &text);

// Whether a LAN page's Apply goes on: a change to a dynamic address asks
// first ("Device will reboot and Airwarden Module will be disconnected,
// continue?", false unless OK); a static address must pass `check`, whose
// refusal is shown with its address field emptied, to be typed afresh.
bool LanApplyMayGo(CPluginPage *page, bool toStatic, const std::function<PageCheck()> &check);

} // namespace PageHelpers
