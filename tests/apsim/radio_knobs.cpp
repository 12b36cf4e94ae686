/*
 * Carries out control commands on one simulated device and answers each with a single "ok N" or
 * "error" line. Both commands split their FIELD=VALUE words into a map, look up the objects by
 * their numbers below the vendor tree, parse each text by the object's type letter and override
 * the value on that device, leaving the shared model as it is. Which station rows are taken is
 * kept nowhere but in the device's omitted flags, so adding and clearing work through those.
 */
#include "tests/apsim/radio_knobs.h"

#include "tests/apsim/mib_value.h"
#include "tests/apsim/sim_device.h"

#include <QHash>

namespace apsim {

namespace {

// Norvale's enterprise subtree: a model's private prefix is this and one more
// part.
constexpr oid kVendorTree[] = {1, 3, 6, 1, 4, 1, 38517, 10, 37};
// Ten parts: the nine above and the model's own number, which the searches below step over without
// comparing it.
constexpr size_t kPrefixLength = std::size(kVendorTree) + 1;

// The client table's columns, by the command's field names.
struct ClientColumn
{
    const char *field;
    oid column;
    const char *fallback;  // a new station's value when the command gives none
};
// "mac" has to stay first: ClientRows finds the rows by entry 0 and ShownRow judges a row by it.
// The order here is also the order of the object indexes within a row.
constexpr ClientColumn kClientColumns[] = {
    {"mac", 3, nullptr}, {"band", 4, "2"}, {"auth", 5, "1"}, {"rssi", 6, "-50"}, {"psm", 7, "0"}, {"ssid", 8, "1"},
};
const std::vector<oid> kClientEntry = {2, 1, 3, 3, 4, 2, 1};

// The index of the object P.suffix on the device's model, or -1.
int FindBelowPrefix(const SimDevice &device, const std::vector<oid> &suffix)
{
    const auto &objects = device.Model().Objects();
    for (int index = 0; index < static_cast<int>(objects.size()); ++index) {
        const auto &name = objects[index].name;
        // The length is tested first, so that both comparisons stay inside the name.
        if (name.size() != kPrefixLength + suffix.size()
            || !std::equal(std::begin(kVendorTree), std::end(kVendorTree), name.begin()))
            continue;
        if (std::equal(suffix.begin(), suffix.end(), name.begin() + kPrefixLength))
            return index;
    }
    return -1;
}

// The rows of the client table in the model's order (a row's index may have
// several parts, as radio and station): per row the object index of each
// column of kClientColumns (-1 where the model lacks it).
std::vector<std::vector<int>> ClientRows(const SimDevice &device)
{
    std::vector<std::vector<oid>> instances;
    const auto &objects = device.Model().Objects();
    for (const auto &object : objects) {
        const auto &name = object.name;
        // Prefix, entry and column take 10 + 7 + 1 = 18 parts, so a cell needs at least 19 for its
        // row index not to be empty.
        if (name.size() <= kPrefixLength + kClientEntry.size() + 1
            || !std::equal(std::begin(kVendorTree), std::end(kVendorTree), name.begin())
            || !std::equal(kClientEntry.begin(), kClientEntry.end(), name.begin() + kPrefixLength)
            || name[kPrefixLength + kClientEntry.size()] != kClientColumns[0].column)
            continue;
        instances.emplace_back(name.begin() + kPrefixLength + kClientEntry.size() + 1, name.end());
    }
    std::vector<std::vector<int>> rows;
    for (const auto &instance : instances) {
        std::vector<int> columns;
        for (const ClientColumn &column : kClientColumns) {
            std::vector<oid> suffix = kClientEntry;
            suffix.push_back(column.column);
            suffix.insert(suffix.end(), instance.begin(), instance.end());
            columns.push_back(FindBelowPrefix(device, suffix));
        }
        rows.push_back(columns);
    }
    return rows;
}

bool ShownRow(const SimDevice &device, const std::vector<int> &row)
{
    // The mac cell alone decides whether a row holds a station; a row without one never counts as
    // shown.
    return row[0] >= 0 && !device.Omitted(row[0]);
}

QString KnobOk(int count)
{
    return QStringLiteral("ok %1").arg(count);
}

QString KnobError(const QString &text)
{
    return QStringLiteral("error ") + text;
}

bool SplitFields(const QStringList &words, QHash<QString, QString> *fields, QString *error)
{
    for (const QString &word : words) {
        const int equals = word.indexOf(u'=');
        // Refuses a word without "=" and one with nothing before it. Only the first "=" splits, so
        // "ssid=a=b" gives the value "a=b".
        if (equals <= 0) {
            *error = QStringLiteral("expected FIELD=VALUE, got %1").arg(word);
            return false;
        }
        // Names are lowered here, so lookups use lower case; a field given twice keeps its last
        // value.
        fields->insert(word.left(equals).toLower(), word.mid(equals + 1));
    }
    return true;
}

bool WriteObject(SimDevice &device, int index, const QString &text, QString *error)
{
    const MibObject &object = device.Model().Objects()[index];
    MibValue value;
    // The text is parsed before the device is touched, so a value of the wrong type changes
    // nothing.
    if (!ParseValue(object.letter, text, &value, error))
        return false;
    device.Override(index, value);
    return true;
}

QString BandCode(const QString &band)
{
    static const QHash<QString, QString> codes{{QStringLiteral("802.11a"), QStringLiteral("0")},
                                               {QStringLiteral("802.11b"), QStringLiteral("1")},
                                               {QStringLiteral("802.11g"), QStringLiteral("2")},
                                               {QStringLiteral("802.11n"), QStringLiteral("3")}};
    // Text that is not a known band passes unchanged, which lets a bare code through: "802.11g"
    // becomes "2", and "2" stays "2".
    return codes.value(band, band);
}

} // namespace

QString ClientsCommand(SimDevice &device, const QStringList &args)
{
    const auto rows = ClientRows(device);
    if (rows.empty())
        return KnobError(QStringLiteral("the model %1 has no client table").arg(device.Model().Model()));
    if (args.size() == 2 && args[1] == QLatin1String("clear")) {
        // Clearing only hides the cells; their old values do no harm because an add writes each
        // cell again before showing it.
        for (const auto &row : rows) {
            for (const int index : row) {
                if (index >= 0)
                    device.SetOmitted(index, true);
            }
        }
        return KnobOk(0);
    }
    if (args.size() < 2 || args[1] != QLatin1String("add"))
        return KnobError(QStringLiteral("usage: clients IP clear | clients IP add FIELD=VALUE..."));
    QHash<QString, QString> fields;
    QString error;
    if (!SplitFields(args.mid(2), &fields, &error))
        return KnobError(error);
    // The writing loop below asks only for the names it knows, so a misspelt field would be
    // dropped silently without this check.
    for (const QString &field : fields.keys()) {
        if (std::none_of(std::begin(kClientColumns), std::end(kClientColumns),
                         [&](const ClientColumn &column) { return field == QLatin1String(column.field); }))
            return KnobError(QStringLiteral("unknown field %1 (mac band auth rssi psm ssid)").arg(field));
    }
    // Stops at the first hidden row, so the result is both the index of the row to fill and the
    // number of stations ahead of it.
    int shown = 0;
    while (shown < static_cast<int>(rows.size()) && ShownRow(device, rows[static_cast<size_t>(shown)]))
        ++shown;
    if (shown == static_cast<int>(rows.size()))
        return KnobError(QStringLiteral("the client table's %1 rows are taken").arg(rows.size()));
    const auto &row = rows[static_cast<size_t>(shown)];
    for (size_t i = 0; i < std::size(kClientColumns); ++i) {
        const ClientColumn &column = kClientColumns[i];
        if (row[i] < 0)
            continue;
        QString text = fields.value(QLatin1String(column.field));
        // An empty value such as "rssi=" counts as not given. Only mac has no fixed fallback: it
        // is made from the row number to differ between rows, the first row getting 00A0C9000001
        // and the eleventh 00A0C900000B.
        if (text.isEmpty()) {
            text = column.fallback ? QLatin1String(column.fallback)
                                   : QStringLiteral("00A0C900%1").arg(shown + 1, 4, 16, QLatin1Char('0')).toUpper();
        }
        if (column.column == 4)
            text = BandCode(text);
        if (!WriteObject(device, row[i], text, &error))
            return KnobError(QStringLiteral("%1: %2").arg(QLatin1String(column.field), error));
        // Shown only after its value is in place, so the cell does not appear with what an earlier
        // station left there.
        device.SetOmitted(row[i], false);
    }
    return KnobOk(shown + 1);
}

QString RadioCommand(SimDevice &device, const QStringList &args)
{
    bool ok = false;
    const oid radio = args.size() >= 2 ? args[1].toUInt(&ok) : 0;
    // A missing number leaves ok false, so it gets the same usage reply as a word that is no
    // number.
    if (!ok || radio == 0)
        return KnobError(QStringLiteral("usage: radio IP N [channel=C] [ssid=TEXT] [auth=N] [maxsta=N]"));
    QHash<QString, QString> fields;
    QString error;
    if (!SplitFields(args.mid(2), &fields, &error))
        return KnobError(error);
    // Built for each call because the radio number is the last part of each name. No upper limit
    // is needed: a radio the model lacks is not found below and is refused there.
    const QHash<QString, std::vector<oid>> objects{
        {QStringLiteral("ssid"), {2, 1, 3, 3, 1, 1, 1, 2, radio}},
        {QStringLiteral("channel"), {2, 1, 3, 3, 1, 1, 1, 4, radio}},
        {QStringLiteral("auth"), {2, 1, 3, 3, 2, 1, 1, 2, radio}},
        {QStringLiteral("maxsta"), {3, 2, 1, 1, 3, radio}},
    };
    // Check every field before writing any.
    QList<std::pair<int, QString>> writes;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (!objects.contains(it.key()))
            return KnobError(QStringLiteral("unknown field %1 (channel ssid auth maxsta)").arg(it.key()));
        const int index = FindBelowPrefix(device, objects.value(it.key()));
        if (index < 0)
            return KnobError(QStringLiteral("the model %1 has no %2 for radio %3")
                             .arg(device.Model().Model(), it.key())
                             .arg(radio));
        MibValue value;
        // The parsed value is dropped; this is a trial run, and the text is kept for the writes.
        if (!ParseValue(device.Model().Objects()[index].letter, it.value(), &value, &error))
            return KnobError(QStringLiteral("%1: %2").arg(it.key(), error));
        writes.append({index, it.value()});
    }
    // Each text has already parsed with the same type letter, so the result is not looked at
    // again.
    for (const auto &[index, text] : writes)
        WriteObject(device, index, text, &error);
    // Counts the fields written; a command that names none answers "ok 0".
    return KnobOk(static_cast<int>(writes.size()));
}

} // namespace apsim
