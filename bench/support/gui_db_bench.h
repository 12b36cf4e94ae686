#pragma once

// What the benchmarks of a window over the embedded database share: the
// offscreen platform without its remarks, a box that comes up reported and
// answered, the embedded database of a fresh data folder, and the query
// plans printed beside the figures.

#include "common/controls/modal_seam.h"
#include "db/schema.h"
#include "platform/ado_database.h"
#include "platform/ado_recordset.h"

#include <QMessageBox>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <cstdio>

namespace benchsupport {

// The offscreen platform's remark on every window shown says nothing here.
inline void QuietHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && !text.contains(QLatin1String("propagateSizeHints")))
        fprintf(stderr, "%s\n", qPrintable(text));
}

// Before the application object: offscreen and quiet.
inline void PrepareOffscreen()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietHandler);
}

// After it: a message box is not part of the measurement; say so and go on.
inline void ReportUnexpectedBoxes()
{
    ModalSeam::SetResponder([](const ModalSeam::Request &request) {
        fprintf(stderr, "unexpected message: %s\n", qPrintable(request.text));
        return int(QMessageBox::Ok);
    });
}

// The data folder becomes `home`, and `db` its embedded database with the
// schema.
inline void OpenEmbeddedDatabase(const QTemporaryDir &home, CADODatabase &db)
{
    qputenv("AIRWARDEN_HOME", QFile::encodeName(home.path()));
    db.Open(CADODatabase::EmbeddedConnectionText());
    EnsureEmbeddedSchema(db);
}

// SQLite's plan of a statement, one line per step.
inline void PrintPlan(CADODatabase &db, const QString &sql, const QVariantList &values)
{
    CADORecordset plan(&db);
    plan.Open(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values);
    for (; !plan.IsEOF(); plan.MoveNext())
        printf("  plan: %s\n", qPrintable(plan.GetFieldValue(3).toString()));
}

} // namespace benchsupport
