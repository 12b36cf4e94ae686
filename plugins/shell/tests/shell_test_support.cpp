/*
 * Gives the shell plug-in tests an offscreen application, scripted answers to modal dialogs, a
 * fake device list, network and FTP helpers, and checks of configuration files and captions. The
 * round trip draws files from a seeded generator, applies them, exports what was taken and applies
 * the export again; the table check instead writes one value at a limit into each file. Both read
 * code -10001 as the reader's refusal and require that a refused file sent nothing. The modal
 * responder is shared state: the objects that replace it put the former one back, so nested ones
 * must go in reverse order of creation.
 */
#include "plugins/shell/tests/shell_test_support.h"

#include "common/config_text.h"
#include "common/nv_exception.h"
#include "platform/transfer_staging.h"
#include "plugins/shell/plugin_contract.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iterator>

namespace shelltest {

// Makes the application on the first call and returns the same one afterwards; it is never
// deleted. QApplication keeps references to argc and argv, hence the statics. The platform is set
// before construction because Qt reads it there. An instance made elsewhere must be a QApplication
// too, since the cast's result is dereferenced.
QApplication &App()
{
    static int argc = 1;
    static char name[] = "plugin_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return *qobject_cast<QApplication *>(QCoreApplication::instance());
}

AnsweredBoxes::AnsweredBoxes()
{
    // The responder captures `this`, so the object must stay alive and in place while it is
    // installed. `answer` is read at each request, so a test can change it between two boxes.
    m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
        texts << request.text;
        return int(answer);
    });
}

AnsweredBoxes::~AnsweredBoxes()
{
    ModalSeam::SetResponder(m_previous);
}

AnsweredDialogs::AnsweredDialogs()
{
    m_previous = ModalSeam::SetResponder([this](const ModalSeam::Request &request) {
        // File dialogs are answered from `chosen`, with an empty one meaning that the user
        // cancels; other requests are recorded and answered with `answer`, as AnsweredBoxes does.
        if (auto *dialog = qobject_cast<QFileDialog *>(request.dialog)) {
            ++dialogs;
            filters = dialog->nameFilters();
            if (chosen.isEmpty())
                return int(QDialog::Rejected);
            // The file is selected before the dialog is reported as accepted, so that the code
            // that opened it finds the path among its selected files.
            dialog->selectFile(chosen);
            return int(QDialog::Accepted);
        }
        texts << request.text;
        return int(answer);
    });
}

AnsweredDialogs::~AnsweredDialogs()
{
    ModalSeam::SetResponder(m_previous);
}

const QStringList &ExportNames()
{
    static const QStringList names = {
        QLatin1String(kPlugInitName), QLatin1String(kPlugExitName), QLatin1String(kPlugShowName),
        QLatin1String(kPlugSystemCmdName), QLatin1String(kPlugSetAsIndividualName),
        QLatin1String(kPlugSetAsMultipleName), QLatin1String(kPlugGetModuleCapsName),
        QLatin1String(kPlugSetSnmpParameterName), QLatin1String(kPlugCmdAPIName),
        QLatin1String(kPlugGetConfigFileName), QLatin1String(kPlugSetConfigFileName),
        QLatin1String(kPlugGetClinetInforName), QLatin1String(kPlugGetTrafficInforName),
        QLatin1String(kPlugGetWepErrName), QLatin1String(kPlugGetBasicConfigInforName),
        QLatin1String(kPlugGetSystemInfoName), QLatin1String(kPlugUpFirCallBackName),
        QLatin1String(kPlugUpgradeFirmwareName)};
    return names;
}

// Collects the names that nm lists as defined in the library's dynamic symbol table. If nm does
// not finish in time the test is marked as failed, yet the function still returns what it has
// read.
QSet<QString> DynamicSymbols(const QString &path)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), path});
    EXPECT_TRUE(nm.waitForFinished(30000));
    QSet<QString> names;
    for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // A symbol's line has three words, such as "0000000000001139 T name"; the empty piece
        // after the last line break has fewer and is skipped.
        if (words.size() == 3)
            names.insert(QString::fromLatin1(words[2]));
    }
    // The linker defines these marks itself, so they would show up as extra names in a comparison
    // with the intended exports.
    names.subtract({QStringLiteral("_edata"), QStringLiteral("_end"), QStringLiteral("__bss_start")});
    return names;
}

