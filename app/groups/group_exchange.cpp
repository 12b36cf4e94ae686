/*
 * Writes devices and groups to an XML file and reads such a file back into the database. Export
 * collects its rows, checks their texts, and only then creates the document. Coming back takes two
 * calls: Read parses and checks the file into a GroupFileContent without touching the database,
 * and Import writes that content inside one transaction. The MAC address ties the parts together:
 * groups name their members by it and devices are found by it. Export and Read return false and
 * leave the reason in m_error, while database errors pass through as exceptions.
 */
#include "app/groups/group_exchange.h"

#include "app/groups/group_store.h"
#include "app/groups/xml_document.h"
#include "common/nv_exception.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>


namespace {

// The widest texts the database's columns hold.
constexpr int kMaxText = 255;
constexpr int kMaxPassword = 512;
// How much of a name or text an error message quotes.
constexpr int kQuoteLength = 60;

constexpr char kDeviceColumns[] = "SELECT ModelName, IPAddress, DeviceName, MacAddress, NetMask, FirmwareVer, "
                                  "Location, Type, AccessName, AccessPassword FROM DeviceTable ";

// Element and attribute names of the file.
constexpr char kDevice[] = "Device";
// Names used for reading carry the leading letter that WriteDevice leaves out: what is added as
// Device is found again as aDevice.
constexpr char kDeviceElement[] = "aDevice";
constexpr char kMacElement[] = "aMacAddress";
constexpr char kTypeElement[] = "aType";
constexpr char kPasswordElement[] = "aPassword";
constexpr char kAttrDescription[] = "Description";
constexpr char kAttrIconIndex[] = "IconIndex";
constexpr char kAttrCreateDate[] = "CreateDate";
constexpr char kAttrCreateBy[] = "CreateBy";
constexpr char kAttrFlag[] = "Flag";

// The text fields of a device element that are read back, with their limits.
struct TextField
{
    const char *element;
    QString ExchangeDevice::*member;
    int maxLength;
};
// The rows are checked in this order, so the first missing or overlong field is the one reported.
// Location is not among them, and ImportDevice leaves that column alone.
constexpr TextField kTextFields[] = {
    {"aMacAddress", &ExchangeDevice::macAddress, kMaxText},
    {"aIpAddress", &ExchangeDevice::ipAddress, kMaxText},
    {"aModelName", &ExchangeDevice::modelName, kMaxText},
    {"aDeviceName", &ExchangeDevice::deviceName, kMaxText},
    {"aNetMask", &ExchangeDevice::netMask, kMaxText},
    {"afwversion", &ExchangeDevice::firmware, kMaxText},
    {"aUserName", &ExchangeDevice::accessName, kMaxText},
};

// Cuts long texts for messages: 60 characters stay whole, 61 become the first 60 and three dots.
QString Quote(const QString &text)
{
    return text.size() <= kQuoteLength ? text : text.left(kQuoteLength) + QStringLiteral("...");
}

// Reads by position, so the numbers must follow the order of kDeviceColumns. The password is taken
// as the table stores it, not as plain text.
ExchangeDevice ReadDeviceRow(const CADORecordset &rs)
{
    ExchangeDevice device;
    rs.GetFieldValue(0, device.modelName);
    rs.GetFieldValue(1, device.ipAddress);
    rs.GetFieldValue(2, device.deviceName);
    rs.GetFieldValue(3, device.macAddress);
    rs.GetFieldValue(4, device.netMask);
    rs.GetFieldValue(5, device.firmware);
    rs.GetFieldValue(6, device.location);
    rs.GetFieldValue(7, device.type);
    rs.GetFieldValue(8, device.accessName);
    rs.GetFieldValue(9, device.accessPassword);
    return device;
}

// The condition is pasted onto the SQL text, so it must be fixed text; values belong in params,
// one for each question mark.
QList<ExchangeDevice> ReadDevices(CADODatabase &db, const QString &where, const QVariantList &params)
{
    CADORecordset rs(&db);
    rs.Open(QLatin1String(kDeviceColumns) + where, params);
    QList<ExchangeDevice> devices;
    for (; !rs.IsEOF(); rs.MoveNext())
        devices << ReadDeviceRow(rs);
    return devices;
}

// The first text of a device that cannot stand in XML, as "field of device
// MAC"; empty when all can.
QString UnwritableDeviceText(const ExchangeDevice &device)
{
    // The password is left out because the file gets it enciphered, and the type because it is
    // written as a number.
    const std::pair<const char *, const QString *> fields[] = {
        {"ModelName", &device.modelName}, {"IPAddress", &device.ipAddress},   {"DeviceName", &device.deviceName},
        {"MacAddress", &device.macAddress}, {"NetMask", &device.netMask},   {"FirmwareVer", &device.firmware},
        {"Location", &device.location},   {"AccessName", &device.accessName},
    };
    for (const auto &[name, text] : fields) {
        if (!CXmlDocument::IsValidText(*text))
            return QStringLiteral("%1 of the device %2").arg(QLatin1String(name), Quote(device.macAddress));
    }
    return QString();
}

struct GroupToWrite
{
    GroupRecord group;
    QList<ExchangeDevice> members;
};

void WriteDevice(CXmlDocument &doc, const QDomElement &parent, const ExchangeDevice &device,
                 const CipherKeyTable &keyTable)
{
    const QDomElement element = doc.AddElement(QLatin1String(kDevice), QString(), parent);
    doc.AddElement(QStringLiteral("ModelName"), device.modelName, element);
    doc.AddElement(QStringLiteral("IpAddress"), device.ipAddress, element);
    doc.AddElement(QStringLiteral("DeviceName"), device.deviceName, element);
    doc.AddElement(QStringLiteral("MacAddress"), device.macAddress, element);
    doc.AddElement(QStringLiteral("NetMask"), device.netMask, element);
    doc.AddElement(QStringLiteral("fwversion"), device.firmware, element);
    doc.AddElement(QStringLiteral("Location"), device.location, element);
    doc.AddElement(QStringLiteral("Type"), QString::number(device.type), element);
    doc.AddElement(QStringLiteral("UserName"), device.accessName, element);
    // The table holds the stored form (or, in older rows, the password as
    // written); the file carries it enciphered once.
    doc.AddElement(QStringLiteral("Password"), EncryptString(PlainSecret(device.accessPassword, keyTable), keyTable), element);
}

// The group's name becomes the tag of its element, not an attribute, and is encoded for that. Flag
// carries the category ID. Members are listed by MAC address alone; their other data stands in the
// system group.
void WriteGroup(CXmlDocument &doc, const QDomElement &parent, const GroupRecord &group,
                const QList<ExchangeDevice> &members)
{
    const QDomElement element = doc.AddElement(CXmlDocument::EncodeName(group.name), QString(), parent);
    doc.SetAttribute(element, QLatin1String(kAttrDescription), group.description);
    doc.SetAttribute(element, QLatin1String(kAttrIconIndex), QString::number(group.iconIndex));
    doc.SetDateAttribute(element, QLatin1String(kAttrCreateDate), group.createDate);
    doc.SetAttribute(element, QLatin1String(kAttrCreateBy), group.createBy);
    doc.SetAttribute(element, QLatin1String(kAttrFlag), QString::number(group.category));
    for (const ExchangeDevice &member : members)
        doc.AddElement(QStringLiteral("MacAddress"), member.macAddress, element);
}

} // namespace

