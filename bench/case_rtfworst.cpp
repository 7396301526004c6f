#include "benchcase.h"

#include "rtf/rtfreader.h"

#include <QTextDocument>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>

namespace {

// Every paragraph in a format of its own: no two share indent and spacing.
QByteArray distinctParagraphs(qsizetype targetSize)
{
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; rtf.size() < targetSize; ++i)
        rtf += "\\li" + QByteArray::number(i % 30000) + "\\sa" + QByteArray::number(i / 30000) + " x\\par ";
    return rtf + "}";
}

// A font table of one family per 200 bytes of body, each family used in turn.
QByteArray distinctFonts(qsizetype targetSize)
{
    const int families = int(targetSize / 200);
    QByteArray rtf = "{\\rtf1\\ansi {\\fonttbl";
    for (int i = 0; i < families; ++i)
        rtf += "{\\f" + QByteArray::number(i) + "\\fnil Family " + QByteArray::number(i) + ";}";
    rtf += "}";
    for (int i = 0; rtf.size() < targetSize; ++i)
        rtf += "\\f" + QByteArray::number(i % families) + " word ";
    return rtf + "}";
}

void read(const QByteArray &rtf)
{
    QTextDocument doc;
    if (!readRtf(rtf, &doc).isRich())
        throw std::runtime_error("the body was not read as RTF");
}

double runRtfWorst(const QStringList &)
{
    QTextStream out(stdout);
    constexpr qsizetype small = 1400 * 1000;
    constexpr qsizetype large = 2 * small;
    double worst = 0;
    const std::pair<const char *, QByteArray (*)(qsizetype)> bodies[]
        = {{"distinct paragraphs", distinctParagraphs}, {"distinct fonts", distinctFonts}};
    for (const auto &[name, make] : bodies) {
        const QByteArray smallBody = make(small);
        const QByteArray largeBody = make(large);
        const BenchTimes t = benchBestByTurns(
            5, [&] { read(smallBody); }, [&] { read(largeBody); });
        const double ratio = t.oursMs / t.referenceMs;
        out << name << ": 1.4 MB " << QString::number(t.referenceMs, 'f', 1) << " ms, 2.8 MB "
            << QString::number(t.oursMs, 'f', 1) << " ms, ratio " << QString::number(ratio, 'f', 2) << "\n";
        worst = std::max(worst, ratio);
    }
    out << "target: at most 2.2 (reading time grows with the body, not with its square)\n";
    return worst;
}

const BenchRegistrar registrar(QStringLiteral("rtf-worst"),
    QStringLiteral("read bodies of 2.8 MB whose paragraphs or runs all differ in format, against the same "
                   "at 1.4 MB; the larger of the two ratios"),
    runRtfWorst);

} // namespace