namespace {

class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { App(); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment and calls its SetUp() ahead of the first
// test.
const auto *g_environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace

int FakeDeviceList::AddRow(const QString &ip, const QString &model, const QString &mac,
                           const QString &mask, bool selected)
{
    Row row;
    row.cells[0] = ip;
    row.cells[1] = model;
    row.cells[2] = mac;
    row.cells[3] = mask;
    row.selected = selected;
    rows.append(row);
    return int(rows.size()) - 1;
}

QString FakeDeviceList::ItemText(int row, int column) const
{
    // A row out of range gives an empty text, and so does a column that value() does not find, so
    // callers need not check either.
    return row >= 0 && row < rows.size() ? rows[row].cells.value(column) : QString();
}

void FakeDeviceList::SetItemText(int row, int column, const QString &text)
{
    // Writes outside the list are dropped without a sign; cells are changed only where they
    // already exist.
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].cells.size())
        return;
    rows[row].cells[column] = text;
    // Column 7 also keeps a history: each text set there is appended to `statuses`, so a test can
    // still see the passing ones that the cell itself has lost.
    if (column == 7)
        rows[row].statuses << text;
}

bool FakeDeviceList::IsRowSelected(int row) const
{
    return row >= 0 && row < rows.size() && rows[row].selected;
}

// Turns a thrown CNVException into a value that a test can compare. Without a throw the result is
// a default Failure, whose code the round trip compares with 0. Exceptions of other types pass
// through to the caller.
Failure FailureOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const CNVException &e) {
        return {e.GetCode(), e.GetErrorText()};
    }
    return {};
}

// Expects `exportTo` to fail with -10000, with a message that holds the key in double quotes and
// the offending bytes in hexadecimal. The caller must have set up a value with just those bytes
// under `key`. The folder is new, so a file found at the path afterwards can only come from the
// export.
void ExpectExportRefusesEightBitText(const QString &key, const std::function<void(const QByteArray &path)> &exportTo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.dcf"));
    const Failure failure = FailureOf([&] { exportTo(QFile::encodeName(path)); });
    EXPECT_EQ(failure.code, -10000) << failure.text.toStdString();
    EXPECT_TRUE(failure.text.contains(QLatin1Char('"') + key + QLatin1Char('"'))) << failure.text.toStdString();
    EXPECT_TRUE(failure.text.contains(QStringLiteral("43 61 66 E9"))) << failure.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path)) << "no file is written";
}

HostFrame::HostFrame() : hidden(QStringLiteral("Airwarden"))
{
    hidden.SetParentWindow(frame.Handle());
    // Records the enabling and disabling of the frame, as 1 or 0 from wParam, and the text of each
    // WM_COPYDATA in order of arrival. The handler captures `this`, so the frame must not outlive
    // this object's lists.
    frame.SetHandler([this](const WindowMessage &m) {
        if (m.message == WM_ENABLE)
            enables << int(m.wParam);
        else if (m.message == WM_COPYDATA)
            lines << m.copyData.Text();
        return qintptr(0);
    });
}

// True only for a normal exit with code 0. A program that cannot be started, or runs longer than
// five seconds, makes waitForFinished() return false, and the exit code is then not looked at.
bool RunIp(const QStringList &arguments)
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), arguments);
    return ip.waitForFinished(5000) && ip.exitStatus() == QProcess::NormalExit && ip.exitCode() == 0;
}

bool AddEthernetInterface(const QString &name, const QStringList &addresses)
{
    const QString link = QStringLiteral("link");
    // A bridge is tried where the kernel offers no dummy links; either kind serves as an Ethernet
    // interface without hardware.
    if (!RunIp({link, QStringLiteral("add"), name, QStringLiteral("type"), QStringLiteral("dummy")})
        && !RunIp({link, QStringLiteral("add"), name, QStringLiteral("type"), QStringLiteral("bridge")}))
        return false;
    if (!RunIp({link, QStringLiteral("set"), name, QStringLiteral("up")}))
        return false;
    for (const QString &address : addresses) {
        if (!RunIp({QStringLiteral("addr"), QStringLiteral("add"), address, QStringLiteral("dev"), name}))
            return false;
    }
    return true;
}

// The gateway must already be reachable through `device`, or the kernel refuses the route, so an
// address on the gateway's network has to be added first.
bool AddDefaultRoute(const QString &gateway, const QString &device)
{
    return RunIp({QStringLiteral("route"), QStringLiteral("add"), QStringLiteral("default"), QStringLiteral("via"),
                  gateway, QStringLiteral("dev"), device});
}

