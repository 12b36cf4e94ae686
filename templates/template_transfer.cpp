/*
 * Writes templates as lines of text and reads such text back, refusing a faulty file as a whole. A
 * template starts at its "+++Template Name" line and ends at the first empty line; between them
 * stand "Template ..." fields and the configuration lines. ParseFile and ParseBytes both hand a
 * device to ParseDevice, which cuts and checks raw lines and feeds them in order to one Parser.
 * The Parser collects the open template and moves it to the result when it closes. ExportLines
 * produces the order and pairing that the Parser expects.
 */
#include "templates/template_transfer.h"

#include "templates/template_line_checks.h"
#include "templates/template_schedule.h"
#include "templates/template_text.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace TemplateTransfer {

namespace {

using TemplateText::Tr;

QString DateText(const QDateTime &value)
{
    return value.toString(QLatin1String(kDateTimeFormat));
}

// Keys are compared exactly, after trimming. ExportLines spells them out again in its own
// literals, so a change has to be made in both places. Each key must contain "Template", or Line
// would take it for configuration.
const QLatin1String kName("+++Template Name");
const QLatin1String kFilePath("Template FilePathName");
const QLatin1String kCreator("Template Creator");
const QLatin1String kCreatTime("Template CreatTime");
const QLatin1String kContentSel("Template ContentSel");
const QLatin1String kDeviceType("Template DeviceType");
const QLatin1String kRunStatus("Template RunStatus");
const QLatin1String kWeekDay("Template WeekDay");
const QLatin1String kIntervalDays("Template IntervalDays");
const QLatin1String kRunTime("Template RunTime");
const QLatin1String kLastRunTime("Template LastRunTime");
const QLatin1String kGroupName("Template GroupName");
const QLatin1String kGroupSort("Template GroupSort");
const QLatin1String kDeviceIp("Template DeviceIP");
const QLatin1String kDeviceModel("Template DeviceModel");

// The Schedule page offers 1 to 30 days and refuses a typed interval
// beyond: a file may not bring one either (a day count of millions would
// also hold the scheduler's arithmetic for years ahead).
bool IntervalDaysAllowed(const QString &value, qint32 days)
{
    // The number reader keeps 32 bits, so 4294967297 would read as 1. Five
    // significant digits hold 30 in any base the reader takes and can not
    // wrap; a longer text is refused whatever it reads as.
    static const QRegularExpression kSignificant(QStringLiteral("^(0[xXoObBdD])?0*"));
    // "0x0001E" is cut to "1E", two digits that read as 30, and passes. "4294967297" keeps ten
    // digits and is refused although it reads as 1. "0" is cut to nothing and then fails the lower
    // bound.
    const QString significant = QString(value).remove(kSignificant);
    constexpr qsizetype kMostDigits = 5;
    return significant.size() <= kMostDigits && days >= TemplateSchedule::kMinIntervalDays
           && days <= TemplateSchedule::kMaxIntervalDays;
}

QString IntervalDaysRefusal(const QString &value)
{
    return Tr("the interval \"%1\" lies outside %2 to %3 days")
        .arg(value)
        .arg(TemplateSchedule::kMinIntervalDays)
        .arg(TemplateSchedule::kMaxIntervalDays);
}

// A state machine fed one line at a time. After a false from Line or End the result holds the
// error and no templates, and no further line should be fed. The set of names lives as long as the
// parser, so duplicates are found across the whole file.
class Parser
{
public:
    ParseResult result;

