#pragma once

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

// The XML file of the group export and import: one root element "Root", and
// below it elements whose names are the caller's names behind the prefix "a"
// ("Device" becomes "aDevice"). Attribute names carry no prefix.
//
// One helper serves one file: Create or Open, use, Close. Nothing reaches a
// created file before Close, which writes it whole or not at all. The walking
// operations see element nodes only (white space and comments between them
// are passed over); names compare exactly.
class CXmlDocument
{
public:
    static constexpr char kRootName[] = "Root";
    static constexpr char kPrefix[] = "a";
    static constexpr char kSystemGroupName[] = "aSystemGroup";
    static constexpr char kCustomGroupName[] = "aCustomGroup";

    // A new document with the root element "Root", to be saved to `path`.
    bool Create(const QString &path);
    // Loads a file; false (ErrorText() says why) when it cannot be read or is
    // not well-formed XML. The root is the document's element.
    bool Open(const QString &path);
    // Saves a created document (false when the file cannot be written), then
    // releases the document in every case.
    bool Close();
    QString ErrorText() const { return m_error; }

    // Appends the element "a" + name, with the text when it is not empty, as
    // the last child of parent, or of the root when parent is null.
    QDomElement AddElement(const QString &name, const QString &text, const QDomElement &parent = QDomElement());
    // False when the node is not an element.
    bool SetAttribute(const QDomNode &node, const QString &name, const QString &value);
    // The date as ISO 8601 text ("2024-03-01T09:30:00").
    bool SetDateAttribute(const QDomNode &node, const QString &name, const QDateTime &date);
    // True with the attribute's text, or with an empty text when the element
    // has no such attribute; false with an empty text when the node is not an
    // element.
    bool GetAttribute(const QDomNode &node, const QString &name, QString &value) const;

    QDomElement Root() const { return m_root; }
    // The first child element of node (of the root when node is null).
    QDomElement FirstChild(const QDomNode &node = QDomNode()) const;
    QDomElement NextSibling(const QDomNode &node) const;
    // The text of parent's first child element named `name` (a prefixed name);
    // false with an empty text when there is none.
    bool GetChildText(const QDomNode &parent, const QString &name, QString &text) const;
    // The root's first child element when it is "aSystemGroup", else null.
    QDomElement GetSystemGroup() const;
    // The root's last child element when it is "aCustomGroup", else null.
    QDomElement GetCustomGroup() const;

    // Whether "a" + name is an element name that XML readers accept and that
    // stands for itself: letters, digits, '_', '-', '.' and a few combining
    // marks; no blank, no colon, no other punctuation.
    static bool IsValidElementName(const QString &name);
    // Whether every character of text may stand in an XML document (no
    // control characters other than tab, line feed and carriage return).
    static bool IsValidText(const QString &text);
    // The date of a date attribute: ISO 8601 (as written), or the database's
    // "yyyy-MM-dd HH:mm:ss"; invalid for anything else.
    static QDateTime ParseDate(const QString &text);

private:
    QDomDocument m_document;
    QDomElement m_root;
    QString m_path;
    QString m_error;
    bool m_created = false;
};
