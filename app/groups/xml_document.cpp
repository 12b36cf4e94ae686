#include "app/groups/xml_document.h"

#include "platform/data_folder_save_file.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QTextStream>
#include <QXmlStreamReader>

namespace {

// XML 1.0 (fifth edition) name characters, without the colon: element names
// of the file stay free of namespaces.
bool IsNameStartChar(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6)
           || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D)
           || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F)
           || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF)
           || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
           || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Whether this program's XML reader takes the character inside an element
// name. It holds to an older table of name characters than the one above
// (letters of newer scripts and everything beyond the first plane are
// refused), so a name is only written as it stands where both agree. The
// answers for characters beyond ASCII are asked of the reader once each.
bool ReaderTakesNameChar(char32_t c)
{
    if (c < 0x80)
        return IsNameChar(c);
    static QMutex mutex;
    static QHash<char32_t, bool> answers;
    const QMutexLocker lock(&mutex);
    const auto known = answers.constFind(c);
    if (known != answers.constEnd())
        return *known;
    QXmlStreamReader reader(QStringLiteral("<a%1/>").arg(QString::fromUcs4(&c, 1)));
    while (!reader.atEnd())
        reader.readNext();
    const bool takes = IsNameChar(c) && !reader.hasError();
    answers.insert(c, takes);
    return takes;
}

// Whether "_xHHHH_" (four hexadecimal digits of either case) starts at i.
bool IsEscapeAt(const QString &name, qsizetype i)
{
    constexpr qsizetype kLength = 7;
    if (i + kLength > name.size() || name.at(i) != QLatin1Char('_') || name.at(i + 1) != QLatin1Char('x')
        || name.at(i + kLength - 1) != QLatin1Char('_'))
        return false;
    for (qsizetype k = i + 2; k < i + kLength - 1; ++k) {
        const char16_t c = name.at(k).unicode();
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

void AppendEscape(QString &out, QChar unit)
{
    out += QStringLiteral("_x") + QString::number(unit.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))
           + QLatin1Char('_');
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// A QString holds UTF-16; a lone surrogate has no code point and no place in
// a document.
bool HasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

// The line of the text's offset, counted on from the line the text starts on.
qint64 LineAt(const QStringView text, qsizetype offset, qint64 firstLine)
{
    return firstLine + text.left(offset).count(QLatin1Char('\n'));
}

constexpr char kDateFormat[] = "yyyy-MM-ddTHH:mm:ss";
constexpr char kDatabaseDateFormat[] = "yyyy-MM-dd HH:mm:ss";

} // namespace

bool CXmlDocument::Create(const QString &path)
{
    m_document = QDomDocument();
    m_document.appendChild(
        m_document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    m_root = m_document.createElement(QLatin1String(kRootName));
    m_path = path;
    m_error.clear();
    m_created = true;
    return true;
}

bool CXmlDocument::Open(const QString &path)
{
    m_created = false;
    m_root = QDomElement();
    m_document = QDomDocument();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    // One byte more than allowed is read, so a file whose size the file
    // system does not know is held to the limit too.
    const QByteArray data = file.size() > kMaxFileSize ? QByteArray() : file.read(kMaxFileSize + 1);
    if (file.size() > kMaxFileSize || data.size() > kMaxFileSize) {
        m_error = tr("the file is larger than %1 MB, more than a group export file can be")
                      .arg(kMaxFileSize / (1024 * 1024));
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return false;
    }
    if (!CheckStructure(data))
        return false;
    QString message;
    int line = 0;
    int column = 0;
    if (!m_document.setContent(data, false, &message, &line, &column)) {
        m_error = QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
        return false;
    }
    m_root = m_document.documentElement();
    m_error.clear();
    return true;
}

bool CXmlDocument::CheckStructure(const QByteArray &data)
{
    // A stream reader holds one element at a time, so a hostile file costs no
    // more than reading it up to its first fault.
    QXmlStreamReader reader(data);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kMaxDepth) {
                m_error = tr("line %1, column %2: elements nested deeper than the %3 levels of a group "
                             "export file")
                              .arg(reader.lineNumber())
                              .arg(reader.columnNumber())
                              .arg(kMaxDepth);
                return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD: {
            // The reader has read the whole declaration (and the white space
            // before it); its lines are counted back from where it ended.
            const QString text = reader.text().toString();
            const qint64 firstLine = reader.lineNumber() - text.count(QLatin1Char('\n'));
            const qsizetype entity = text.indexOf(QLatin1String("<!ENTITY"));
            if (entity >= 0) {
                m_error = tr("line %1: an entity declaration (<!ENTITY>), which a group export file never has")
                              .arg(LineAt(text, entity, firstLine));
            } else {
                m_error = tr("line %1: a document type declaration (<!DOCTYPE>), which a group export file "
                             "never has")
                              .arg(LineAt(text, text.indexOf(QLatin1String("<!DOCTYPE")), firstLine));
            }
            return false;
        }
        default:
            break;
        }
    }
    if (reader.hasError()) {
        m_error = QStringLiteral("line %1, column %2: %3")
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber())
                      .arg(reader.errorString());
        return false;
    }
    return true;
}