QStringList StagingLeft()
{
    // Hidden entries count as leftovers, while "." and ".." are left out, so an empty list means
    // that nothing remains. A root folder that does not exist gives an empty list too.
    return QDir(CTransferStaging::Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Returns curl's exit code, 0 for a completed transfer, or -1 when curl did not start or finish.
// Its own limit of 10 seconds lies below the wait of 20, so a stalled server normally shows as
// curl's time-out code and not as -1.
int CurlFtpFetch(const QString &user, const QString &password, quint16 port, const QString &file)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-sS"), QStringLiteral("--max-time"), QStringLiteral("10"), QStringLiteral("-u"),
                user + QLatin1Char(':') + password, QStringLiteral("ftp://127.0.0.1:%1/%2").arg(port).arg(file)});
    if (!curl.waitForFinished(20000))
        return -1;
    return curl.exitCode();
}

namespace {

// Numbers about the bounds the family's pages hold their numbers to.
constexpr qint64 kRoundTripNumbers[] = {-1,   0,    1,    14,   15,    16,    19,     20,      25,      100,
                                        255,  256,  500,  501,  1000,  1001,  2346,   2347,    3600,    18000,
                                        18001, 65535, 65536, 9999999, 10000000};
// Lengths on both sides of the limits in PageLimitCases(): 7 and 8 for a pass phrase, 12 and 13
// for a password, 32 and 33 for an SSID, 64 and 65 for the longer texts.
constexpr int kRoundTripLengths[] = {0, 1, 5, 7, 8, 12, 13, 31, 32, 33, 63, 64, 65, 80};

QString DrawText(QRandomGenerator &random)
{
    // One text in three has any length from 0 to 80, the others a length from the table. Each draw
    // advances the shared generator, so adding or removing one changes the files that a given seed
    // produces.
    const int length = random.bounded(3) == 0 ? int(random.bounded(81))
                                              : kRoundTripLengths[random.bounded(int(std::size(kRoundTripLengths)))];
    QString text;
    // bounded(0x5F) gives 0 to 0x5E, so the characters run from the space to 0x7E, the printable
    // ASCII range.
    for (int i = 0; i < length; ++i)
        text += QChar(char16_t(0x20 + random.bounded(0x7F - 0x20)));
    // Now and then a character no page takes, or one beyond ASCII, inside
    // the text (a CR at its end would be the line's end).
    if (length > 2 && random.bounded(5) == 0) {
        const char16_t controls[] = {u'\r', u'\t', 0x01, 0x7F, 0x85};
        // The index runs from 1 to length - 2, never the first or last character: a text of length
        // 3 can only be changed at index 1.
        text[1 + random.bounded(length - 2)] = QChar(controls[random.bounded(int(std::size(controls)))]);
    }
    if (length > 0 && random.bounded(8) == 0)
        text[random.bounded(length)] = QChar(u'\u00e9');
    return text;
}

// One line of a drawn file; `text`: its key takes a text.
struct DrawnLine
{
    QString key;
    QString value;
    bool text;
};

// Draws one to four lines with different keys. `radioPrefixes` must not be empty, or there would
// be no number keys to choose from. A single prefix gives five text keys and six number keys,
// enough for the loop to find four different ones.
QList<DrawnLine> DrawLines(QRandomGenerator &random, const QStringList &radioPrefixes)
{
    QStringList texts{QStringLiteral("username"), QStringLiteral("password")};
    QStringList numbers;
    for (const QString &prefix : radioPrefixes) {
        for (const char *key : {"ssid", "passphrase", "radius_secret"})
            texts << prefix + QLatin1String(key);
        for (const char *key : {"beacon_interval", "dtim", "frag_threshold", "rts_threshold", "radius_port",
                                "group_key_update_interval"})
            numbers << prefix + QLatin1String(key);
    }
    QList<DrawnLine> lines;
    QStringList used;
    const int count = 1 + int(random.bounded(4));
    while (lines.size() < count) {
        const bool text = random.bounded(2) == 0;
        const QStringList &keys = text ? texts : numbers;
        const QString key = keys[random.bounded(int(keys.size()))];
        // A key drawn twice is passed over, because the exported values are looked up by key and
        // could match only one of the two lines.
        if (used.contains(key))
            continue;
        used << key;
        lines.append({key,
                      text ? DrawText(random)
                           : QString::number(kRoundTripNumbers[random.bounded(int(std::size(kRoundTripNumbers)))]),
                      text});
    }
    return lines;
}

QByteArray DrawnFile(const QList<DrawnLine> &lines)
{
    QByteArray bytes;
    for (const DrawnLine &line : lines)
        bytes += line.key.toUtf8() + '=' + line.value.toUtf8() + "\r\n";
    return bytes;
}

// The lines of an exported file, by key.
QHash<QString, QString> DrawnExportValues(const QString &path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    // Splits at LF and takes off one CR, so a CR that belongs to the value survives.
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // The first equals sign ends the key, so "password=a=b" gives the value "a=b". Lines
        // without one, or with an empty key, are ignored, and a repeated key keeps its last value.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return values;
}

// The lines for a failure's trace, their control characters readable.
QString DrawnShown(const QList<DrawnLine> &lines)
{
    QStringList shown;
    for (const DrawnLine &line : lines)
        shown << line.key + u'=' + ConfigText::ShownValue(line.value);
    return shown.join(QStringLiteral(" | "));
}

QString CutTextName(const QWidget *widget, const QString &text, int needed, int room)
{
    // The class name stands in for a widget without an object name, so that a finding can still be
    // traced, as in "QLabel: Channel (52 px in 40)".
    const QString name = widget->objectName().isEmpty() ? QLatin1String(widget->metaObject()->className())
                                                          : widget->objectName();
    return QStringLiteral("%1: %2 (%3 px in %4)").arg(name, text).arg(needed).arg(room);
}

// A caption as drawn: without its mnemonic marks.
int CaptionWidth(const QWidget *widget, const QString &text)
{
    QString shown = text;
    // Doubled ampersands are parked as \x01 while the single ones are removed, then come back as
    // one. "Save && &Quit" is measured as "Save & Quit".
    shown.replace(QLatin1String("&&"), QLatin1String("\x01"));
    shown.remove(u'&');
    shown.replace(u'\x01', u'&');
    return widget->fontMetrics().horizontalAdvance(shown);
}

} // namespace

