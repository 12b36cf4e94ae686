#pragma once

// The mouse wheel in widget tests: a notch over a widget as the window
// system delivers it, and which value boxes of a window it turns. Header
// only, so that aw_test_support stays free of widgets.

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>

namespace awtest {

// `notches` turns of the wheel over the middle of `widget` (negative: down,
// towards the user).
inline void TurnWheel(QWidget *widget, int notches = -1)
{
    const QPointF at = QPointF(widget->rect().center());
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// What a value box shows: a selector's index, a spin box's text, a slider's
// position.
inline QString WheelBoxValue(const QWidget *box)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(box))
        return QString::number(combo->currentIndex());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(box))
        return spin->text();
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(box))
        return QString::number(slider->value());
    return {};
}

// The enabled selectors, spin boxes and sliders of `window` (scroll bars
// aside) without the keyboard focus that a notch down, or else a notch up,
// changes: each named by its class and object name. A box at the end of
// its range still moves one way, so none passes for guarded by standing
// at its end.
inline QStringList BoxesTheWheelTurns(QWidget *window)
{
    QStringList turned;
    for (QWidget *box : window->findChildren<QWidget *>()) {
        const bool valueBox = qobject_cast<QComboBox *>(box) || qobject_cast<QAbstractSpinBox *>(box)
                              || (qobject_cast<QAbstractSlider *>(box) && !box->inherits("QScrollBar"));
        if (!valueBox || !box->isEnabled() || box->hasFocus())
            continue;
        const QString before = WheelBoxValue(box);
        TurnWheel(box, -1);
        if (WheelBoxValue(box) == before)
            TurnWheel(box, 1);
        if (WheelBoxValue(box) != before)
            turned << QStringLiteral("%1 %2").arg(QLatin1String(box->metaObject()->className()), box->objectName());
    }
    return turned;
}

} // namespace awtest
