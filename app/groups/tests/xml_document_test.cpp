#include "app/groups/xml_document.h"

#include "tests/support/test_support.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>

namespace {

QByteArray ReadDocumentFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens a file on a thread of its own, so that a reader that never ends fails
// the test instead of hanging it: after the bound the thread is left to run
// until the test program ends.
class OpenThread : public QThread
{
public:
    explicit OpenThread(const QString &path) : m_path(path) {}
    void run() override
    {
        CXmlDocument doc;
        opened = doc.Open(m_path);
        error = doc.ErrorText();
        doc.Close();
    }
    bool opened = false;
    QString error;

private:
    QString m_path;
};

struct OpenResult
{
    bool ended = false;
    bool opened = false;
    QString error;
};

OpenResult OpenBounded(const QString &path)
{
    auto *thread = new OpenThread(path);
    thread->start();
    if (!thread->wait(QDeadlineTimer(std::chrono::seconds(30))))
        return {};
    const OpenResult result{true, thread->opened, thread->error};
    delete thread;
    return result;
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
    const QByteArray content = ReadDocumentFile(path);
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

TEST(XmlDocumentTest, NestingDeeperThanTheFormatIsRefusedWhereItStarts)
{
    QTemporaryDir dir;
    // A million levels, one per line.
    constexpr int kLevels = 1000 * 1000;
    QByteArray nested;
    nested.reserve(kLevels * 10);
    nested += "<Root>\n";
    for (int i = 1; i < kLevels; ++i)
        nested += "<aL>\n";
    for (int i = 1; i < kLevels; ++i)
        nested += "</aL>";
    nested += "</Root>";
    const OpenResult deep = OpenBounded(awtest::WriteFile(dir, QStringLiteral("deep.xml"), nested));
    ASSERT_TRUE(deep.ended) << "reading a deeply nested file does not end";
    EXPECT_FALSE(deep.opened);
    // The fifth level, on the fifth line, is one too many.
    EXPECT_TRUE(deep.error.startsWith(QStringLiteral("line 5,"))) << deep.error.toStdString();

    const struct
    {
        const char *body;
        bool opens;
    } cases[] = {
        {"<Root><aCustomGroup><aLab><aMacAddress>0011223344A1</aMacAddress></aLab></aCustomGroup></Root>", true},
        {"<Root><aCustomGroup><aLab><aMacAddress><aX/></aMacAddress></aLab></aCustomGroup></Root>", false},
        {"<Root><aA/><aB><aC><aD/></aC></aB><aE><aF><aG><aH/></aG></aF></aE></Root>", false},
    };
    for (const auto &c : cases) {
        const OpenResult result = OpenBounded(awtest::WriteFile(dir, QStringLiteral("levels.xml"), c.body));
        ASSERT_TRUE(result.ended) << c.body;
        EXPECT_EQ(result.opened, c.opens) << c.body << ": " << result.error.toStdString();
    }
}

TEST(XmlDocumentTest, FilesLargerThanTheLimitAreRefusedUnread)
{
    QTemporaryDir dir;
    QByteArray body = "<Root>";
    body += QByteArray(CXmlDocument::kMaxFileSize - body.size() - 7, ' ');
    body += "</Root>";
    ASSERT_EQ(body.size(), CXmlDocument::kMaxFileSize);
    const OpenResult limit = OpenBounded(awtest::WriteFile(dir, QStringLiteral("limit.xml"), body));
    ASSERT_TRUE(limit.ended);
    EXPECT_TRUE(limit.opened) << limit.error.toStdString();

    body.insert(6, ' ');
    const OpenResult over = OpenBounded(awtest::WriteFile(dir, QStringLiteral("over.xml"), body));
    ASSERT_TRUE(over.ended);
    EXPECT_FALSE(over.opened);
    EXPECT_TRUE(over.error.contains(QStringLiteral("16 MB"))) << over.error.toStdString();
}

TEST(XmlDocumentTest, DocumentTypesAndEntitiesAreRefusedWithTheirLine)
{
    QTemporaryDir dir;
    const QString secret = awtest::WriteFile(dir, QStringLiteral("secret.txt"), "0011223344A1");
    const QByteArray prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- exported -->\n";
    const QByteArray body = "<Root><aSystemGroup><aDevice><aMacAddress>&x;</aMacAddress></aDevice></aSystemGroup></Root>";
    const struct
    {
        const char *what;
        QByteArray content;
        const char *line;
        const char *declaration;
    } cases[] = {
        {"external entity",
         prolog + "<!DOCTYPE Root [\n  <!ELEMENT Root ANY>\n  <!ENTITY x SYSTEM \"file://" + secret.toUtf8()
             + "\">\n]>\n" + body,
         "line 5:", "<!ENTITY>"},
        {"internal entities",
         prolog + "\n<!DOCTYPE Root [<!ENTITY y \"0011\"><!ENTITY x \"&y;&y;&y;\">]>\n" + body, "line 4:", "<!ENTITY>"},
        {"external document type", prolog + "<!DOCTYPE Root SYSTEM \"groups.dtd\">\n" + body, "line 3:", "<!DOCTYPE>"},
        {"document type after the declaration", "<?xml version=\"1.0\"?><!DOCTYPE Root>" + body, "line 1:",
         "<!DOCTYPE>"},
    };
    for (const auto &c : cases) {
        const OpenResult result = OpenBounded(awtest::WriteFile(dir, QStringLiteral("dtd.xml"), c.content));
        ASSERT_TRUE(result.ended) << c.what;
        EXPECT_FALSE(result.opened) << c.what;
        EXPECT_TRUE(result.error.startsWith(QLatin1String(c.line))) << c.what << ": " << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QLatin1String(c.declaration))) << c.what << ": " << result.error.toStdString();
    }
    // Character references and XML's own entities are plain text.
    CXmlDocument doc;
    ASSERT_TRUE(doc.Open(awtest::WriteFile(dir, QStringLiteral("refs.xml"),
                                           "<Root><aSystemGroup><aDevice><aDeviceName>R&amp;D &#x5927;&lt;</aDeviceName>"
                                           "</aDevice></aSystemGroup></Root>")))
        << doc.ErrorText().toStdString();
    QString text;
    EXPECT_TRUE(doc.GetChildText(doc.FirstChild(doc.GetSystemGroup()), QStringLiteral("aDeviceName"), text));
    EXPECT_EQ(text, QStringLiteral("R&D \u5927<"));
    doc.Close();
}

