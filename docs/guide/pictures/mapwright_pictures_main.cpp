// Makes the user guide's picture of Mapwright at build time:
//   aw_guide_mapwright_pictures OUTPUT_FOLDER PROGRAM_FOLDER
// (the program folder holds the pictures Mapwright draws its devices with)
#include "companion_tour.h"
#include "picture_environment.h"
#include "picture_kit.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: aw_guide_mapwright_pictures OUTPUT_FOLDER PROGRAM_FOLDER\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString programFolder = QString::fromLocal8Bit(argv[2]);
    GuidePictures::PictureEnvironment environment;
    if (!environment.IsReady())
        return 1;
    int programArgc = 1;
    QApplication application(programArgc, argv);
    GuidePictures::Album album(output);
    GuidePictures::TakeMapwrightPictures(album, programFolder);
    return GuidePictures::Report(album);
}
