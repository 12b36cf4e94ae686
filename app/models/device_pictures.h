#pragma once

#include <QHash>
#include <QPixmap>
#include <QStringList>

// The pictures of the device lists, drawn by the program: per model a large
// picture of an access point (100 x 75) in an inactive and an active state,
// a generic pair for models without one and a pair for rogue access points;
// and the small pictures of SmallPicture (16 x 16).
//
// Large picture indexes: 0 and 1 the generic pair; 2i + 2 and 2i + 3 the
// pair of the model at position i of the model-name list (the plug-ins'
// models in load order, then "RogueAP").
class CDevicePictures
{
public:
    static constexpr int kLargeWidth = 100;
    static constexpr int kLargeHeight = 75;
    static constexpr int kSmallSize = 16;
    // The model-name list's entry for rogue access points.
    static constexpr char kRogueModel[] = "RogueAP";

    explicit CDevicePictures(const QStringList &models = {});

    // The plug-ins' models, then "RogueAP".
    const QStringList &ModelNames() const { return m_models; }
    // Position of a model in the model-name list, or -1.
    int ModelPosition(const QString &model) const;

    // The active flag, plus 2i + 2 for the model at position i (the rogue
    // pair when the type has the rogue bit); the generic pair otherwise.
    int LargeImageIndex(bool active, int type, const QString &model) const;
    // The active picture of a model: 2i + 3, or 1 without one.
    int ActiveModelImage(const QString &model) const;

    int LargeCount() const { return 2 + 2 * int(m_models.size()); }
    QPixmap Large(int index) const;
    QPixmap Small(int index) const;

private:
    QPixmap DrawLarge(int index) const;

    QStringList m_models;
    QHash<QString, int> m_positions;
    mutable QHash<int, QPixmap> m_large;
    mutable QHash<int, QPixmap> m_small;
};
