#pragma once

class QWidget;

// Runs the dialog modally (through ModalSeam), showing `level` first.
void ShowNoticeSettingsDialog(QWidget *parent, int level);
