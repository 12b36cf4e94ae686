#pragma once

#include "app/widgets/message_list_model.h"

#include <QColor>
#include <QListView>

// The message bar's list: one coloured line per message, newest at the
// bottom, kept in view as lines arrive.
class CColorListBox : public QListView
{
    Q_OBJECT
public:
    explicit CColorListBox(QWidget *parent = nullptr);

    // Any thread.
    void AddString(const QString &text, const QColor &color);

    int GetCount() const;
    QString GetText(int row) const;
    QStringList Lines() const;
    // Empties the list (LB_RESETCONTENT).
    void ResetContent();
    // Removes the selected line; false when none is selected.
    bool DeleteSelected();

    CMessageListModel *Model() const { return m_model; }

private:
    CMessageListModel *m_model;
};
