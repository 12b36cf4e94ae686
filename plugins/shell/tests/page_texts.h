#pragma once

// The texts a page shows: its labels, group titles and the texts of its
// buttons and boxes, for tests that look for a page's captions.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace shelltest {

// The captions of `page`'s widgets, in creation order; only those shown
// with the page when `shownOnly` (their parents up to the page shown).
inline QStringList PageTexts(const QWidget *page, bool shownOnly = true)
{
    QStringList texts;
    for (const QWidget *widget : page->findChildren<QWidget *>()) {
        if (shownOnly && !widget->isVisibleTo(page))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
    }
    return texts;
}

} // namespace shelltest
