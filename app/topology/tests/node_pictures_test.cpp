/*
 * Checks which picture file a topology node gets from its kind, type, active state and model name,
 * and that the pictures exist in the shipped folder. The first test needs no image files, as it
 * compares only names and paths. The second points the program folder at the distribution and
 * opens the files the same choice names.
 */
#include "app/topology/node_pictures.h"
#include "app/topology/top_records.h"

#include "platform/app_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

TEST(NodePictures, ByKindTypeStateAndModel)
{
    struct Case { int kind; int type; bool active; QString model; const char *expected; };
    // The control character is joined in as a QChar because a \x07 escape followed directly by
    // 6830 would take those digits into itself.
    const QString ctl = QStringLiteral("TRV") + QChar(0x07) + QStringLiteral("6830");
    // The kind decides first, and an unknown kind gives no name. For access points, type 4 comes
    // before any look at the model, so even "../../x" yields the rogue picture. Otherwise the name
    // is the model plus 0 or 1 for the state: "TRV-6830" inactive gives TRV-68300.jpg. A model
    // that is empty, is "..", or holds a slash, backslash or control character gives the error
    // picture and so cannot lead out of the images folder.
    const Case cases[] = {
        {kNodeHost, 0, true, QStringLiteral("AWD2 HOST PC"), "PC(SERVER).jpg"},
        {kNodeHost, 4, false, QStringLiteral("../x"), "PC(SERVER).jpg"},
        {kNodeRouter, 0, true, {}, "Router.jpg"},
        {kNodeStation, 0, false, {}, "station(notebook).jpg"},
        {kNodeAccessPoint, 4, false, QStringLiteral("TRV-6830"), "Rogue AP.jpg"},
        {kNodeAccessPoint, 4, true, QStringLiteral("TRV-6830"), "Rogue AP(r).jpg"},
        {kNodeAccessPoint, 4, true, QStringLiteral("../../x"), "Rogue AP(r).jpg"},
        {kNodeAccessPoint, 1, false, QStringLiteral("TRV-6830"), "TRV-68300.jpg"},
        {kNodeAccessPoint, 1, true, QStringLiteral("TRV-6830"), "TRV-68301.jpg"},
        {kNodeAccessPoint, 0, true, QStringLiteral("TRX-4873"), "TRX-48731.jpg"},
        {kNodeAccessPoint, 2, true, QStringLiteral("Norvale Wireless Access Point"), "Norvale Wireless Access Point1.jpg"},
        {kNodeAccessPoint, 1, true, QStringLiteral("../../x"), "errorap.jpg"},
        {kNodeAccessPoint, 1, true, QStringLiteral("a/b"), "errorap.jpg"},
        {kNodeAccessPoint, 1, true, QStringLiteral("a\\b"), "errorap.jpg"},
        {kNodeAccessPoint, 1, true, QStringLiteral(".."), "errorap.jpg"},
        {kNodeAccessPoint, 1, false, QString(), "errorap.jpg"},
        {kNodeAccessPoint, 1, true, ctl, "errorap.jpg"},
        {kNodeAccessPoint, 1, true, QStringLiteral("x\ny"), "errorap.jpg"},
        {7, 1, true, QStringLiteral("TRV-6830"), ""},
        {-1, 0, true, {}, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NodePictureName(c.kind, c.type, c.active, c.model), QString::fromLatin1(c.expected))
            << c.kind << "/" << c.type << "/" << c.active << "/" << c.model.toStdString();
    }
    // The path lies in the images folder of the program folder.
    const QString path = NodePicturePath(kNodeAccessPoint, 1, true, QStringLiteral("TRV-9150"));
    EXPECT_EQ(QFileInfo(path).dir().absolutePath(), QDir(AppPaths::ProgramFolder()).absoluteFilePath(QStringLiteral("images")));
    // An unknown kind must give an empty path, not the bare images folder.
    EXPECT_TRUE(NodePicturePath(9, 0, true, {}).isEmpty());
}

// Every picture the choice can name for the suite's models is shipped, is a
// JPEG and has the node size (the logo is a background and any size).
TEST(NodePictures, ShippedPicturesExist)
{
    // Must come before the paths are built below, so that they lead into the distribution.
    AppPaths::SetProgramFolder(QStringLiteral(AW_DIST_DIR));
    // Type 4 is listed in both states because its two names differ.
    QStringList names = {ErrorPictureName(), NodePictureName(kNodeHost, 0, true, {}),
                         NodePictureName(kNodeRouter, 0, true, {}), NodePictureName(kNodeStation, 0, true, {}),
                         NodePictureName(kNodeAccessPoint, 4, true, {}), NodePictureName(kNodeAccessPoint, 4, false, {})};
    for (const char *model : {"TRV-9150", "TRV-6830", "TRV-6840", "TRX-4873"}) {
        for (bool active : {false, true})
            names << NodePictureName(kNodeAccessPoint, 1, active, QString::fromLatin1(model));
    }
    for (const QString &name : names) {
        // A missing or unreadable file gives an empty format and an invalid size, so it fails both
        // checks without a separate test for existence.
        QImageReader reader(AppPaths::ProgramFile(QStringLiteral("images/") + name));
        EXPECT_EQ(reader.format(), QByteArray("jpeg")) << name.toStdString();
        EXPECT_EQ(reader.size(), QSize(100, 75)) << name.toStdString();
    }
    QImageReader logo(DefaultTopologyPicture());
    EXPECT_EQ(logo.format(), QByteArray("jpeg"));
}

} // namespace
