/*
 * Picks the picture file of a topology node from its kind, type, state and model name. The path
 * function asks the name function first and puts the images folder in front only of a name that is
 * not empty, so an unknown kind stays an empty path.
 */
#include "app/topology/node_pictures.h"

#include "app/topology/top_records.h"
#include "platform/app_paths.h"

namespace {

constexpr int kRogueType = 4;

bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace

QString ErrorPictureName()
{
    return QStringLiteral("errorap.jpg");
}

QString NodePictureName(int kind, int type, bool active, const QString &model)
{
    switch (kind) {
    case kNodeHost:
        return QStringLiteral("PC(SERVER).jpg");
    case kNodeRouter:
        return QStringLiteral("Router.jpg");
    case kNodeStation:
        return QStringLiteral("station(notebook).jpg");
    case kNodeAccessPoint:
        // The rogue test stands before the model check, so a rogue access point needs no usable
        // model name.
        if (type == kRogueType)
            return active ? QStringLiteral("Rogue AP(r).jpg") : QStringLiteral("Rogue AP.jpg");
        if (!IsPlainFileName(model))
            return ErrorPictureName();
        // "TRV-6830" on line gives "TRV-68301.jpg".
        return model + (active ? QStringLiteral("1.jpg") : QStringLiteral("0.jpg"));
    default:
        return {};
    }
}

QString NodePicturePath(int kind, int type, bool active, const QString &model)
{
    const QString name = NodePictureName(kind, type, active, model);
    return name.isEmpty() ? QString() : AppPaths::ProgramFile(QStringLiteral("images/") + name);
}
