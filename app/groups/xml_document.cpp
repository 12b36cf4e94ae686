#include "app/groups/xml_document.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!m_document.setContent(file.readAll(), false, &message, &line, &column)) {
        m_error = QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
        return false;
    }
    m_root = m_document.documentElement();
    m_error.clear();
    return true;
}

bool CXmlDocument::Close()
{
    bool saved = true;
    if (m_created) {
        m_document.appendChild(m_root);
        QSaveFile file(m_path);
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
        if (!IsNameChar(c))
            return false;
    }
    return true;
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
