/*
 * Runs one statement through the ODBC C interface and turns its outcome into an AdoResult or an
 * AdoDriverError. Values go in through BindParameter, whose buffers the driver reads while the
 * statement executes, and come back row by row through ReadRows, ReadColumn and the typed readers
 * below them. The helpers just return false on a failure; RunOdbcStatement then collects the
 * driver's messages while the handle still exists. A statement handle lives for one call, so no
 * cursor or binding carries over to the next statement.
 */
#include "platform/ado_odbc.h"

#include <QByteArray>
#include <QDateTime>

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace {

// The casts between Qt's and ODBC's text pointers rest on both using 16-bit units; a driver
// manager built with 4-byte characters stops the build here.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC's SQLWCHAR is UTF-16");

// Texts longer than this go as long texts (MariaDB's VARCHAR limit of a
// utf8mb4 column in characters is far above; the driver wants the kind right).
const int kLongTextChars = 4000;
// First read of a long column; the rest follows in a single read.
const int kOdbcChunkBytes = 4096;

// The length counts UTF-16 units, not bytes. The text is copied, so the driver's buffer may be
// reused afterwards.
QString FromWide(const SQLWCHAR *text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

// Owns one statement handle, so that each early return frees it together with its cursor and
// parameter bindings. It cannot be copied, as two owners would free the same handle twice.
class StatementHandle
{
public:
    explicit StatementHandle(SQLHDBC connection)
    {
        // A failed allocation leaves the null handle, which the caller tests for; the reason is
        // then found on the connection handle.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle)))
            m_handle = SQL_NULL_HSTMT;
    }
    ~StatementHandle()
    {
        if (m_handle != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    }
    StatementHandle(const StatementHandle &) = delete;
    StatementHandle &operator=(const StatementHandle &) = delete;
    SQLHSTMT Get() const { return m_handle; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

// Must run before another ODBC call on the same handle, since that call discards the diagnostics.
// Sets failed even when the driver offers no record.
void ReadDiagnostics(SQLSMALLINT type, SQLHANDLE handle, AdoDriverError *error)
{
    error->failed = true;
    QStringList texts;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLWCHAR message[SQL_MAX_MESSAGE_LENGTH] = {};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        // Records are numbered from 1; asking for one past the last does not succeed and ends the
        // loop.
        if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, record, state, &native, message,
                                          SQL_MAX_MESSAGE_LENGTH, &length)))
            break;
        // ODBC ranks the most important error first, so state and code come from record 1, while
        // the texts of all records are joined.
        if (record == 1) {
            error->state = FromWide(state, SQL_SQLSTATE_SIZE);
            error->nativeCode = QString::number(native);
        }
        // For a message cut to fit, length is that of the full message, so it is limited to what
        // the buffer holds before its NUL.
        texts.append(FromWide(message, qMin<qsizetype>(length, SQL_MAX_MESSAGE_LENGTH - 1)));
    }
    error->text = texts.isEmpty() ? QStringLiteral("Unknown ODBC error") : texts.join(QLatin1Char(' '));
}

// One bound value; its buffer must live until the statement has run.
struct BoundValue
{
    QByteArray buffer;
    // The buffer's length in bytes, or SQL_NULL_DATA. The driver reads it through a pointer, just
    // like the buffer.
    SQLLEN indicator = 0;
};

template<typename T>
QByteArray BytesOf(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof(T));
}

