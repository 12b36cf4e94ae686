// app/widgets/list_export.h
#pragma once
class QTreeView; class QHeaderView; class QWidget; class QString;
// Writes the rows of `view` as shown (the header's shown order and texts) from
// column `firstColumn` on, to a file the user chooses (proposed in the data
// folder's "export" folder, named after `reportName`); shows errors and the
// empty-list message itself. True when a file was written.
bool ExportListToText(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent);
bool ExportListToExcel(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent);
bool ExportListToPdf(QTreeView *view, const QString &reportName, int firstColumn, QWidget *parent);
// The logical index of the column headed `heading`, or -1.
int FindListColumn(const QHeaderView *header, const QString &heading);
