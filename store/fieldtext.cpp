#include "fieldtext.h"

#include "errors.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace {

QString displayDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

const QString timeFormat = QStringLiteral("HH:mm:ss");

QDate parseDate(const QString &text)
{
    for (const QString &format :
        {displayDateFormat(), QStringLiteral("yyyy-MM-dd"), QLocale().dateFormat(QLocale::ShortFormat)}) {
        const QDate date = QLocale().toDate(text, format);
        if (date.isValid())
            return date;
    }
    return QDate();
}

QDateTime parseDateTime(const QString &text)
{
    const QString trimmed = text.simplified();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    const QDate date = parseDate(blank < 0 ? trimmed : trimmed.left(blank));
    if (!date.isValid())
        return QDateTime();
    if (blank < 0)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    const QString timeText = trimmed.mid(blank + 1);
    for (const QString &format : {timeFormat, QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(timeText, format);
        if (time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return QDateTime();
}

[[noreturn]] void invalid(const QString &text, const char *what)
{
    throw EDatabaseError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

} // namespace

QString fieldDisplayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const QString date = dt.date().toString(displayDateFormat());
        return dt.time() == QTime(0, 0) ? date : date + QLatin1Char(' ') + dt.time().toString(timeFormat);
    }
    case QMetaType::QDate:
        return value.toDate().toString(displayDateFormat());
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale().toString(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QStringLiteral("(Blob)");
    default:
        return value.toString();
    }
}

QVariant fieldValueFromText(const QString &text, ColumnKind kind, const QString &fieldName)
{
    if (text.isEmpty())
        return QVariant();
    const QString trimmed = text.trimmed();
    bool ok = false;
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::Memo:
    case ColumnKind::Blob:
        return text;
    case ColumnKind::Integer:
    case ColumnKind::AutoNumber: {
        const int value = trimmed.toInt(&ok);
        if (!ok)
            invalid(text, "integer value");
        return value;
    }
    case ColumnKind::SmallInteger: {
        const int value = trimmed.toInt(&ok);
        if (!ok)
            invalid(text, "integer value");
        if (value < -32768 || value > 32767)
            throw EDatabaseError(
                QStringLiteral("%1 is not a valid value for field '%2'. The allowed range is -32768 to 32767")
                    .arg(QString::number(value), fieldName));
        return value;
    }
    case ColumnKind::Real: {
        double value = QLocale().toDouble(trimmed, &ok);
        if (!ok)
            value = trimmed.toDouble(&ok);
        if (!ok)
            invalid(text, "floating point value");
        return value;
    }
    case ColumnKind::DateTime: {
        const QDateTime value = parseDateTime(trimmed);
        if (!value.isValid())
            invalid(text, "date and time");
        return value;
    }
    case ColumnKind::Date: {
        const QDate value = parseDate(trimmed);
        if (!value.isValid())
            invalid(text, "date");
        return value;
    }
    }
    return text;
}

QVariant fieldValueFor(const QVariant &value, ColumnKind kind, const QString &fieldName)
{
    if (value.typeId() == QMetaType::QString)
        return fieldValueFromText(value.toString(), kind, fieldName);
    return value;
}
