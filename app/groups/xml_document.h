#pragma once

#include <QCoreApplication>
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
    Q_DECLARE_TR_FUNCTIONS(CXmlDocument)

public:
    static constexpr char kRootName[] = "Root";
    static constexpr char kPrefix[] = "a";
    static constexpr char kSystemGroupName[] = "aSystemGroup";
    static constexpr char kCustomGroupName[] = "aCustomGroup";
    // The largest file Open reads; a group export file of a big installation
    // stays far below it.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
    // How deep the file's elements nest: Root, a part, a device or group, a
    // value or member.
    static constexpr int kMaxDepth = 4;

    // A new document with the root element "Root", to be saved to `path`.
    bool Create(const QString &path);
    // Loads a file; false (ErrorText() says why, with the line where it can)
    // when it cannot be read, is larger than kMaxFileSize, is not well-formed
    // XML, nests elements deeper than kMaxDepth, or holds a document type
    // declaration (and so any entity of its own).
    // The file is checked by a stream reader before its document is built.
    // The root is the document's element.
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

    // Whether "a" + name is an element name that XML readers (this
    // program's among them) accept and that stands for itself: letters,
    // digits, '_', '-', '.' and a few combining marks; no blank, no colon, no
    // other punctuation.
    static bool IsValidElementName(const QString &name);
    // Any text as the part of an element name behind the prefix, and back:
    // each UTF-16 unit of a character that may not stand there, and the '_'
    // that starts a literal "_xHHHH_", is written "_xHHHH_" (the unit in
    // upper-case hexadecimal), as XML names of other tools carry such texts.
    // DecodeName(EncodeName(text)) == text for every text; a name without
    // such an escape decodes to itself.
    static QString EncodeName(const QString &name);
    static QString DecodeName(const QString &name);
    // Whether every character of text may stand in an XML document (no
    // control characters other than tab, line feed and carriage return).
    static bool IsValidText(const QString &text);
    // The date of a date attribute: ISO 8601 (as written), or the database's
    // "yyyy-MM-dd HH:mm:ss"; invalid for anything else.
    static QDateTime ParseDate(const QString &text);

private:
    bool CheckStructure(const QByteArray &data);

    QDomDocument m_document;
    QDomElement m_root;
    QString m_path;
    QString m_error;
    bool m_created = false;
};
