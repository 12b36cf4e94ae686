/*
 * Keeps parsed model templates in a map keyed by model name. LoadFolder reads the data files one
 * after another and passes each template to Add, which first tries it on a sample device and then
 * refuses a name already in the map. Find hands out shared templates from the same map.
 */
#include "tests/apsim/model_catalog.h"

#include "tests/apsim/sim_device.h"

#include <QDir>

namespace apsim {

namespace {

// Fills in every object for a sample device, so that a value that cannot be
// made from its attributes (say ${name} in an IpAddress) is found at load time.
bool CheckValues(const std::shared_ptr<const ModelTemplate> &model, QString *error)
{
    DeviceSpec spec;
    spec.model = model->Model();
    ParseIpv4(QStringLiteral("127.1.0.1"), &spec.ip);
    ParseMac(QStringLiteral("024E56000001"), &spec.mac);
    // The address and MAC above are samples. What counts is that Value succeeds for each object,
    // since a text with placeholders cannot be tested before a device supplies the attributes.
    SimDevice device(spec, model, nullptr);
    const auto &objects = model->Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        MibValue value;
        QString valueError;
        if (!device.Value(static_cast<int>(i), &value, &valueError)) {
            *error = QStringLiteral("%1: %2").arg(OidText(objects[i].name), valueError);
            return false;
        }
    }
    return true;
}

} // namespace

bool ModelCatalog::Add(std::shared_ptr<const ModelTemplate> model, QString *error)
{
    QString checkError;
    if (!CheckValues(model, &checkError)) {
        *error = QStringLiteral("%1: %2").arg(model->Model(), checkError);
        return false;
    }
    if (m_models.contains(model->Model())) {
        *error = QStringLiteral("model %1 is given twice").arg(model->Model());
        return false;
    }
    m_models.insert(model->Model(), std::move(model));
    return true;
}

bool ModelCatalog::LoadFolder(const QString &folder, QString *error)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.mib")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        *error = QStringLiteral("no model data files (*.mib) in %1").arg(folder);
        return false;
    }
    // Files come sorted by name, so the same bad file is reported on each run. Loading stops
    // there, and the models added before it stay in the map.
    for (const QString &file : files) {
        auto model = ModelTemplate::Load(dir.filePath(file), error);
        if (!model || !Add(model, error))
            return false;
        if (model->Model() + QStringLiteral(".mib") != file) {
            *error = QStringLiteral("%1 describes the model %2").arg(file, model->Model());
            return false;
        }
    }
    return true;
}

std::shared_ptr<const ModelTemplate> ModelCatalog::Find(const QString &model) const
{
    // An unknown model gives a null pointer.
    return m_models.value(model);
}

} // namespace apsim