    // False once the file is refused.
    bool Line(const QString &line, int number)
    {
        if (!m_open) {
            // Outside a template, any line that does not open one is skipped without an error.
            if (TemplateText::KeyOf(line) == kName)
                Open(line, number);
            return true;
        }
        // Only a truly empty line closes a template; one made of spaces has an empty key and goes
        // on as a configuration line.
        if (line.isEmpty())
            return Close(number);
        const QString key = TemplateText::KeyOf(line);
        const QString value = TemplateText::ValueOf(line);
        // The test looks at the text before "=" only: a line without "=" has an empty key and is
        // configuration even when it mentions "Template".
        if (!key.contains(QLatin1String("Template"))) {
            if (!PairsClosed(number))
                return false;
            if (const QString fault = m_configCheck.Check(line, number); !fault.isEmpty())
                return Fail(number, fault);
            m_current.configLines << line;
            return true;
        }
        TemplateRecord &record = m_current.record;
        // The second halves of the pairs are taken before the PairsClosed check below, which would
        // refuse them because their pair is still open.
        if (key == kGroupSort || key == kDeviceModel) {
            const bool group = key == kGroupSort;
            if (group ? !m_openGroup : !m_openDevice)
                return Fail(number, Tr("\"%1\" without the \"%2\" line before it")
                                        .arg(key, group ? kGroupName : kDeviceIp));
            if (group) {
                m_group.sort = value;
                record.groups << m_group;
                m_openGroup = false;
            } else {
                m_device.model = value;
                record.devices << m_device;
                m_openDevice = false;
            }
            return true;
        }
        if (!PairsClosed(number))
            return false;
        if (key == kGroupName) {
            m_group = GroupSelection{QString(), value, 1};
            m_openGroup = true;
        } else if (key == kDeviceIp) {
            m_device = DeviceSelection{value, QString(), 1, 0};
            m_openDevice = true;
        } else if (key == kFilePath) {
            record.configFilePath = value;
        } else if (key == kCreator) {
            record.creator = value;
        } else if (key == kCreatTime || key == kRunTime || key == kLastRunTime) {
            const QDateTime when = QDateTime::fromString(value, QLatin1String(kDateTimeFormat));
            if (!when.isValid())
                return Fail(number, Tr("\"%1\" is not a date and time (%2)").arg(value, QLatin1String("yyyy/MM/dd HH:mm:ss")));
            (key == kCreatTime ? record.creatTime : key == kRunTime ? record.runTime : record.lastRunTime) = when;
        } else if (key == kContentSel || key == kDeviceType || key == kRunStatus || key == kWeekDay
                   || key == kIntervalDays) {
            bool ok = false;
            const qint32 number32 = Number(value, &ok);
            if (!ok)
                return Fail(number, Tr("\"%1\" is not a number").arg(value));
            int &field = key == kContentSel   ? record.contentSel
                         : key == kDeviceType ? record.deviceType
                         : key == kRunStatus  ? record.runStatus
                         : key == kWeekDay    ? record.weekDay
                                              : record.intervalDays;
            if (key == kIntervalDays && !IntervalDaysAllowed(value, number32))
                return Fail(number, IntervalDaysRefusal(value));
            field = number32;
        } else {
            // A new name line inside an open template ends here too, so a missing empty line
            // between two templates is refused instead of merging them.
            return Fail(number, Tr("unknown key \"%1\"").arg(key));
        }
        return true;
    }

    bool End(int lastLine)
    {
        // The last template needs its empty line as well; without it the file may have been cut
        // short.
        if (m_open)
            return Fail(lastLine, Tr("the template \"%1\" of line %2 has no closing empty line")
                                      .arg(m_current.record.name)
                                      .arg(m_current.line));
        return true;
    }

    bool Fail(int number, const QString &text)
    {
        // Templates that were already complete are dropped too, so a caller gets the whole file or
        // nothing. The result is false so that callers can return it directly.
        result.templates.clear();
        result.errorLine = number;
        result.error = number > 0 ? Tr("Line %1: %2").arg(number).arg(text) : text;
        return false;
    }

private:
    // "abc" gives 0 and then 1 and is refused, while "0" gives 0 twice and passes. Empty text also
    // gives 0 twice, hence the separate test for it.
    static qint32 Number(const QString &value, bool *ok)
    {
        // ParseNumber gives its fallback for a non-number: two fallbacks
        // that differ tell a number from none.
        const qint32 a = TemplateText::ParseNumber(value, 0);
        const qint32 b = TemplateText::ParseNumber(value, 1);
        *ok = a == b && !value.isEmpty();
        return a;
    }

    void Open(const QString &line, int number)
    {
        m_current = FileTemplate();
        m_current.record.name = TemplateText::ValueOf(line);
        m_current.line = number;
        m_configCheck.Reset();
        m_open = true;
        m_openGroup = m_openDevice = false;
    }

    bool PairsClosed(int number)
    {
        if (m_openGroup)
            return Fail(number, Tr("\"%1\" expected after \"%2\"").arg(kGroupSort, kGroupName));
        if (m_openDevice)
            return Fail(number, Tr("\"%1\" expected after \"%2\"").arg(kDeviceModel, kDeviceIp));
        return true;
    }

    bool Close(int number)
    {
        if (!PairsClosed(number))
            return false;
        // These two faults are reported at the template's name line, not at the empty line where
        // they are noticed.
        if (m_current.record.name.isEmpty())
            return Fail(m_current.line, Tr("a template without a name"));
        if (m_names.contains(m_current.record.name))
            return Fail(m_current.line, Tr("a second template named \"%1\"").arg(m_current.record.name));
        m_names.insert(m_current.record.name);
        result.templates << m_current;
        m_open = false;
        return true;
    }