// Accepts 12 digits in a row or six pairs with one kind of separator. The back-reference demands
// the first separator again: 00:11:22:33:44:55 and 001122334455 match, 00:11-22:33:44:55 does not.
bool CGroupExchange::IsValidMacAddress(const QString &text)
{
    static const QRegularExpression mac(
        QStringLiteral("^(?:[0-9A-Fa-f]{12}|[0-9A-Fa-f]{2}(?:([:\\- ])[0-9A-Fa-f]{2})(?:\\1[0-9A-Fa-f]{2}){4})$"));
    return mac.match(text).hasMatch();
}

// Gives one spelling for the accepted forms, so addresses can be compared as text:
// 00-1a-2b-3c-4d-5e becomes 001A2B3C4D5E. Callers take an empty result to mean an invalid address.
QString CGroupExchange::NormalizedMacAddress(const QString &text)
{
    if (!IsValidMacAddress(text))
        return QString();
    QString digits = text.toUpper();
    digits.remove(QLatin1Char(':')).remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    return digits;
}

bool CGroupExchange::IsDottedAddress(const QString &text)
{
    static const QRegularExpression dotted(
        QStringLiteral("^(?:(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}"
                       "(?:25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$"));
    return dotted.match(text).hasMatch();
}

// The database is read only before the document is created, so a failed query ends the export with
// no file made.
bool CGroupExchange::Export(const QString &path, bool systemPart, bool customPart)
{
    m_error.clear();
    QList<ExchangeDevice> inventory;
    if (systemPart)
        inventory = ReadDevices(m_db, QStringLiteral("ORDER BY DeviceID"), {});
    QList<GroupToWrite> groups;
    if (customPart) {
        CGroupStore store(m_db);
        for (const GroupRecord &group : store.AllGroups()) {
            groups << GroupToWrite{group, ReadDevices(m_db,
                                                      QStringLiteral("WHERE DeviceID IN (SELECT DeviceID FROM "
                                                                     "DeviceToGroupTable WHERE GroupID=?) ORDER BY DeviceID"),
                                                      {group.groupId})};
        }
    }

    // Everything is checked before the file is made, so a refused export
    // leaves no file, and an existing one as it was. Any name but an empty
    // one becomes an element name (CXmlDocument::EncodeName).
    const auto nameless = std::count_if(groups.cbegin(), groups.cend(),
                                        [](const GroupToWrite &entry) { return entry.group.name.isEmpty(); });
    if (nameless > 0) {
        m_error = tr("%n group(s) without a name cannot be written to an export file. Give the group a name "
                     "and export again.",
                     nullptr, int(nameless));
        return false;
    }
    // Holds pointers into inventory and into the members of groups, so neither list may change
    // while the check runs.
    QList<const ExchangeDevice *> devices;
    for (const ExchangeDevice &device : inventory)
        devices << &device;
    for (const GroupToWrite &entry : groups) {
        for (const ExchangeDevice &device : entry.members)
            devices << &device;
        for (const QString *text : {&entry.group.description, &entry.group.createBy}) {
            if (!CXmlDocument::IsValidText(*text)) {
                m_error = tr("The group \"%1\" holds a control character that an XML file cannot carry.")
                              .arg(Quote(entry.group.name));
                return false;
            }
        }
    }
    for (const ExchangeDevice *device : devices) {
        const QString field = UnwritableDeviceText(*device);
        if (!field.isEmpty()) {
            m_error = tr("%1 holds a control character that an XML file cannot carry.").arg(field);
            return false;
        }
    }

    CXmlDocument doc;
    doc.Create(path);
    // Written even when it stays empty. With the custom part alone it takes the member devices
    // below, so a file from here has a system group in either case, which Import tests.
    const QDomElement systemGroup = doc.AddElement(QStringLiteral("SystemGroup"), QString());
    for (const ExchangeDevice &device : inventory)
        WriteDevice(doc, systemGroup, device, m_keyTable);
    if (customPart) {
        const QDomElement customGroup = doc.AddElement(QStringLiteral("CustomGroup"), QString());
        for (const GroupToWrite &entry : groups) {
            WriteGroup(doc, customGroup, entry.group, entry.members);
            // Without the system part the members' full data would be missing from the file. A
            // device in two groups is written twice, and ImportDevice then finds it by its MAC
            // address and sets the same row twice.
            if (!systemPart) {
                for (const ExchangeDevice &member : entry.members)
                    WriteDevice(doc, systemGroup, member, m_keyTable);
            }
        }
    }
    if (!doc.Close()) {
        m_error = doc.ErrorText();
        return false;
    }
    return true;
}

