#pragma once

// What the models' tests of device values no list names share: the
// selector as the user sees it, a device and its twin made with the same
// values, and the writes of an apply that differ from what the twin (left
// alone) still holds.

#include "tests/apsim/simulator_process.h"

#include <QComboBox>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace keptvalues {

// A selector as the user sees it: its item, or (no item chosen) the value
// it shows in place of one.
inline QString Shown(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText();
}

// A value the device holds that no item of a page's selector names: the
// selector (by the page's title and the field's name), the object (its OID
// relative to the model's root), the value held and what the selector
// shows; a setting the device is given first (an integer; none: null).
struct Case
{
    const char *name;
    const char *page;
    const char *field;
    const char *object;
    QChar type;
    const char *held;
    const char *shown;
    const char *alsoObject = nullptr;
    const char *alsoValue = nullptr;
};

// Makes the device at `ip` afresh as a `model` (nothing written, left out
// or refused), then gives it the case's values; `oid` turns a relative OID
// into the model's.
inline void Remake(apsim::SimulatorProcess &sim, const QString &model, const QString &ip, const Case &c,
                   const std::function<QString(const char *)> &oid)
{
    sim.Remove(ip);
    ASSERT_EQ(sim.AddDevices(1, model, {QStringLiteral("ip=") + ip}), QStringList{ip}) << sim.LastError().toStdString();
    if (c.alsoObject) {
        ASSERT_TRUE(sim.SetValue(ip, oid(c.alsoObject), u'i', QLatin1String(c.alsoValue)));
    }
    ASSERT_TRUE(sim.SetValue(ip, oid(c.object), c.type, QLatin1String(c.held)));
}

// The sets `device` took since its record was cleared, beside what its twin
// left alone holds: whether the object the user changed went out, and every
// other write of a value the twin does not hold ("OID=VALUE (held OLD)"),
// but those a page's own rule writes whatever the device held (`byRule`).
struct Writes
{
    bool changed = false;
    QStringList otherwise;
};
inline Writes CompareWithTwin(apsim::SimulatorProcess &sim, const QString &device, const QString &twin,
                              const QString &changedOid,
                              const std::function<bool(const apsim::SetRecord &)> &byRule)
{
    Writes writes;
    for (const apsim::SetRecord &set : sim.Sets(device)) {
        if (set.oid == changedOid) {
            writes.changed = true;
            continue;
        }
        QChar type;
        QString before;
        sim.GetValue(twin, set.oid, &type, &before);
        if (set.value != before && !byRule(set))
            writes.otherwise << QStringLiteral("%1=%2 (held %3)").arg(set.oid, set.value, before);
    }
    return writes;
}

// A device and its twin made afresh with the case's values.
inline void RemakeWithTwin(apsim::SimulatorProcess &sim, const QString &model, const QString &device,
                           const QString &twin, const Case &c, const std::function<QString(const char *)> &oid)
{
    for (const QString &ip : {device, twin})
        ASSERT_NO_FATAL_FAILURE(Remake(sim, model, ip, c, oid));
}

// After an apply that changed `changedOid` alone: that change went out,
// nothing else that the twin does not hold, and the device still holds the
// case's value.
inline void ExpectKept(apsim::SimulatorProcess &sim, const QString &device, const QString &twin,
                       const QString &changedOid, const Case &c, const std::function<QString(const char *)> &oid,
                       const std::function<bool(const apsim::SetRecord &)> &byRule)
{
    const Writes writes = CompareWithTwin(sim, device, twin, changedOid, byRule);
    EXPECT_TRUE(writes.changed) << "the change the user made went out";
    EXPECT_TRUE(writes.otherwise.isEmpty()) << writes.otherwise.join(u'|').toStdString();
    QChar type;
    QString held;
    EXPECT_TRUE(sim.GetValue(device, oid(c.object), &type, &held));
    EXPECT_EQ(held, QLatin1String(c.held));
}

} // namespace keptvalues