    FileTemplate m_current;
    bool m_open = false;
    GroupSelection m_group;
    DeviceSelection m_device;
    // At most one of the two flags is set, since a new pair opens only after PairsClosed has
    // passed.
    bool m_openGroup = false;
    bool m_openDevice = false;
    QSet<QString> m_names;
    TemplateLineChecks::ConfigLineCheck m_configCheck;
};

ParseResult ParseDevice(QIODevice *device)
{
    Parser parser;
    int number = 0;
    while (!device->atEnd()) {
        ++number;
        // Two bytes beyond the limit leave room for "\r\n" after a line of full length. A read
        // that fills up without a line end while data remains is therefore too long, and no more
        // of it is loaded. A line one byte over the limit with a bare "\n" still fits and is
        // caught by the size test below.
        QByteArray bytes = device->readLine(kMaxLineBytes + 2);
        const bool ended = bytes.endsWith('\n');
        if (!ended && !device->atEnd()) {
            parser.Fail(number, Tr("the line is longer than %1 bytes").arg(kMaxLineBytes));
            return parser.result;
        }
        if (ended)
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.size() > kMaxLineBytes) {
            parser.Fail(number, Tr("the line is longer than %1 bytes").arg(kMaxLineBytes));
            return parser.result;
        }
        QString fault = TemplateLineChecks::LineBytesFault(bytes);
        if (fault.isEmpty() && !ended)
            fault = TemplateLineChecks::UnendedLineFault();
        if (!fault.isEmpty()) {
            parser.Fail(number, fault);
            return parser.result;
        }
        if (!parser.Line(QString::fromUtf8(bytes), number))
            return parser.result;
    }
    // The return value is not needed, because a failure is already recorded in the result.
    parser.End(number);
    return parser.result;
}

} // namespace

QStringList ExportLines(const TemplateRecord &record, bool withRow, const QStringList &configLines)
{
    QStringList lines;
    lines << QStringLiteral("+++Template Name=%1").arg(record.name);
    lines << QStringLiteral("Template FilePathName=%1").arg(record.configFilePath);
    if (withRow) {
        lines << QStringLiteral("Template Creator=%1").arg(record.creator);
        lines << QStringLiteral("Template CreatTime=%1").arg(DateText(record.creatTime));
        lines << QStringLiteral("Template ContentSel=%1").arg(record.contentSel);
        lines << QStringLiteral("Template DeviceType=%1").arg(record.deviceType);
        lines << QStringLiteral("Template RunStatus=%1").arg(record.runStatus);
        lines << QStringLiteral("Template WeekDay=%1").arg(record.weekDay);
        lines << QStringLiteral("Template IntervalDays=%1").arg(record.intervalDays);
        lines << QStringLiteral("Template RunTime=%1").arg(DateText(record.runTime));
        lines << QStringLiteral("Template LastRunTime=%1").arg(DateText(record.lastRunTime));
    }
    // Entries are written whatever their selected flag, and the parser reads each back as
    // selected, so the lists should hold selected entries only. The name line of a pair must come
    // directly before its partner.
    if (record.deviceType == kSelectByGroup) {
        for (const GroupSelection &group : record.groups) {
            lines << QStringLiteral("Template GroupName=%1").arg(group.groupName);
            lines << QStringLiteral("Template GroupSort=%1").arg(group.sort);
        }
    } else if (record.deviceType == kSelectByIp) {
        for (const DeviceSelection &device : record.devices) {
            lines << QStringLiteral("Template DeviceIP=%1").arg(device.ip);
            lines << QStringLiteral("Template DeviceModel=%1").arg(device.model);
        }
    }
    for (const QString &line : configLines) {
        // An empty line would end the template early when read back.
        if (!line.isEmpty())
            lines << line;
    }
    // This is the line that closes the template. It needs a line end of its own in the file, or
    // the parser never sees it.
    lines << QString();
    return lines;
}

ParseResult ParseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ParseResult result;
        result.error = Tr("The file \"%1\" cannot be read: %2").arg(path, file.errorString());
        return result;
    }
    return ParseDevice(&file);
}

ParseResult ParseBytes(const QByteArray &content)
{
    // QBuffer works on a byte array it can modify and does not own, so the copy is declared first
    // and outlives it.
    QByteArray copy = content;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ParseDevice(&buffer);
}

} // namespace TemplateTransfer
