#pragma once

#include "common/controls/modal_seam.h"
#include "plugins/shell/plugin_contract.h"
#include "platform/message_window.h"
#include "taskline/device_list_host.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>

class QApplication;

namespace shelltest {

// The widget application of the tests (offscreen), made before the first test.
QApplication &App();

// Answers every message box with `answer` while it lives, keeping the texts.
class AnsweredBoxes
{
public:
    AnsweredBoxes();
    ~AnsweredBoxes();
    QStringList texts;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

private:
    ModalSeam::Responder m_previous;
};

// Answers message boxes with `answer` and file dialogs with the path in
// `chosen` (Cancel when it is empty) while it lives, keeping the boxes'
// texts and the last file dialog's name filters.
class AnsweredDialogs
{
public:
    AnsweredDialogs();
    ~AnsweredDialogs();
    QStringList texts;
    QString chosen;
    QStringList filters;
    int dialogs = 0;   // file dialogs shown
    QMessageBox::StandardButton answer = QMessageBox::Ok;

private:
    ModalSeam::Responder m_previous;
};

// The CNVException a call throws: its code and text (code 0: none).
struct Failure
{
    int code = 0;
    QString text;
};
Failure FailureOf(const std::function<void()> &call);
// The octets of "Café" in ISO 8859-1, as a device may hold an SSID, in the
// simulator's hexadecimal.
inline constexpr char kEightBitSsidHex[] = "436166E9";
// A configuration export (`exportTo` writes the file at the path it is
// given) of a device holding kEightBitSsidHex as the text of `key`: it must
// fail with -10000 naming the key and the octets, and leave no file.
void ExpectExportRefusesEightBitText(const QString &key, const std::function<void(const QByteArray &path)> &exportTo);
// The names of the eighteen exports of the plug-in contract.
const QStringList &ExportNames();
// The defined dynamic symbols of a module file (nm -D), without the
// linker's own _edata, _end and __bss_start.
QSet<QString> DynamicSymbols(const QString &path);

// A host device list in memory: rows of nine columns, a selection, and a
// record of every status the rows went through.
class FakeDeviceList : public DeviceListHost
{
public:
    struct Row
    {
        QStringList cells = QStringList(9);
        bool selected = true;
        QStringList statuses;   // column 7, every value it took
    };

    // A selected row: address, model, MAC, mask.
    int AddRow(const QString &ip, const QString &model, const QString &mac = QString(),
               const QString &mask = QStringLiteral("255.0.0.0"), bool selected = true);

    int RowCount() const override { return int(rows.size()); }
    QString ItemText(int row, int column) const override;
    void SetItemText(int row, int column, const QString &text) override;
    bool IsRowSelected(int row) const override;
    DeviceRowAccess RowAccess(int) const override { return {}; }
    void ShowMessage(const QString &text) override { messages << text; }
    void SendInfoLine(const QString &text) override { infoLines << text; }

    QList<Row> rows;
    QStringList messages;
    QStringList infoLines;
};

// The host's main frame and its hidden window titled "Airwarden", recording
// the WM_ENABLE a plug-in window sends it and the message-bar lines.
struct HostFrame
{
    HostFrame();
    MessageWindow frame;
    MessageWindow hidden;
    QList<int> enables;
    QStringList lines;
};

// Runs `ip` with the arguments; true when it succeeded.
bool RunIp(const QStringList &arguments);
// An Ethernet-type interface of this network namespace (a dummy, or an
// empty bridge where the kernel has no dummies), up, with the addresses
// ("a.b.c.d/n") in the order given.
bool AddEthernetInterface(const QString &name, const QStringList &addresses);
// A default route through `gateway` on the interface.
bool AddDefaultRoute(const QString &gateway, const QString &device);

// A line of a configuration file that a model's reader must refuse (the
// file is refused, -10001, with the line and the key named, never a
// secret's value, and nothing is sent) or take, as the model's pages would.
struct ConfigValueCase
{
    QString what;
    QByteArray line;
    bool refused;
    bool secret = false;
};
// The limits every model's pages share, for the radio keys under `prefix`:
// control characters anywhere, the SSID's, pass phrase's and RADIUS
// secret's lengths, the RADIUS port's range, the group key interval's up to
// `maxGroupKeyInterval`, the user name's and password's lengths; with
// `performanceRanges` the beacon interval's, DTIM's, fragment and RTS
// lengths' ranges. Each at its bound is taken.
QList<ConfigValueCase> PageLimitCases(const QString &prefix, bool performanceRanges, int maxGroupKeyInterval);
// Tries each case as the second line of a file after a mask: `apply`
// gives PlugSetConfigFile's failure, `setsTaken` the sets the device took.
void CheckConfigValueCases(const QList<ConfigValueCase> &cases, const std::function<Failure(const QString &)> &apply,
                           const std::function<qsizetype()> &setsTaken, const QString &folder);

// The round trip of a model's configuration files, with files drawn at
// random (seeded): lines of the family's texts and numbers (the SSID, pass
// phrase, RADIUS secret and port, group key interval, beacon interval,
// DTIM, fragment and RTS lengths of each radio prefix; user name and
// password), values about the bounds the pages keep to, texts of any length
// with now and then a control or a non-ASCII character inside. Each file is
// applied to a device: one the reader refuses (-10001) sends nothing;
// after one it takes, the device's file is exported (never refused for a
// value, -10000), gives back each text it was given as given, and the
// reader takes that export in turn.
struct ConfigRoundTrip
{
    QStringList radioPrefixes;  // "80211a_", "80211g_"
    QString agent;              // the device
    PlugConfigFileFn apply = nullptr;     // the plug-in's PlugSetConfigFile
    PlugConfigFileFn exportTo = nullptr;  // its PlugGetConfigFile
    std::function<qsizetype()> setsTaken;  // the sets the device took so far
};
// Runs `rounds` draws in `folder`, every group each time; the reader must
// both take and refuse some of them.
void RunConfigRoundTrip(const ConfigRoundTrip &trip, int rounds, quint32 seed, const QString &folder);

// What the transfers left in the staging folders' root (nothing, once every
// transfer has ended).
QStringList StagingLeft();
// curl as an FTP client of the server on 127.0.0.1:`port` fetching `file`
// with `user`:`password`: its exit code, -1 when it did not end.
int CurlFtpFetch(const QString &user, const QString &password, quint16 port, const QString &file);

// The texts under `root` that the user sees cut: a label (not wrapping),
// a button's caption or a group box's title wider than the room its widget
// has, each as "objectName: text" (the widget's class where it has no name).
// Only widgets shown within `root` count.
QStringList CutTexts(const QWidget *root);

} // namespace shelltest