bool CGroupExchange::Fail(const QDomElement &element, const QString &what)
{
    m_error = tr("Line %1: %2").arg(element.lineNumber()).arg(what);
    return false;
}

// Stops at the first error. The content is filled as the file is read, so after false it may hold
// part of the file and must not be imported.
bool CGroupExchange::Read(const QString &path, int defaultCategory, GroupFileContent &content)
{
    m_error.clear();
    content = GroupFileContent();
    CXmlDocument doc;
    if (!doc.Open(path)) {
        m_error = tr("The file is not a readable XML file (%1).").arg(doc.ErrorText());
        return false;
    }
    const QDomElement root = doc.Root();
    if (root.tagName() != QLatin1String(CXmlDocument::kRootName))
        return Fail(root, tr("the file is not a group export file: its root element is <%1>, not <Root>.")
                              .arg(Quote(root.tagName())));
    const QDomElement systemGroup = doc.GetSystemGroup();
    const QDomElement customGroup = doc.GetCustomGroup();
    // Elements are compared as nodes, not by tag. A section that is absent is a null element and
    // equals no child, so a repeated section is refused here just like an unknown one.
    for (QDomElement child = doc.FirstChild(); !child.isNull(); child = doc.NextSibling(child)) {
        if (child != systemGroup && child != customGroup)
            return Fail(child, tr("unknown element <%1> under <Root>; only <aSystemGroup> (first) and "
                                  "<aCustomGroup> (last) belong there.")
                                   .arg(Quote(child.tagName())));
    }
    content.hasSystemGroup = !systemGroup.isNull();
    // The test of systemGroup itself keeps the loop from running when the section is absent,
    // whatever FirstChild gives for a null element. An empty section is accepted and still sets
    // hasSystemGroup, which changes how Import treats existing groups.
    for (QDomElement child = doc.FirstChild(systemGroup); !systemGroup.isNull() && !child.isNull();
         child = doc.NextSibling(child)) {
        ExchangeDevice device;
        if (!ReadDevice(doc, child, device))
            return false;
        content.devices << device;
    }
    content.hasCustomGroup = !customGroup.isNull();
    for (QDomElement child = doc.FirstChild(customGroup); !customGroup.isNull() && !child.isNull();
         child = doc.NextSibling(child)) {
        ExchangeGroup group;
        if (!ReadGroup(doc, child, defaultCategory, group))
            return false;
        content.groups << group;
    }
    doc.Close();
    return true;
}

