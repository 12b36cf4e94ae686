/*
 * Builds a fixed dialog from the model's identity texts; the constructor does all the work, and
 * the OK button closes the box.
 */
#include "plugins/shell/about_dlg.h"

#include "plugins/shell/model_description.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

CAboutDlg::CAboutDlg(const PluginModelDescription &model, QWidget *parent) : QDialog(parent)
{
    // model.identity must not be null. Its texts are read as Latin-1 and copied into QStrings
    // here, so the dialog keeps no reference to the model.
    const QString modelName = QLatin1String(model.identity->modelName);
    setWindowTitle(QStringLiteral("About %1").arg(modelName));
    auto *layout = new QGridLayout(this);
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    auto *name = new QLabel(QStringLiteral("%1 Management Module").arg(modelName), this);
    name->setObjectName(QStringLiteral("moduleName"));
    auto *version = new QLabel(QLatin1String(model.identity->versionText), this);
    version->setObjectName(QStringLiteral("version"));
    auto *release = new QLabel(QLatin1String(model.identity->releaseText), this);
    release->setObjectName(QStringLiteral("release"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The icon spans rows 0 and 1 of column 0, beside the name and the version. The name takes
    // columns 1 and 2, which the release caption and its value share in row 2.
    layout->addWidget(icon, 0, 0, 2, 1);
    layout->addWidget(name, 0, 1, 1, 2);
    layout->addWidget(version, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Release Version:"), this), 2, 1);
    layout->addWidget(release, 2, 2);
    layout->addWidget(buttons, 3, 0, 1, 3);
}
