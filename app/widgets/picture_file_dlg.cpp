/*
 * Builds one dialog out of an embedded Qt file dialog and a combo box below it. The inner dialog's
 * accepted and rejected signals close the outer one with the same result. The path, the fit and
 * the filters are read from the two child widgets on request, so no second copy has to be kept in
 * step.
 */
#include "app/widgets/picture_file_dlg.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

// A filter whose one pattern is "*.*" stands for every file: names without
// a dot count too.
bool MeansEveryFile(const QString &filter)
{
    // Captures what stands in the last pair of parentheses at the end of the filter.
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    // "All (*.*)" matches; "(*.jpg)" and "(*.* *.txt)" do not. A filter without parentheses
    // captures nothing and counts as an ordinary one.
    return patterns.match(filter).captured(1).split(u' ', Qt::SkipEmptyParts) == QStringList{QStringLiteral("*.*")};
}

} // namespace

CBackgroundFileDlg::Words CBackgroundFileDlg::ProgramWords()
{
    return {{QStringLiteral("JPEG File (*.jpg)"), QStringLiteral("Bitmap File (*.bmp)"),
             QStringLiteral("GIF File (*.gif)"), QStringLiteral("All File (*)")},
            {QStringLiteral("Adjust the size of the canvas to fit the picture"),
             QStringLiteral("Adjust the size of the picture to fit the canvas")}};
}

CBackgroundFileDlg::CBackgroundFileDlg(QWidget *parent, const Words &words)
    : QDialog(parent), m_files(new QFileDialog(this)), m_fit(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Open"));
    // A QDialog is a window of its own by default; as a plain widget it can sit in the layout.
    m_files->setWindowFlags(Qt::Widget);
    // A native dialog could not be embedded, nor would it offer the QFileSystemModel looked up
    // below.
    m_files->setOption(QFileDialog::DontUseNativeDialog);
    m_files->setFileMode(QFileDialog::ExistingFile);
    m_files->setNameFilters(words.nameFilters);
    // The dialog turns a chosen filter into the list's name patterns first;
    // an every-file filter then lists every file.
    connect(m_files, &QFileDialog::filterSelected, this, [this](const QString &filter) {
        if (MeansEveryFile(filter))
            if (auto *model = m_files->findChild<QFileSystemModel *>())
                model->setNameFilters({QStringLiteral("*")});
    });
    // The order of the texts sets the meaning of the index that Fit() returns and SetFit() takes.
    m_fit->addItems(words.fitTexts);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_files);
    auto *row = new QFormLayout;
    row->addRow(QStringLiteral("Picture Display Style:"), m_fit);
    layout->addLayout(row);
    connect(m_files, &QFileDialog::accepted, this, &QDialog::accept);
    connect(m_files, &QFileDialog::rejected, this, &QDialog::reject);
}

QString CBackgroundFileDlg::PathName() const
{
    const QStringList chosen = m_files->selectedFiles();
    // ExistingFile mode allows one file, so the first entry is the choice; an empty string means
    // there is none.
    return chosen.isEmpty() ? QString() : chosen.first();
}

void CBackgroundFileDlg::SelectFile(const QString &path)
{
    m_files->selectFile(path);
}

int CBackgroundFileDlg::Fit() const
{
    return m_fit->currentIndex();
}

void CBackgroundFileDlg::SetFit(int fit)
{
    m_fit->setCurrentIndex(fit);
}

QStringList CBackgroundFileDlg::FitTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_fit->count(); ++i)
        texts << m_fit->itemText(i);
    return texts;
}

QStringList CBackgroundFileDlg::NameFilters() const
{
    return m_files->nameFilters();
}
