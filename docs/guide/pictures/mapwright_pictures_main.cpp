// Makes the user guide's picture of Mapwright at build time:
//   aw_guide_mapwright_pictures OUTPUT_FOLDER PROGRAM_FOLDER
// (the program folder holds the pictures Mapwright draws its devices with)
#include "companion_tour.h"
#include "picture_environment.h"

int main(int argc, char **argv)
{
    return GuidePictures::RunPictureMaker(
        argc, argv, "aw_guide_mapwright_pictures",
        [](QApplication &, const QString &programFolder, GuidePictures::Album &album) {
            GuidePictures::TakeMapwrightPictures(album, programFolder);
        });
}
