#pragma once

#include <QTemporaryDir>

namespace GuidePictures {

// What the picture makers run in, from before the application object is
// made until they end: the offscreen platform, the C locale (so dates and
// numbers look the same on every build machine), a home and runtime folder
// of their own (nothing of the user's settings is read or written), and no
// session bus (the program publishes nothing). Qt's notes go to standard
// error only with AW_GUIDE_PICTURES_VERBOSE set.
class PictureEnvironment
{
public:
    PictureEnvironment();
    ~PictureEnvironment();
    PictureEnvironment(const PictureEnvironment &) = delete;
    PictureEnvironment &operator=(const PictureEnvironment &) = delete;

    bool IsReady() const { return m_home.isValid(); }

private:
    QTemporaryDir m_home;
};

class Album;
// Prints what failed; the exit code: 0 when every picture was taken.
int Report(const Album &album);

} // namespace GuidePictures