// Every text becomes an element name this program reads back as that text.
TEST(XmlDocumentTest, AnyNameSurvivesAsAnElementName)
{
    const QString names[] = {
        QStringLiteral("HQ Building A"),
        QStringLiteral("2nd floor"),
        QStringLiteral("R&D"),
        QStringLiteral("<script>"),
        QStringLiteral("Bob's \"lab\""),
        QStringLiteral("a:b"),
        QStringLiteral("Geb\u00e4ude S\u00fcd"),
        QStringLiteral("\u5927\u697c 3"),
        QStringLiteral("\u0132sselmeer"),   // a letter the older name table lacks
        QStringLiteral("\U0001F600 smile"),
        QStringLiteral("_x0020_"),
        QStringLiteral("a_x00e9_b"),
        QStringLiteral("_x"),
        QStringLiteral("_xZZZZ_"),
        QStringLiteral("__x0041__"),
        QStringLiteral("Tab\tand\nline"),
        QStringLiteral("-."),
        QString(QChar(0xD800)) + QStringLiteral("lone"),
    };
    for (const QString &name : names) {
        const QString encoded = CXmlDocument::EncodeName(name);
        EXPECT_EQ(CXmlDocument::DecodeName(encoded), name) << name.toStdString();
        QDomDocument doc;
        QString error;
        ASSERT_TRUE(doc.setContent(QStringLiteral("<a%1/>").arg(encoded), &error))
            << name.toStdString() << " as " << encoded.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(CXmlDocument::DecodeName(doc.documentElement().tagName().mid(1)), name) << name.toStdString();
    }
}

TEST(XmlDocumentTest, NamesAreEscapedAsXmlNamesOfOtherToolsAre)
{
    const struct
    {
        const char *name;
        const char *encoded;
    } cases[] = {
        {"Floor2", "Floor2"},
        {"Geb\xC3\xA4ude_S\xC3\xBC" "d", "Geb\xC3\xA4ude_S\xC3\xBC" "d"},
        {"HQ Building A", "HQ_x0020_Building_x0020_A"},
        {"R&D", "R_x0026_D"},
        {"<x>", "_x003C_x_x003E_"},
        {"_x0020_", "_x005F_x0020_"},
        {"my_xbox", "my_xbox"},
        {"\xF0\x9F\x98\x80", "_xD83D__xDE00_"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CXmlDocument::EncodeName(QString::fromUtf8(c.name)), QString::fromUtf8(c.encoded)) << c.name;
        EXPECT_EQ(CXmlDocument::DecodeName(QString::fromUtf8(c.encoded)), QString::fromUtf8(c.name)) << c.encoded;
    }
    // Escapes written by other tools in lower case read the same.
    EXPECT_EQ(CXmlDocument::DecodeName(QStringLiteral("HQ_x002f_A")), QStringLiteral("HQ/A"));
}
