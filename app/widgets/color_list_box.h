#pragma once

#include "app/widgets/message_list_model.h"

#include <QColor>
#include <QListView>

// The message bar's list: one coloured line per message, newest at the
// bottom, kept in view as lines arrive. While the list is disabled every
// line is grey, whatever its colour.
class CColorListBox : public QListView
{
    Q_OBJECT
public:
    static constexpr QRgb kDisabledColor = qRgb(128, 128, 128);

    explicit CColorListBox(QWidget *parent = nullptr);

    // Any thread.
    void AddString(const QString &text, const QColor &color);

    int GetCount() const;
    // The text colour the line is painted in now.
    QColor ShownColor(int row) const;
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