// Fills the device in steps: required texts with their length limits, then the MAC address, the IP
// addresses, type and password. The MAC address is put in its normal form early, so the later
// messages name the device by it.
bool CGroupExchange::ReadDevice(const CXmlDocument &doc, const QDomElement &element, ExchangeDevice &device)
{
    if (element.tagName() != QLatin1String(kDeviceElement))
        return Fail(element, tr("unknown element <%1> in <aSystemGroup>, where only <aDevice> belongs.")
                                 .arg(Quote(element.tagName())));
    for (const TextField &field : kTextFields) {
        QString &text = device.*field.member;
        if (!doc.GetChildText(element, QLatin1String(field.element), text))
            return Fail(element, tr("the device lacks its element <%1>.").arg(QLatin1String(field.element)));
        if (text.size() > field.maxLength)
            return Fail(element, tr("the device's <%1> is longer than %2 characters.")
                                     .arg(QLatin1String(field.element))
                                     .arg(field.maxLength));
    }
    const QString mac = NormalizedMacAddress(device.macAddress);
    if (mac.isEmpty())
        return Fail(element, tr("\"%1\" is not a MAC address (12 hexadecimal digits).").arg(Quote(device.macAddress)));
    device.macAddress = mac;
    // An empty address passes; only a filled-in one has to be dotted.
    for (const QString *address : {&device.ipAddress, &device.netMask}) {
        if (!address->isEmpty() && !IsDottedAddress(*address))
            return Fail(element, tr("\"%1\" of the device %2 is not a dotted IPv4 address.")
                                     .arg(Quote(*address), device.macAddress));
    }
    QString type;
    QString password;
    if (!doc.GetChildText(element, QLatin1String(kTypeElement), type)
        || !doc.GetChildText(element, QLatin1String(kPasswordElement), password))
        return Fail(element, tr("the device %1 lacks its <aType> or <aPassword>.").arg(device.macAddress));
    bool isNumber = false;
    // toInt also accepts a minus sign, so the range needs its own test: 0 passes, -1 and an empty
    // text are refused.
    device.type = type.toInt(&isNumber);
    if (!isNumber || device.type < 0)
        return Fail(element, tr("the type \"%1\" of the device %2 is not a number.").arg(Quote(type), device.macAddress));
    try {
        // From here accessPassword holds plain text, unlike in a device read by ReadDeviceRow,
        // where it is the stored form. ImportDevice relies on this and enciphers it before
        // writing. A password that cannot be deciphered fails the whole file.
        device.accessPassword = DecryptString(password, m_keyTable);
    } catch (const CNVException &) {
        return Fail(element, tr("the password of the device %1 cannot be deciphered with this installation's key "
                                "table (System\\CipherKeyTable).")
                                 .arg(device.macAddress));
    }
    if (device.accessPassword.size() > kMaxPassword)
        return Fail(element, tr("the password of the device %1 is too long.").arg(device.macAddress));
    return true;
}