// Checks over `rounds` drawn files that what the reader takes can be exported and read again. The
// same seed repeats the same files, and the trace shows the lines of the failing round. `folder`
// must exist and be writable; its two files are overwritten in each round. A failed ASSERT ends
// this function only, not the calling test.
void RunConfigRoundTrip(const ConfigRoundTrip &trip, int rounds, quint32 seed, const QString &folder)
{
    constexpr int kEveryGroup = kPlugConfigSystem | kPlugConfigWireless | kPlugConfigSecurity;
    const QByteArray agent = trip.agent.toLatin1();
    const auto code = [&agent](PlugConfigFileFn call, const QString &path) {
        // The converted path is a temporary that lives until the call returns, so the callee may
        // use the pointer only during the call.
        return FailureOf([&] { call(agent.constData(), QFile::encodeName(path).constData(), kEveryGroup); }).code;
    };
    QRandomGenerator random(seed);
    const QString drawn = QDir(folder).filePath(QStringLiteral("drawn.dcf"));
    const QString exported = QDir(folder).filePath(QStringLiteral("exported.dcf"));
    int takenCount = 0;
    int refusedCount = 0;
    for (int round = 0; round < rounds; ++round) {
        const QList<DrawnLine> lines = DrawLines(random, trip.radioPrefixes);
        SCOPED_TRACE(DrawnShown(lines).toStdString());
        QFile file(drawn);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(DrawnFile(lines));
        // Closed before the reader runs, so that the buffered bytes are in the file by then.
        file.close();
        const qsizetype setsBefore = trip.setsTaken();
        const int applied = code(trip.apply, drawn);
        // Only -10001 counts as a refusal. Any other code, a failure included, means that the
        // reader took the file, and the export must then work.
        if (applied == -10001) {
            ++refusedCount;
            EXPECT_EQ(trip.setsTaken(), setsBefore) << "a refused file sent something";
            continue;
        }
        ++takenCount;
        ASSERT_EQ(code(trip.exportTo, exported), 0) << "what the reader took cannot be exported";
        const QHash<QString, QString> values = DrawnExportValues(exported);
        // Texts are compared only after a complete success, since another code does not promise
        // that each value arrived. Numbers are not compared at all.
        if (applied == 0) {
            for (const DrawnLine &line : lines) {
                if (line.text) {
                    EXPECT_EQ(values.value(line.key), line.value) << line.key.toStdString() << ": came back otherwise";
                }
            }
        }
        EXPECT_NE(code(trip.apply, exported), -10001) << "the reader refuses the export of what it took";
    }
    // Both outcomes must occur at least once, or the loop would have left one branch untested;
    // `rounds` has to be large enough for the seed to reach both.
    EXPECT_GT(takenCount, 0);
    EXPECT_GT(refusedCount, 0);
}

