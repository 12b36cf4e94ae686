#pragma once

#include <QIcon>

// The pictures of the editor's commands, drawn with QPainter so that they
// need no files and stay sharp at any size. A command without a picture of
// its own gets a null icon.
QIcon MapwrightCommandIcon(int command);
