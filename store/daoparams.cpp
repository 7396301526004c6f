#include "daoparams.h"

#include "errors.h"

#include <QLocale>

namespace {

bool isIdentifierChar(QChar c)
{
    return c == QLatin1Char('_') || c.isLetterOrNumber();
}

bool startsName(QChar c)
{
    return c == QLatin1Char('_') || c.isLetter();
}

// Length of the name after the colon at `colon`, or 0 when no marker stands there.
qsizetype markerNameLength(const QString &sql, qsizetype colon)
{
    if (colon > 0 && (isIdentifierChar(sql.at(colon - 1)) || sql.at(colon - 1) == QLatin1Char(':')))
        return 0;
    qsizetype end = colon + 1;
    if (end >= sql.size() || !startsName(sql.at(end)))
        return 0;
    while (end < sql.size() && isIdentifierChar(sql.at(end)))
        ++end;
    return end - colon - 1;
}

// End of the quoted literal or bracketed name that starts at `i`, or `i` when none starts there. A doubled
// quote inside a literal stays inside it.
qsizetype quotedSpanEnd(const QString &sql, qsizetype i)
{
    const QChar c = sql.at(i);
    if (c != QLatin1Char('\'') && c != QLatin1Char('"') && c != QLatin1Char('['))
        return i;
    const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
    const qsizetype end = sql.indexOf(close, i + 1);
    return end < 0 ? sql.size() : end + 1;
}

QString floatLiteral(double value)
{
    const QLocale locale;
    QString text = locale.toString(value, 'g', 15);
    text.remove(locale.groupSeparator());
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    text.replace(locale.negativeSign(), QStringLiteral("-"));
    text.replace(locale.positiveSign(), QStringLiteral("+"));
    text.replace(locale.exponential(), QStringLiteral("e"), Qt::CaseInsensitive);
    return text;
}

QString dateText(const QDate &date)
{
    return QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year());
}

QString timeText(const QTime &time)
{
    return QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second());
}

} // namespace

TParam *TParams::FindParam(const QString &name)
{
    for (TParam &p : m_items) {
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

const TParam *TParams::FindParam(const QString &name) const
{
    return const_cast<TParams *>(this)->FindParam(name);
}

TParam &TParams::ParamByName(const QString &name)
{
    if (TParam *p = FindParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

QStringList TParams::names() const
{
    QStringList result;
    for (const TParam &p : m_items)
        result.append(p.Name());
    return result;
}

void TParams::rebuildFrom(const QString &sql)
{
    QList<TParam> rebuilt;
    for (const QString &name : parseParamNames(sql)) {
        const TParam *old = FindParam(name);
        rebuilt.append(old ? *old : TParam(name));
    }
    m_items = rebuilt;
}

QStringList parseParamNames(const QString &sql)
{
    QStringList names;
    qsizetype i = 0;
    while (i < sql.size()) {
        if (const qsizetype end = quotedSpanEnd(sql, i); end > i) {
            i = end;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char(':')) {
            const qsizetype length = markerNameLength(sql, i);
            if (length > 0) {
                const QString name = sql.mid(i + 1, length);
                if (!names.contains(name, Qt::CaseInsensitive))
                    names.append(name);
                i += length + 1;
                continue;
            }
        }
        ++i;
    }
    return names;
}

QString paramLiteral(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral(" IS NULL");
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QChar: {
        QString text = value.toString();
        text.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return floatLiteral(value.toDouble());
    case QMetaType::QDate:
        return QLatin1Char('#') + dateText(value.toDate()) + QLatin1Char('#');
    case QMetaType::QTime:
        return QLatin1Char('#') + timeText(value.toTime()) + QLatin1Char('#');
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return QLatin1Char('#') + dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time()) + QLatin1Char('#');
    }
    case QMetaType::QByteArray:
        return QStringLiteral("{guid ") + QString::fromLatin1(value.toByteArray()) + QLatin1Char('}');
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString composeStatement(const QString &sql, const TParams &params)
{
    if (params.Count() == 0)
        return sql;
    QString result;
    result.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        if (const qsizetype end = quotedSpanEnd(sql, i); end > i) {
            result += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (sql.at(i) == QLatin1Char(':')) {
            const qsizetype length = markerNameLength(sql, i);
            if (length > 0) {
                if (const TParam *p = params.FindParam(sql.mid(i + 1, length))) {
                    result += paramLiteral(p->Value());
                    i += length + 1;
                    continue;
                }
                result += QStringView(sql).mid(i, length + 1);
                i += length + 1;
                continue;
            }
        }
        result += sql.at(i);
        ++i;
    }
    return result;
}