// Builds the table for CheckConfigValueCases(): a description, the line, whether the reader must
// refuse it, and whether its value is a secret that the refusal may not show. Limits mostly come
// in pairs: with a `maxGroupKeyInterval` of 3600, 3601 must be refused and 3600 taken.
QList<ConfigValueCase> PageLimitCases(const QString &prefix, bool performanceRanges, int maxGroupKeyInterval)
{
    const QByteArray p = prefix.toUtf8();
    // Puts the radio's prefix before the key, so a prefix of "a_" gives "a_dtim=255". The user
    // name and password lines are written without it, as they belong to no radio.
    const auto line = [&p](const char *key, const QByteArray &value) { return p + key + '=' + value; };
    // The literal with \x85 is split before "cd" because c and d are hexadecimal digits and would
    // otherwise be read as part of the escape.
    QList<ConfigValueCase> cases = {
        {QStringLiteral("a CR inside the SSID"), line("ssid", "ab\rcd"), true},
        {QStringLiteral("a TAB inside a rate"), line("rate", "5\t4"), true},
        {QStringLiteral("DEL inside the user name"), QByteArray("username=ad\x7Fmin"), true},
        {QStringLiteral("a C1 control inside the SSID"), line("ssid", "ab\xC2\x85" "cd"), true},
        {QStringLiteral("an SSID of 300 characters"), line("ssid", QByteArray(300, 's')), true},
        {QStringLiteral("an SSID of 33 characters"), line("ssid", QByteArray(33, 's')), true},
        {QStringLiteral("an empty SSID"), line("ssid", ""), true},
        {QStringLiteral("an SSID of 32 characters"), line("ssid", QByteArray(32, 's')), false},
        {QStringLiteral("a pass phrase of 7 characters"), line("passphrase", "seven77"), true, true},
        {QStringLiteral("a pass phrase of 64 characters"), line("passphrase", QByteArray(64, 'p')), true, true},
        {QStringLiteral("a pass phrase of 8 characters"), line("passphrase", "eight888"), false},
        {QStringLiteral("no pass phrase"), line("passphrase", ""), false},
        {QStringLiteral("a RADIUS secret of 65 characters"), line("radius_secret", QByteArray(65, 'r')), true, true},
        {QStringLiteral("a RADIUS port of 0"), line("radius_port", "0"), true},
        {QStringLiteral("a RADIUS port of 65536"), line("radius_port", "65536"), true},
        {QStringLiteral("a RADIUS port of 65535"), line("radius_port", "65535"), false},
        {QStringLiteral("a group key interval of 299"), line("group_key_update_interval", "299"), true},
        {QStringLiteral("a group key interval above the model's"),
         line("group_key_update_interval", QByteArray::number(maxGroupKeyInterval + 1)), true},
        {QStringLiteral("the model's longest group key interval"),
         line("group_key_update_interval", QByteArray::number(maxGroupKeyInterval)), false},
        {QStringLiteral("a user name of 65 characters"), QByteArray("username=") + QByteArray(65, 'u'), true},
        {QStringLiteral("a password of 13 characters"), QByteArray("password=thirteen13131"), true, true},
        {QStringLiteral("a password of 12 characters"), QByteArray("password=twelve121212"), false},
    };
    // Added only on request, for models whose reader checks these ranges; for the others a refusal
    // of such values is not expected here.
    if (performanceRanges) {
        cases += {
            {QStringLiteral("a DTIM of -1"), line("dtim", "-1"), true},
            {QStringLiteral("a DTIM of 256"), line("dtim", "256"), true},
            {QStringLiteral("a DTIM of 255"), line("dtim", "255"), false},
            {QStringLiteral("a beacon interval of 19"), line("beacon_interval", "19"), true},
            {QStringLiteral("a beacon interval of 1001"), line("beacon_interval", "1001"), true},
            {QStringLiteral("a beacon interval of 20"), line("beacon_interval", "20"), false},
            {QStringLiteral("a fragment length of 255"), line("frag_threshold", "255"), true},
            {QStringLiteral("a fragment length of 2346"), line("frag_threshold", "2346"), false},
            {QStringLiteral("an RTS length of 2347"), line("rts_threshold", "2347"), true},
            {QStringLiteral("an RTS length of 1"), line("rts_threshold", "1"), false},
        };
    }
    return cases;
}

