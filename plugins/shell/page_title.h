#pragma once

#include <QLabel>

// The title strip above a plug-in window's pages: the current page's name,
// centred, in a font of its own.
class CPageTitle : public QLabel
{
    Q_OBJECT
public:
    explicit CPageTitle(QWidget *parent = nullptr);
    void SetTitle(const QString &title) { setText(title); }
};