// Takes the name from the tag and the rest from attributes. The results of GetAttribute are not
// tested, so a missing attribute is no error by itself; the checks below decide what may be empty.
bool CGroupExchange::ReadGroup(const CXmlDocument &doc, const QDomElement &element, int defaultCategory,
                               ExchangeGroup &group)
{
    const QString tag = element.tagName();
    // A tag that is only the prefix letter would give an empty name, which Export refuses as well.
    if (!tag.startsWith(QLatin1String(CXmlDocument::kPrefix)) || tag.size() == 1)
        return Fail(element, tr("<%1> in <aCustomGroup> names no group.").arg(Quote(tag)));
    group.name = CXmlDocument::DecodeName(tag.mid(1));
    if (group.name.size() > kMaxText)
        return Fail(element, tr("the group name \"%1\" is longer than %2 characters.").arg(Quote(group.name)).arg(kMaxText));
    QString date;
    QString flag;
    doc.GetAttribute(element, QLatin1String(kAttrDescription), group.description);
    doc.GetAttribute(element, QLatin1String(kAttrIconIndex), group.iconIndex);
    doc.GetAttribute(element, QLatin1String(kAttrCreateDate), date);
    doc.GetAttribute(element, QLatin1String(kAttrCreateBy), group.createBy);
    doc.GetAttribute(element, QLatin1String(kAttrFlag), flag);
    if (group.description.size() > kMaxText || group.createBy.size() > kMaxText)
        return Fail(element, tr("the remark or creator of the group \"%1\" is longer than %2 characters.")
                                 .arg(Quote(group.name))
                                 .arg(kMaxText));
    // A missing date is allowed, but text that does not parse is an error. EnsureImportedGroup
    // later stores an invalid date as null.
    group.createDate = CXmlDocument::ParseDate(date);
    if (!date.isEmpty() && !group.createDate.isValid())
        return Fail(element, tr("the creation date \"%1\" of the group \"%2\" is not a date.").arg(Quote(date), Quote(group.name)));
    if (flag.isEmpty() && defaultCategory < 0)
        return Fail(element, tr("the group \"%1\" names no category (attribute Flag), and there is no category "
                                "here to put it in.")
                                 .arg(Quote(group.name)));
    // Starts as true because toInt is not called when the flag is missing. With a default of 3, no
    // flag gives category 3, a flag of 5 gives 5, and a flag of x is refused.
    bool isNumber = true;
    group.category = flag.isEmpty() ? defaultCategory : flag.toInt(&isNumber);
    if (!isNumber || group.category < 0)
        return Fail(element, tr("the category \"%1\" of the group \"%2\" is not a number.").arg(Quote(flag), Quote(group.name)));
    for (QDomElement child = doc.FirstChild(element); !child.isNull(); child = doc.NextSibling(child)) {
        if (child.tagName() != QLatin1String(kMacElement))
            return Fail(child, tr("unknown element <%1> in the group \"%2\", where only <aMacAddress> belongs.")
                                   .arg(Quote(child.tagName()), Quote(group.name)));
        const QString mac = NormalizedMacAddress(child.text());
        if (mac.isEmpty())
            return Fail(child, tr("\"%1\" in the group \"%2\" is not a MAC address (12 hexadecimal digits).")
                                   .arg(Quote(child.text()), Quote(group.name)));
        group.members << mac;
    }
    return true;
}

// Writes devices first, then groups, because members are looked up in DeviceTable. Without a
// system group in the file only new groups are added, and groups that exist keep their data and
// members. With one, they are rewritten from the file. Returned are the members whose device is
// unknown. Commit comes last, so an exception leaves before anything is committed.
QList<MissingMember> CGroupExchange::Import(const GroupFileContent &content)
{
    CGroupStore store(m_db);
    CDbTransaction transaction(m_db);
    if (content.hasSystemGroup) {
        for (const ExchangeDevice &device : content.devices)
            ImportDevice(device);
    }
    // Whether a group existed is judged before any group is written, so a
    // group named twice in the file gathers the members of both.
    QList<int> existingIds;
    for (const ExchangeGroup &group : content.groups)
        existingIds << store.FindGroup(group.name, group.category).groupId;
    // The existing groups whose old members are already removed. Take a group Lab named twice,
    // first with device A and then with B: the first pass deletes the old links and adds A, the
    // second skips the delete and adds B, so both remain.
    QSet<int> emptied;
    QList<MissingMember> missing;
    for (qsizetype i = 0; i < content.groups.size(); ++i) {
        const ExchangeGroup &group = content.groups.at(i);
        const int existing = existingIds.at(i);
        if (existing >= 0 && !content.hasSystemGroup)
            continue;
        if (existing >= 0 && !emptied.contains(existing)) {
            emptied.insert(existing);
            m_db.Execute(QStringLiteral("DELETE FROM DeviceToGroupTable WHERE GroupID=?"), {existing});
            store.ClearUngroupedMarks();
        }
        // For a new group named twice the first pass makes the row and the second finds it, so
        // both get the same ID.
        const int groupId = EnsureImportedGroup(group);
        for (const QString &mac : group.members) {
            if (!AddImportedMember(groupId, mac))
                missing << MissingMember{mac, groupId};
        }
    }
    transaction.Commit();
    return missing;
}

