#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

// A named value that a dataset substitutes into its statement text as a literal.
class TParam
{
public:
    TParam() = default;
    explicit TParam(const QString &name)
        : m_name(name)
    { }

    QString Name() const { return m_name; }
    // A null value stands for SQL NULL.
    QVariant Value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }
    bool IsNull() const { return m_value.isNull(); }
    void Clear() { m_value = QVariant(); }

    QString AsString() const { return m_value.toString(); }
    void setAsString(const QString &value) { m_value = value; }
    int AsInteger() const { return m_value.toInt(); }
    void setAsInteger(int value) { m_value = value; }
    void setAsFloat(double value) { m_value = value; }
    void setAsBoolean(bool value) { m_value = value; }
    void setAsDate(const QDate &value) { m_value = value; }
    void setAsTime(const QTime &value) { m_value = value; }
    void setAsDateTime(const QDateTime &value) { m_value = value; }

private:
    QString m_name;
    QVariant m_value;
};

// The parameter list of a statement, one entry per distinct name (letter case ignored), in the order
// the names first occur.
class TParams
{
public:
    int Count() const { return int(m_items.size()); }
    TParam &Items(int index) { return m_items[index]; }
    const TParam &Items(int index) const { return m_items.at(index); }
    TParam *FindParam(const QString &name);
    const TParam *FindParam(const QString &name) const;
    // Throws EDatabaseError "Parameter 'name' not found" for an unknown name.
    TParam &ParamByName(const QString &name);
    QStringList names() const;

    // Rebuilds the list from statement text; values already set for names that remain carry over.
    void rebuildFrom(const QString &sql);
    void clear() { m_items.clear(); }

private:
    QList<TParam> m_items;
};

// The parameter markers of a statement: a colon followed by a name of letters, digits and underscores
// that starts with a letter or underscore, standing as a whole word. Quoted literals ('...', "...") and
// bracketed names hold no markers. Each name once, letter case ignored, in order of first occurrence.
QStringList parseParamNames(const QString &sql);

// The text a value takes in a statement: " IS NULL", "quoted ""text""", 3.25, #03/05/2024#, ...
QString paramLiteral(const QVariant &value);

// Replaces each whole-word, case-insensitive ":name" of a listed parameter by the literal of its value.
// Quoted literals and bracketed names are left as written. All markers are found in the original text in
// one pass, so a value that itself contains ":name" of another parameter reaches the engine as typed.
QString composeStatement(const QString &sql, const TParams &params);