// Writes each case to a file of its own content under one reused name and applies it. A refusal
// must carry code -10001, name the line and key, and leave the count of sets unchanged.
void CheckConfigValueCases(const QList<ConfigValueCase> &cases, const std::function<Failure(const QString &)> &apply,
                           const std::function<qsizetype()> &setsTaken, const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("limits.dcf"));
    for (const ConfigValueCase &c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("mask=255.255.255.0\r\n" + c.line + "\r\n");
        file.close();
        const qsizetype before = setsTaken();
        const Failure failure = apply(path);
        // An accepted value only has to escape the refusal; `apply` may still fail with another
        // code for reasons outside the file.
        if (!c.refused) {
            EXPECT_NE(failure.code, -10001) << failure.text.toStdString();
            continue;
        }
        EXPECT_EQ(failure.code, -10001);
        const QByteArray key = c.line.left(c.line.indexOf('='));
        EXPECT_TRUE(failure.text.contains(QStringLiteral("line 2: \"%1\"").arg(QString::fromUtf8(key))))
            << failure.text.toStdString();
        // For "password=thirteen13131" the key has 8 characters, so the value starts at index 9. A
        // case marked as secret needs a value that is not empty, because every text contains the
        // empty one.
        if (c.secret) {
            EXPECT_FALSE(failure.text.contains(QString::fromUtf8(c.line.mid(key.size() + 1))))
                << "the refusal shows the secret";
        }
        EXPECT_EQ(setsTaken(), before) << "a refused file sent something";
    }
}

// Lists the captions of labels, buttons and group boxes below `root` that need more width than
// their widget gives them; an empty list means that none was found.
QStringList CutTexts(const QWidget *root)
{
    // The layouts first take in the texts set since they last ran, as they
    // do before the window paints.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList cut;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        // Visibility is asked relative to `root`, so the check also works on a window that was
        // never shown, while widgets hidden on purpose are left out.
        if (!widget->isVisibleTo(root) || widget->width() <= 0)
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            // Wrapped and rich texts are laid out by the label itself, so the width of the plain
            // string says nothing about whether they fit.
            if (label->wordWrap() || label->text().isEmpty() || label->textFormat() == Qt::RichText
                || Qt::mightBeRichText(label->text()))
                continue;
            const QString longest = label->text().split(u'\n').constFirst();
            const int needed = CaptionWidth(label, longest);
            if (needed > label->contentsRect().width())
                cut << CutTextName(label, label->text(), needed, label->contentsRect().width());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            if (button->text().isEmpty())
                continue;
            // Room beside a check box's or radio button's indicator, inside a
            // push button's frame.
            QStyleOptionButton option;
            option.initFrom(button);
            // For a check box 100 px wide with an indicator of 16 and a spacing of 6, the caption
            // has 78 px. The metrics come from the button's own style, so the result follows the
            // style in use.
            int room = button->width();
            if (qobject_cast<const QCheckBox *>(button))
                room -= button->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, button)
                        + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, button);
            else if (qobject_cast<const QRadioButton *>(button))
                room -= button->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, button)
                        + button->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, button);
            else
                room -= 2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
            // An icon takes its width from the caption's room whatever the kind of button.
            if (!button->icon().isNull())
                room -= button->iconSize().width();
            const int needed = CaptionWidth(button, button->text());
            if (needed > room)
                cut << CutTextName(button, button->text(), needed, room);
        } else if (const auto *box = qobject_cast<const QGroupBox *>(widget)) {
            // A title is held against the full width of the box, without any allowance for the
            // frame; an empty title needs nothing and is never reported.
            const int needed = box->title().isEmpty() ? 0 : CaptionWidth(box, box->title());
            if (needed > box->width())
                cut << CutTextName(box, box->title(), needed, box->width());
        }
    }
    return cut;
}

} // namespace shelltest
