#pragma once

#include "app/core/view_base.h"

class QLabel;

// Stands in for a view of the view table until the area that owns the view
// registers the real one: shows the view's title.
class CPlaceholderView : public CViewBase
{
    Q_OBJECT
public:
    CPlaceholderView(const QString &className, const QString &title, QWidget *parent = nullptr);

    QString ClassName() const { return m_className; }
    QString Title() const;

private:
    QString m_className;
    QLabel *m_title;
};