bool CXmlDocument::Close()
{
    bool saved = true;
    if (m_created) {
        m_document.appendChild(m_root);
        CDataFolderSaveFile file(m_path);
        if (file.open(QIODevice::WriteOnly)) {
            QTextStream out(&file);
            m_document.save(out, 1);
            out.flush();
            saved = out.status() == QTextStream::Ok && file.commit();
        } else {
            saved = false;
        }
        if (!saved)
            m_error = file.errorString();
    }
    m_document = QDomDocument();
    m_root = QDomElement();
    m_created = false;
    m_path.clear();
    return saved;
}

QDomElement CXmlDocument::AddElement(const QString &name, const QString &text, const QDomElement &parent)
{
    QDomElement element = m_document.createElement(QLatin1String(kPrefix) + name);
    if (!text.isEmpty())
        element.appendChild(m_document.createTextNode(text));
    (parent.isNull() ? m_root : QDomElement(parent)).appendChild(element);
    return element;
}

bool CXmlDocument::SetAttribute(const QDomNode &node, const QString &name, const QString &value)
{
    if (!node.isElement())
        return false;
    node.toElement().setAttribute(name, value);
    return true;
}

bool CXmlDocument::SetDateAttribute(const QDomNode &node, const QString &name, const QDateTime &date)
{
    return SetAttribute(node, name, date.toString(QLatin1String(kDateFormat)));
}

bool CXmlDocument::GetAttribute(const QDomNode &node, const QString &name, QString &value) const
{
    value.clear();
    if (!node.isElement())
        return false;
    value = node.toElement().attribute(name);
    return true;
}

QDomElement CXmlDocument::FirstChild(const QDomNode &node) const
{
    return (node.isNull() ? QDomNode(m_root) : node).firstChildElement();
}

QDomElement CXmlDocument::NextSibling(const QDomNode &node) const
{
    return node.nextSiblingElement();
}

bool CXmlDocument::GetChildText(const QDomNode &parent, const QString &name, QString &text) const
{
    const QDomElement child = parent.firstChildElement(name);
    text = child.text();
    return !child.isNull();
}

QDomElement CXmlDocument::GetSystemGroup() const
{
    const QDomElement first = m_root.firstChildElement();
    return first.tagName() == QLatin1String(kSystemGroupName) ? first : QDomElement();
}

QDomElement CXmlDocument::GetCustomGroup() const
{
    const QDomElement last = m_root.lastChildElement();
    return last.tagName() == QLatin1String(kCustomGroupName) ? last : QDomElement();
}

bool CXmlDocument::IsValidElementName(const QString &name)
{
    if (HasLoneSurrogate(name))
        return false;
    for (const char32_t c : name.toUcs4()) {
        if (!ReaderTakesNameChar(c))
            return false;
    }
    return true;
}

QString CXmlDocument::EncodeName(const QString &name)
{
    QString encoded;
    encoded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar unit = name.at(i);
        if (unit.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()
            && ReaderTakesNameChar(QChar::surrogateToUcs4(unit, name.at(i + 1)))) {
            encoded += unit;
            encoded += name.at(++i);
        } else if (unit.isSurrogate() || !ReaderTakesNameChar(unit.unicode()) || IsEscapeAt(name, i)) {
            // A surrogate standing here belongs to a character that cannot be
            // written as itself, or stands alone: each unit goes escaped.
            AppendEscape(encoded, unit);
        } else {
            encoded += unit;
        }
    }
    return encoded;
}

QString CXmlDocument::DecodeName(const QString &name)
{
    QString decoded;
    decoded.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (IsEscapeAt(name, i)) {
            decoded += QChar(char16_t(name.mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else {
            decoded += name.at(i);
        }
    }
    return decoded;
}

bool CXmlDocument::IsValidText(const QString &text)
{
    if (HasLoneSurrogate(text))
        return false;
    for (const char32_t c : text.toUcs4()) {
        if (!IsXmlChar(c))
            return false;
    }
    return true;
}

QDateTime CXmlDocument::ParseDate(const QString &text)
{
    QDateTime date = QDateTime::fromString(text, QLatin1String(kDateFormat));
    if (!date.isValid())
        date = QDateTime::fromString(text, QLatin1String(kDatabaseDateFormat));
    return date;
}
