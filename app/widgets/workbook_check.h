#pragma once

class QString;

// Whether the workbook (.xlsx) at `path` reads back whole: a zip archive
// whose every part inflates to the size and checksum its directory records,
// and whose XML parts are well-formed XML to their end. The writer of the
// workbook does not see every failed write of its own temporary files (a
// full disk cuts a sheet short and the workbook still closes), so the
// export reads what it wrote before it replaces anything. The cause, naming
// the part, in *error when it does not.
bool WorkbookReadsBack(const QString &path, QString *error);