// Picks the C and SQL types by the value's own type and hands the driver pointers into bound, not
// copies. After this call bound must be neither moved nor changed until the statement has run.
// Positions count from 1.
bool BindParameter(SQLHSTMT statement, int position, const QVariant &value, BoundValue &bound)
{
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    SQLULEN columnSize = 1;
    // NULL goes as a wide text whose indicator says SQL_NULL_DATA; the single zero character is no
    // data.
    if (value.isNull()) {
        bound.buffer = QByteArray(sizeof(SQLWCHAR), '\0');
        bound.indicator = SQL_NULL_DATA;
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            bound.buffer = BytesOf<SQLBIGINT>(value.toLongLong());
            cType = SQL_C_SBIGINT;
            sqlType = SQL_BIGINT;
            // The largest signed 64-bit value, 9223372036854775807, has 19 digits.
            columnSize = 19;
            break;
        case QMetaType::Float:
        case QMetaType::Double:
            bound.buffer = BytesOf<SQLDOUBLE>(value.toDouble());
            cType = SQL_C_DOUBLE;
            sqlType = SQL_DOUBLE;
            columnSize = 15;
            break;
        case QMetaType::QDateTime: {
            const QDateTime time = value.toDateTime();
            const QDate d = time.date();
            const QTime t = time.time();
            // The struct starts zeroed and its fraction is not filled, so the time is sent in
            // whole seconds; the form yyyy-mm-dd hh:mm:ss makes the column size of 19.
            SQL_TIMESTAMP_STRUCT stamp{};
            stamp.year = SQLSMALLINT(d.year());
            stamp.month = SQLUSMALLINT(d.month());
            stamp.day = SQLUSMALLINT(d.day());
            stamp.hour = SQLUSMALLINT(t.hour());
            stamp.minute = SQLUSMALLINT(t.minute());
            stamp.second = SQLUSMALLINT(t.second());
            bound.buffer = BytesOf(stamp);
            cType = SQL_C_TYPE_TIMESTAMP;
            sqlType = SQL_TYPE_TIMESTAMP;
            columnSize = 19;
            break;
        }
        case QMetaType::QDate: {
            const QDate d = value.toDate();
            SQL_DATE_STRUCT date{SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())};
            bound.buffer = BytesOf(date);
            cType = SQL_C_TYPE_DATE;
            sqlType = SQL_TYPE_DATE;
            columnSize = 10;
            break;
        }
        case QMetaType::QByteArray:
            bound.buffer = value.toByteArray();
            cType = SQL_C_BINARY;
            sqlType = SQL_LONGVARBINARY;
            // A driver may reject a column size of 0, so empty bytes declare 1; the indicator
            // still says 0 bytes.
            columnSize = qMax<SQLULEN>(1, bound.buffer.size());
            break;
        default: {
            const QString text = value.toString();
            // The size is in bytes, without the terminating NUL: O'Brien is 7 units and 14 bytes.
            // The column size below counts characters instead.
            bound.buffer = QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * sizeof(SQLWCHAR));
            sqlType = text.size() > kLongTextChars ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            columnSize = qMax<SQLULEN>(1, text.size());
            break;
        }
        }
        // An explicit length, rather than a mark for NUL-terminated text, so a NUL inside a text
        // does not end it.
        bound.indicator = bound.buffer.size();
    }
    const SQLSMALLINT digits = 0;
    return SQL_SUCCEEDED(SQLBindParameter(statement, SQLUSMALLINT(position), SQL_PARAM_INPUT, cType, sqlType,
                                          columnSize, digits, bound.buffer.data(), bound.buffer.size(),
                                          &bound.indicator));
}

// Reads a long column in the C type given, by its length: a first chunk, then
// the rest in a single read when the driver tells how much is left. Sets isNull
// for NULL; false on a driver error.
bool ReadLong(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, QByteArray &bytes, bool &isNull)
{
    // A wide text comes with a terminating NUL that takes room but is no data.
    const SQLLEN terminator = cType == SQL_C_WCHAR ? SQLLEN(sizeof(SQLWCHAR)) : 0;
    std::vector<char> chunk(kOdbcChunkBytes);
    isNull = false;
    for (;;) {
        SQLLEN indicator = 0;
        // Successive calls on one column continue where the last one stopped, and the indicator
        // tells how many bytes were left before the call. A binary value of 10000 bytes gives 4096
        // with indicator 10000; the chunk is then resized to 5904 and the second read completes
        // it.
        const SQLRETURN r = SQLGetData(statement, column, cType, chunk.data(), SQLLEN(chunk.size()), &indicator);
        // Reached when the total was unknown and the chunk before took the last bytes.
        if (r == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(r))
            return false;
        if (indicator == SQL_NULL_DATA) {
            isNull = true;
            return true;
        }
        const SQLLEN room = SQLLEN(chunk.size()) - terminator;
        const bool partial = indicator == SQL_NO_TOTAL || indicator > room;
        // A partial read has filled the whole chunk; in a wide text its last two bytes are the
        // NUL, so only room bytes are data.
        bytes.append(chunk.data(), partial ? room : indicator);
        if (!partial)
            return true;
        // The next read needs the rest plus its NUL: for 10000 bytes of wide text, 10000 - 4094 +
        // 2 = 5908. With no total known the chunk keeps its size and the loop goes on.
        if (indicator != SQL_NO_TOTAL)
            chunk.resize(size_t(indicator - room + terminator));
    }
}

