#pragma once

#include <QToolButton>

class QActionGroup;
class QMenu;

// A push button split in two: the main part works as an ordinary button, the
// arrow part on its right drops a menu of choices. The first choice added
// becomes the caption and the current choice; choosing another makes it the
// caption, moves the check mark to it and reports a click. Space on the
// focused button clicks the main part, Alt+Down opens the menu; a dismissed
// menu leaves the choice as it was.
class CMenuButton : public QToolButton
{
    Q_OBJECT
public:
    explicit CMenuButton(QWidget *parent = nullptr);

    // Appends a choice; returns its position.
    int AddMenuItem(const QString &text);
    // Makes the choice at `index` the current one (no click is reported);
    // an index without a choice changes nothing.
    void SelectItem(int index);
    // The current choice; -1 before the first is added.
    int GetCurSel() const { return m_current; }
    QMenu *Menu() const { return m_menu; }

signals:
    // The main part was clicked, or a choice was made: `choice` is the
    // current choice.
    void Clicked(int choice);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QMenu *m_menu;
    QActionGroup *m_choices;
    int m_current = -1;
};
