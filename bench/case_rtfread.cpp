#include "benchcase.h"

#include "rtf/rtfreader.h"

#include <QTextDocument>
#include <QTextStream>

#include <stdexcept>

namespace {

// A body the way rich-edit controls write them: a font and a colour table, then paragraphs of mixed
// runs (bold, italic, colour, size, font changes), code-page bytes and \u escapes with their fallbacks.
QByteArray syntheticRtf(qsizetype targetSize)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                     "{\\f1\\froman\\fcharset0 Times New Roman;}{\\f2\\fmodern\\fcharset0 Courier New;}}\r\n"
                     "{\\colortbl ;\\red192\\green0\\blue0;\\red0\\green96\\blue0;\\red0\\green0\\blue160;"
                     "\\red255\\green255\\blue0;}\r\n"
                     "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1\r\n";
    static const char *const words[] = {"grace", "mercy", "shepherd", "lamp", "harvest", "pilgrim", "river", "bread",
        "mountain", "seed", "light", "vine", "storm", "anchor"};
    int n = 0;
    while (rtf.size() < targetSize) {
        rtf += n % 7 == 0 ? "\\pard\\qc\\sb120\\sa120 " : "\\pard\\li360\\fi-180\\sa60 ";
        for (int run = 0; run < 12; ++run, ++n) {
            const QByteArray word = words[n % 14];
            switch (n % 6) {
            case 0:
                rtf += "\\f0\\fs22 The " + word + " of the caf\\'e9 ";
                break;
            case 1:
                rtf += "{\\b " + word + " and " + word + "}, ";
                break;
            case 2:
                rtf += "{\\i\\cf1 said \\ldblquote " + word + "\\rdblquote } ";
                break;
            case 3:
                rtf += "\\cf3\\f1\\fs24 " + word + " \\u8212? " + word + "\\cf0\\f0\\fs22  ";
                break;
            case 4:
                rtf += "{\\ul\\highlight4 " + word + "}\\tab ";
                break;
            default:
                rtf += "{\\f2\\fs20 na\\u239\\'efve " + word + "} and more " + word + " text. ";
                break;
            }
        }
        rtf += "\\par\r\n";
    }
    rtf += "}";
    return rtf;
}

double runRtfRead(const QStringList &)
{
    QTextStream out(stdout);
    const QByteArray rtf = syntheticRtf(200 * 1024);
    QTextDocument source;
    if (!readRtf(rtf, &source).isRich())
        throw std::runtime_error("the synthetic body was not read as RTF");
    const QString html = source.toHtml();

    QTextDocument check;
    check.setHtml(html);
    if (check.toPlainText() != source.toPlainText())
        throw std::runtime_error("the HTML reference does not hold the same text");

    const double ours = benchBestMs(7, [&] {
        QTextDocument doc;
        readRtf(rtf, &doc);
    });
    const double reference = benchBestMs(7, [&] {
        QTextDocument doc;
        doc.setHtml(html);
    });
    out << "rtf bytes=" << rtf.size() << " html chars=" << html.size() << " blocks=" << source.blockCount()
        << " characters=" << source.characterCount() << "\n";
    out << "readRtf=" << QString::number(ours, 'f', 2) << " ms  setHtml=" << QString::number(reference, 'f', 2)
        << " ms\n";
    return ours / reference;
}

const BenchRegistrar registrar(QStringLiteral("rtf-read"),
    QStringLiteral("read a 200 KB RTF body into a QTextDocument, against setHtml of the "
                   "same content as HTML"),
    runRtfRead);

} // namespace