// Matches by MAC address, in the form Read has normalised. If several rows share it, the one with
// the lowest DeviceID is changed.
void CGroupExchange::ImportDevice(const ExchangeDevice &device)
{
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT * FROM DeviceTable WHERE MacAddress=? ORDER BY DeviceID"), {device.macAddress});
    if (rs.IsEOF()) {
        rs.AddNew();
        rs.SetFieldValue(QStringLiteral("MacAddress"), device.macAddress);
    } else {
        rs.Edit();
    }
    rs.SetFieldValue(QStringLiteral("ModelName"), device.modelName);
    rs.SetFieldValue(QStringLiteral("IPAddress"), device.ipAddress);
    rs.SetFieldValue(QStringLiteral("NetMask"), device.netMask);
    rs.SetFieldValue(QStringLiteral("FirmwareVer"), device.firmware);
    rs.SetFieldValue(QStringLiteral("DeviceName"), device.deviceName);
    rs.SetFieldValue(QStringLiteral("AccessName"), device.accessName);
    // The table keeps device passwords enciphered; an empty one stays empty.
    rs.SetFieldValue(QStringLiteral("AccessPassword"),
                     device.accessPassword.isEmpty() ? QString() : EncryptString(device.accessPassword, m_keyTable));
    rs.SetFieldValue(QStringLiteral("Type"), device.type);
    rs.SetFieldValue(QStringLiteral("IsActive"), 1);
    rs.Update();
}

// Finds the group by name and category or makes it, and sets its other columns in both cases.
// GroupID is not set here, so for a new row it can be read only after Update has written it.
int CGroupExchange::EnsureImportedGroup(const ExchangeGroup &group)
{
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT * FROM GroupTable WHERE GroupName=? AND cFlag=? ORDER BY GroupID"),
            {group.name, group.category});
    if (rs.IsEOF()) {
        rs.AddNew();
        rs.SetFieldValue(QStringLiteral("GroupName"), group.name);
        rs.SetFieldValue(QStringLiteral("cFlag"), group.category);
    } else {
        rs.Edit();
    }
    rs.SetFieldValue(QStringLiteral("Reserve"), 0);
    rs.SetFieldValue(QStringLiteral("CreateDate"), group.createDate.isValid() ? QVariant(group.createDate) : QVariant());
    rs.SetFieldValue(QStringLiteral("CreateBy"), group.createBy);
    rs.SetFieldValue(QStringLiteral("Description"), group.description);
    rs.Update();
    int groupId = -1;
    rs.GetFieldValue(QStringLiteral("GroupID"), groupId);
    return groupId;
}

// Returns false when no device has the address, and then changes nothing. Otherwise it marks the
// device as managed and links it, unless the link exists already.
bool CGroupExchange::AddImportedMember(int groupId, const QString &macAddress)
{
    CADORecordset rs(&m_db);
    rs.Open(QStringLiteral("SELECT DeviceID, Type FROM DeviceTable WHERE MacAddress=? ORDER BY DeviceID"), {macAddress});
    if (rs.IsEOF())
        return false;
    int deviceId = 0;
    int type = 0;
    rs.GetFieldValue(0, deviceId);
    rs.GetFieldValue(1, type);
    // The bit is added with or, so the other bits of the type stay and a repeated import gives the
    // same value.
    m_db.Execute(QStringLiteral("UPDATE DeviceTable SET Type=? WHERE DeviceID=?"), {type | kManagedTypeBit, deviceId});
    // The record set is opened again for another query, so DeviceID and Type had to be read from
    // it before.
    rs.Open(QStringLiteral("SELECT ID FROM DeviceToGroupTable WHERE DeviceID=? AND GroupID=?"), {deviceId, groupId});
    if (rs.IsEOF())
        m_db.Execute(QStringLiteral("INSERT INTO DeviceToGroupTable (DeviceID, GroupID) VALUES (?, ?)"),
                     {deviceId, groupId});
    return true;
}
