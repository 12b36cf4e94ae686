#pragma once

#include <QString>

// The picture file of a node, by kind (TopNodeKind), type, on-line state and
// model name, in the program folder's images/ (which the user may refill):
// the host, router and station pictures; for an access point the rogue pair
// (type 4) or the model's pair "<model>0.jpg" (off line) and
// "<model>1.jpg" (on line). A model name comes from the network: one that
// is not a plain file name (empty, a path separator, "..", a control
// character) gives the error picture. Another kind gives an empty text.
QString NodePictureName(int kind, int type, bool active, const QString &model);
// The same inside the images folder of the program folder.
QString NodePicturePath(int kind, int type, bool active, const QString &model);
// The picture of a node whose device is not known any more.
QString ErrorPictureName();
