#pragma once

// What poppler's command-line tools read back from a PDF file, so that a check does not depend on the
// code that wrote it.

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

struct PdfWord
{
    int page = 0;
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

// The tool's standard output; fails the test loudly when the tool is missing or fails.
inline QString runPdfTool(const QString &program, const QStringList &args)
{
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning("%s %s failed (poppler-utils installed?): %s", qPrintable(program), qPrintable(args.join(u' ')),
            tool.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The text as pdftotext -layout places it; page 0 reads every page.
inline QString pdfText(const QString &path, int page = 0)
{
    QStringList args {QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return runPdfTool(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
}

// The text in the order it was drawn, every draw kept: the other readings drop text drawn twice at one place.
inline QString pdfDrawnText(const QString &path)
{
    return runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
}

// One value of pdfinfo's report ("Pages", "Page size", "Title").
inline QString pdfInfo(const QString &path, const QString &key)
{
    const QString info = runPdfTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpression line(
        QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(key)), QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

inline int pdfPages(const QString &path)
{
    return pdfInfo(path, QStringLiteral("Pages")).toInt();
}

// The page size in points.
inline QSizeF pdfPageSize(const QString &path)
{
    const QRegularExpression size(QStringLiteral("^([\\d.]+) x ([\\d.]+) pts"));
    const QRegularExpressionMatch m = size.match(pdfInfo(path, QStringLiteral("Page size")));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Every word with its box in points from the page's top left corner.
inline QList<PdfWord> pdfWords(const QString &path)
{
    const QString html = runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression token(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    for (const QRegularExpressionMatch &m : token.globalMatch(html)) {
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        words.append({page, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
            m.captured(4).toDouble()});
    }
    return words;
}

// The fonts the file embeds, as pdffonts names them (without the subset prefix).
inline QStringList pdfFonts(const QString &path)
{
    const QStringList lines = runPdfTool(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts);
    QStringList fonts;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = lines[i].section(u' ', 0, 0);
        fonts << name.mid(name.indexOf(u'+') + 1);
    }
    return fonts;
}
