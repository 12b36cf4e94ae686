#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFileDialog;

// The open-file dialog of a background picture (JPEG, bitmap, GIF) with its
// fit below the file list: 0 the canvas grows to the picture, 1 the picture
// is stretched over the canvas. The main program's topology view and the
// topology editor share it; each names the file kinds and the two fits in
// its own words, one language in one dialog.
class CBackgroundFileDlg : public QDialog
{
    Q_OBJECT
public:
    // The words of a dialog: its file filters ("label (patterns)", the first
    // chosen at the start; a "*.*" pattern means every file, those without a
    // dot in their name too) and its two fits in that order.
    struct Words
    {
        QStringList nameFilters;
        QStringList fitTexts;
    };
    // The main program's words.
    static Words ProgramWords();

    explicit CBackgroundFileDlg(QWidget *parent = nullptr, const Words &words = ProgramWords());
    QString PathName() const;
    void SelectFile(const QString &path);
    int Fit() const;
    void SetFit(int fit);
    QStringList FitTexts() const;
    QStringList NameFilters() const;
    QFileDialog *Files() const { return m_files; }

private:
    QFileDialog *m_files;
    QComboBox *m_fit;
};