// NULL becomes a null variant of the byte array type, an empty value a variant that is not null.
bool ReadBinary(SQLHSTMT statement, SQLUSMALLINT column, QVariant &value)
{
    QByteArray bytes;
    bool isNull = false;
    if (!ReadLong(statement, column, SQL_C_BINARY, bytes, isNull))
        return false;
    value = isNull ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
    return true;
}

// A text column. The driver cuts a text it converts to UTF-16 at its first NUL
// character, so a text in UTF-8 is taken as the server sent it and decoded
// here.
bool ReadText(SQLHSTMT statement, SQLUSMALLINT column, bool utf8, QVariant &value)
{
    QByteArray bytes;
    bool isNull = false;
    if (!ReadLong(statement, column, utf8 ? SQL_C_BINARY : SQL_C_WCHAR, bytes, isNull))
        return false;
    if (isNull)
        value = QVariant(QMetaType::fromType<QString>());
    else if (utf8)
        value = QString::fromUtf8(bytes);
    else
        value = FromWide(reinterpret_cast<const SQLWCHAR *>(bytes.constData()), bytes.size() / sizeof(SQLWCHAR));
    return true;
}

// For the types of fixed size. On NULL there is no value in data, so the caller must look at
// isNull before using it.
template<typename T>
bool ReadFixed(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, T &data, bool &isNull)
{
    SQLLEN indicator = 0;
    if (!SQL_SUCCEEDED(SQLGetData(statement, column, cType, &data, sizeof(T), &indicator)))
        return false;
    isNull = indicator == SQL_NULL_DATA;
    return true;
}

// The SQL type reported for the column decides the Qt type: whole numbers and bits become
// qlonglong, decimals and floats double. A NULL gives a null QVariant that still has the type of
// its column.
bool ReadColumn(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT type, bool utf8Texts, QVariant &value)
{
    bool isNull = false;
    switch (type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: {
        SQLBIGINT number = 0;
        if (!ReadFixed(statement, column, SQL_C_SBIGINT, number, isNull))
            return false;
        value = isNull ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(number));
        return true;
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        SQLDOUBLE number = 0;
        if (!ReadFixed(statement, column, SQL_C_DOUBLE, number, isNull))
            return false;
        value = isNull ? QVariant(QMetaType::fromType<double>()) : QVariant(double(number));
        return true;
    }
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT s{};
        if (!ReadFixed(statement, column, SQL_C_TYPE_TIMESTAMP, s, isNull))
            return false;
        // ODBC gives the fraction in billionths of a second: 500000000 / 1000000 = 500
        // milliseconds.
        value = isNull ? QVariant(QMetaType::fromType<QDateTime>())
                       : QVariant(QDateTime(QDate(s.year, s.month, s.day),
                                            QTime(s.hour, s.minute, s.second, int(s.fraction / 1000000))));
        return true;
    }
    case SQL_DATE:
    case SQL_TYPE_DATE: {
        SQL_DATE_STRUCT s{};
        if (!ReadFixed(statement, column, SQL_C_TYPE_DATE, s, isNull))
            return false;
        value = isNull ? QVariant(QMetaType::fromType<QDate>()) : QVariant(QDate(s.year, s.month, s.day));
        return true;
    }
    case SQL_TIME:
    case SQL_TYPE_TIME: {
        SQL_TIME_STRUCT s{};
        if (!ReadFixed(statement, column, SQL_C_TYPE_TIME, s, isNull))
            return false;
        value = isNull ? QVariant(QMetaType::fromType<QTime>()) : QVariant(QTime(s.hour, s.minute, s.second));
        return true;
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return ReadBinary(statement, column, value);
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        return ReadText(statement, column, utf8Texts, value);
    default:
        // For a type not listed the driver is asked to convert to UTF-16, since its raw bytes need
        // not be UTF-8 text.
        return ReadText(statement, column, false, value);
    }
}

