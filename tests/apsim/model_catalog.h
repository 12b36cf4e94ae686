#pragma once

#include "tests/apsim/model_template.h"

#include <QMap>
#include <QStringList>

namespace apsim {

// The model templates of a folder: one "<model>.mib" data file per model.
class ModelCatalog
{
public:
    // Loads every data file of the folder and checks that each object's value
    // can be filled in for a device. False with the first problem in *error.
    bool LoadFolder(const QString &folder, QString *error);
    // Adds one parsed template (tests).
    bool Add(std::shared_ptr<const ModelTemplate> model, QString *error);

    std::shared_ptr<const ModelTemplate> Find(const QString &model) const;
    QStringList Models() const { return m_models.keys(); }

private:
    QMap<QString, std::shared_ptr<const ModelTemplate>> m_models;
};

} // namespace apsim
