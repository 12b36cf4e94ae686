#include "app/groups/xml_document.h"

#include "tests/support/test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(XmlDocumentTest, ElementsCarryThePrefixAndNothingIsWrittenBeforeClose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xml"));
    CXmlDocument doc;
    ASSERT_TRUE(doc.Create(path));
    const QDomElement group = doc.AddElement(QStringLiteral("SystemGroup"), QString());
    const QDomElement device = doc.AddElement(QStringLiteral("Device"), QString(), group);
    doc.AddElement(QStringLiteral("MacAddress"), QStringLiteral("001122334455"), device);
    EXPECT_TRUE(doc.SetAttribute(device, QStringLiteral("Description"), QStringLiteral("a \"quoted\" <remark>")));
    EXPECT_TRUE(doc.SetDateAttribute(device, QStringLiteral("CreateDate"), QDateTime(QDate(2024, 3, 1), QTime(9, 30))));
    EXPECT_FALSE(doc.SetAttribute(QDomNode(), QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(doc.Close());

    CXmlDocument read;
    ASSERT_TRUE(read.Open(path)) << read.ErrorText().toStdString();
    EXPECT_EQ(read.Root().tagName(), QStringLiteral("Root"));
    const QDomElement system = read.GetSystemGroup();
    ASSERT_FALSE(system.isNull());
    const QDomElement readDevice = read.FirstChild(system);
    EXPECT_EQ(readDevice.tagName(), QStringLiteral("aDevice"));
    EXPECT_FALSE(readDevice.hasChildNodes() && readDevice.firstChild().isText());
    QString text;
    EXPECT_TRUE(read.GetChildText(readDevice, QStringLiteral("aMacAddress"), text));
    EXPECT_EQ(text, QStringLiteral("001122334455"));
    EXPECT_FALSE(read.GetChildText(readDevice, QStringLiteral("aIpAddress"), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(read.GetAttribute(readDevice, QStringLiteral("Description"), text));
    EXPECT_EQ(text, QStringLiteral("a \"quoted\" <remark>"));
    EXPECT_TRUE(read.GetAttribute(readDevice, QStringLiteral("CreateDate"), text));
    EXPECT_EQ(CXmlDocument::ParseDate(text), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    // An absent attribute reads as an empty text; a node that is no element fails.
    EXPECT_TRUE(read.GetAttribute(readDevice, QStringLiteral("Flag"), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(read.GetAttribute(QDomNode(), QStringLiteral("Flag"), text));
    EXPECT_TRUE(read.GetCustomGroup().isNull());
    read.Close();
}

TEST(XmlDocumentTest, AnEmptyDocumentIsSavedAsAnEmptyRoot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.xml"));
    CXmlDocument doc;
    doc.Create(path);
    ASSERT_TRUE(doc.Close());
    const QByteArray content = ReadAll(path);
    EXPECT_TRUE(content.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << content.constData();
    EXPECT_TRUE(content.contains("<Root/>")) << content.constData();
}

TEST(XmlDocumentTest, TheGroupPartsCountOnlyInTheirPlaces)
{
    QTemporaryDir dir;
    const struct
    {
        const char *body;
        bool system;
        bool custom;
    } cases[] = {
        {"<Root><aSystemGroup/><aCustomGroup/></Root>", true, true},
        {"<Root><!-- a note --> <aSystemGroup/> <aCustomGroup/> <!-- end --></Root>", true, true},
        {"<Root><aCustomGroup/><aSystemGroup/></Root>", false, false},
        {"<Root><aCustomGroup/></Root>", false, true},
        {"<Root><aOther/><aSystemGroup/></Root>", false, false},
        {"<Root/>", false, false},
    };
    for (const auto &c : cases) {
        const QString path = awtest::WriteFile(dir, QStringLiteral("parts.xml"), c.body);
        CXmlDocument doc;
        ASSERT_TRUE(doc.Open(path)) << c.body;
        EXPECT_EQ(!doc.GetSystemGroup().isNull(), c.system) << c.body;
        EXPECT_EQ(!doc.GetCustomGroup().isNull(), c.custom) << c.body;
        doc.Close();
    }
}

TEST(XmlDocumentTest, UnreadableFilesSayWhy)
{
    QTemporaryDir dir;
    CXmlDocument doc;
    EXPECT_FALSE(doc.Open(dir.filePath(QStringLiteral("missing.xml"))));
    EXPECT_FALSE(doc.ErrorText().isEmpty());
    const QString truncated = awtest::WriteFile(dir, QStringLiteral("cut.xml"), "<Root><aSystemGroup><aDevice><aMac");
    EXPECT_FALSE(doc.Open(truncated));
    EXPECT_TRUE(doc.ErrorText().startsWith(QStringLiteral("line 1, column"))) << doc.ErrorText().toStdString();
}

TEST(XmlDocumentTest, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    CXmlDocument doc;
    doc.Create(dir.filePath(QStringLiteral("no/such/folder/out.xml")));
    doc.AddElement(QStringLiteral("SystemGroup"), QString());
    EXPECT_FALSE(doc.Close());
    EXPECT_FALSE(doc.ErrorText().isEmpty());
}

TEST(XmlDocumentTest, ElementNamesAreCheckedAfterThePrefix)
{
    const struct
    {
        const char *name;
        bool valid;
    } cases[] = {
        {"Floor2", true},
        {"2nd_floor", true},   // a digit may follow the prefix
        {"Geb\xC3\xA4ude-S\xC3\xBC" "d", true},
        {"x\xCC\x81", true},    // a combining accent
        {"\xE5\xA4\xA7\xE6\xA5\xBC", true},
        {"Floor.2", true},
        {"Floor 2", false},
        {"Bob's", false},
        {"a:b", false},
        {"R&D", false},
        {"Tab\t", false},
        {"<x>", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CXmlDocument::IsValidElementName(QString::fromUtf8(c.name)), c.valid) << c.name;
    EXPECT_FALSE(CXmlDocument::IsValidElementName(QString(QChar(0xD800))));
}

TEST(XmlDocumentTest, TextsWithControlCharactersCannotBeWritten)
{
    EXPECT_TRUE(CXmlDocument::IsValidText(QStringLiteral("line\tone\nline two \u00e9 \U0001F600")));
    EXPECT_FALSE(CXmlDocument::IsValidText(QStringLiteral("bell\a")));
    EXPECT_FALSE(CXmlDocument::IsValidText(QString(QChar(0))));
    EXPECT_FALSE(CXmlDocument::IsValidText(QString(QChar(0xDC00))));
}