// Describes the columns first, because the types found decide how each value is read, then fetches
// to the end. On false the result may be half filled; the caller discards it.
bool ReadRows(SQLHSTMT statement, bool utf8Texts, AdoResult &result)
{
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &columns)))
        return false;
    QList<SQLSMALLINT> types;
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT scale = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(statement, c, name, 256, &nameLength, &type, &size, &scale, &nullable)))
            return false;
        // The name buffer holds 255 characters and a NUL; nameLength may report more for a longer
        // name.
        result.fields.append(FromWide(name, qMin<qsizetype>(nameLength, 255)));
        types.append(type);
    }
    // An INSERT, UPDATE or DELETE yields no columns, and fetching without a result set would be an
    // error.
    if (columns == 0)
        return true;
    for (;;) {
        const SQLRETURN r = SQLFetch(statement);
        if (r == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(r))
            return false;
        QVariantList row;
        row.reserve(columns);
        // Columns are read in rising order, which a driver may require for SQLGetData.
        for (SQLUSMALLINT c = 1; c <= columns; ++c) {
            QVariant value;
            if (!ReadColumn(statement, c, types.at(c - 1), utf8Texts, value))
                return false;
            row.append(value);
        }
        result.rows.append(row);
    }
}

} // namespace

AdoResult RunOdbcStatement(void *connection, const QString &sql, const QVariantList &params, bool utf8Texts,
                           AdoDriverError *error)
{
    *error = AdoDriverError();
    StatementHandle statement(static_cast<SQLHDBC>(connection));
    if (statement.Get() == SQL_NULL_HSTMT) {
        ReadDiagnostics(SQL_HANDLE_DBC, connection, error);
        return {};
    }
    // Sized once before binding: growing the vector later would move the indicators the driver
    // already points to.
    std::vector<BoundValue> bound(params.size());
    for (int i = 0; i < params.size(); ++i) {
        if (!BindParameter(statement.Get(), i + 1, params.at(i), bound[i])) {
            ReadDiagnostics(SQL_HANDLE_STMT, statement.Get(), error);
            return {};
        }
    }
    SQLWCHAR *text = const_cast<SQLWCHAR *>(reinterpret_cast<const SQLWCHAR *>(sql.utf16()));
    // The length is passed in characters. The bound values are read during this call, so it comes
    // after all bindings and while bound is alive.
    const SQLRETURN r = SQLExecDirectW(statement.Get(), text, SQLINTEGER(sql.size()));
    AdoResult result;
    // Tested before SQL_SUCCEEDED, which does not count SQL_NO_DATA as success.
    if (r == SQL_NO_DATA) {
        // A searched UPDATE or DELETE that matched no row.
        result.rowsAffected = 0;
        return result;
    }
    // A failure in the middle of the rows also gives an empty result, not the rows read so far.
    if (!SQL_SUCCEEDED(r) || !ReadRows(statement.Get(), utf8Texts, result)) {
        ReadDiagnostics(SQL_HANDLE_STMT, statement.Get(), error);
        return {};
    }
    SQLLEN count = -1;
    if (SQL_SUCCEEDED(SQLRowCount(statement.Get(), &count)))
        result.rowsAffected = int(count);
    return result;
}
