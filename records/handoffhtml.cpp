#include "handoffhtml.h"

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace {

constexpr double PointsPerPixel = 0.75; // 72 points, 96 pixels per inch

QString points(double pixels)
{
    return QString::number(pixels * PointsPerPixel, 'f', 1) + QStringLiteral("pt");
}

class HtmlWriter
{
public:
    explicit HtmlWriter(const QTextDocument &doc)
        : m_doc(doc)
    { }

    QString write();

private:
    void writeFrame(QTextFrame::iterator it);
    void writeTable(const QTextTable *table);
    void writeBlock(const QTextBlock &block);
    void writeFragment(const QTextFragment &fragment);
    QString pictureSource(const QTextImageFormat &format) const;
    void closeLists(int keep);

    const QTextDocument &m_doc;
    QString m_out;
    std::vector<const QTextList *> m_openLists;
};

QString HtmlWriter::write()
{
    const QFont font = m_doc.defaultFont();
    m_out
        = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body style=\"font-family:'%1'; "
                         "font-size:%2pt\">\n")
              .arg(QFontInfo(font).family().toHtmlEscaped())
              .arg(font.pointSizeF() > 0 ? font.pointSizeF() : 12.0);
    writeFrame(m_doc.rootFrame()->begin());
    closeLists(0);
    m_out += QStringLiteral("</body></html>\n");
    return m_out;
}

void HtmlWriter::closeLists(int keep)
{
    while (int(m_openLists.size()) > keep) {
        const bool ordered = m_openLists.back()->format().style() <= QTextListFormat::ListDecimal
            && m_openLists.back()->format().style() >= QTextListFormat::ListUpperRoman;
        m_out += ordered ? QStringLiteral("</ol>\n") : QStringLiteral("</ul>\n");
        m_openLists.pop_back();
    }
}

void HtmlWriter::writeFrame(QTextFrame::iterator it)
{
    for (; !it.atEnd(); ++it) {
        if (const auto *table = qobject_cast<const QTextTable *>(it.currentFrame())) {
            closeLists(0);
            writeTable(table);
        } else if (QTextFrame *frame = it.currentFrame()) {
            writeFrame(frame->begin());
        } else if (it.currentBlock().isValid()) {
            writeBlock(it.currentBlock());
        }
    }
}

void HtmlWriter::writeTable(const QTextTable *table)
{
    m_out += QStringLiteral("<table style=\"border-collapse:collapse\">\n");
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    for (int r = 0; r < table->rows(); ++r) {
        m_out += QStringLiteral("<tr>");
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            QString style = QStringLiteral("border:1px solid #000; padding:2pt;");
            if (c < widths.size() && widths.at(c).type() == QTextLength::FixedLength)
                style += QStringLiteral(" width:%1;").arg(points(widths.at(c).rawValue()));
            const QBrush background = cell.format().background();
            if (background.style() != Qt::NoBrush)
                style += QStringLiteral(" background-color:%1;").arg(background.color().name());
            m_out += QStringLiteral("<td style=\"%1\"").arg(style);
            if (cell.rowSpan() > 1)
                m_out += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
            if (cell.columnSpan() > 1)
                m_out += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan());
            m_out += u'>';
            writeFrame(cell.begin());
            closeLists(0);
            m_out += QStringLiteral("</td>");
        }
        m_out += QStringLiteral("</tr>\n");
    }
    m_out += QStringLiteral("</table>\n");
}

void HtmlWriter::writeBlock(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    if (!list) {
        closeLists(0);
    } else {
        // A list of a deeper indent opens inside the one before; any other list ends the ones it does not nest in.
        while (!m_openLists.empty() && m_openLists.back() != list
            && m_openLists.back()->format().indent() >= list->format().indent())
            closeLists(int(m_openLists.size()) - 1);
        if (m_openLists.empty() || m_openLists.back() != list) {
            const QTextListFormat::Style style = list->format().style();
            const bool ordered = style <= QTextListFormat::ListDecimal && style >= QTextListFormat::ListUpperRoman;
            static const QHash<int, QString> types {{QTextListFormat::ListDisc, QStringLiteral("disc")},
                {QTextListFormat::ListCircle, QStringLiteral("circle")},
                {QTextListFormat::ListSquare, QStringLiteral("square")},
                {QTextListFormat::ListDecimal, QStringLiteral("decimal")},
                {QTextListFormat::ListLowerAlpha, QStringLiteral("lower-alpha")},
                {QTextListFormat::ListUpperAlpha, QStringLiteral("upper-alpha")},
                {QTextListFormat::ListLowerRoman, QStringLiteral("lower-roman")},
                {QTextListFormat::ListUpperRoman, QStringLiteral("upper-roman")}};
            m_out += QStringLiteral("<%1 style=\"list-style-type:%2\">\n")
                         .arg(ordered ? QStringLiteral("ol") : QStringLiteral("ul"),
                             types.value(style, QStringLiteral("disc")));
            m_openLists.push_back(list);
        }
    }
    const QTextBlockFormat format = block.blockFormat();
    QString style = QStringLiteral("margin-top:%1; margin-bottom:%2;")
                        .arg(points(format.topMargin()), points(format.bottomMargin()));
    const double left = format.leftMargin() + format.indent() * m_doc.indentWidth();
    if (left != 0)
        style += QStringLiteral(" margin-left:%1;").arg(points(left));
    if (format.rightMargin() != 0)
        style += QStringLiteral(" margin-right:%1;").arg(points(format.rightMargin()));
    if (format.textIndent() != 0)
        style += QStringLiteral(" text-indent:%1;").arg(points(format.textIndent()));
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        style += QStringLiteral(" text-align:center;");
    else if (horizontal & Qt::AlignJustify)
        style += QStringLiteral(" text-align:justify;");
    else if (horizontal & Qt::AlignRight)
        style += QStringLiteral(" text-align:right;");
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        style += QStringLiteral(" page-break-before:always;");
    const QString tag = list ? QStringLiteral("li") : QStringLiteral("p");
    m_out += QStringLiteral("<%1 style=\"%2\">").arg(tag, style);
    if (block.length() == 1)
        m_out += QStringLiteral("<br>");
    for (auto it = block.begin(); !it.atEnd(); ++it)
        writeFragment(it.fragment());
    m_out += QStringLiteral("</%1>\n").arg(tag);
}

void HtmlWriter::writeFragment(const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
        const QTextImageFormat image = format.toImageFormat();
        const QString source = pictureSource(image);
        if (source.isEmpty())
            return;
        for (int i = 0; i < fragment.length(); ++i) {
            m_out += QStringLiteral("<img src=\"%1\"").arg(source);
            if (image.width() > 0)
                m_out += QStringLiteral(" width=\"%1\"").arg(qRound(image.width()));
            if (image.height() > 0)
                m_out += QStringLiteral(" height=\"%1\"").arg(qRound(image.height()));
            m_out += u'>';
        }
        return;
    }
    QString style;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        style += QStringLiteral("font-family:'%1';").arg(QFontInfo(QFont(families.first())).family().toHtmlEscaped());
    if (format.hasProperty(QTextFormat::FontPointSize))
        style += QStringLiteral(" font-size:%1pt;").arg(format.fontPointSize());
    else if (format.hasProperty(QTextFormat::FontPixelSize))
        style += QStringLiteral(" font-size:%1;").arg(points(format.intProperty(QTextFormat::FontPixelSize)));
    if (format.fontWeight() > QFont::Medium)
        style += QStringLiteral(" font-weight:bold;");
    if (format.fontItalic())
        style += QStringLiteral(" font-style:italic;");
    if (format.fontUnderline() || format.fontStrikeOut()) {
        style += QStringLiteral(" text-decoration:%1%2;")
                     .arg(format.fontUnderline() ? QStringLiteral(" underline") : QString(),
                         format.fontStrikeOut() ? QStringLiteral(" line-through") : QString());
    }
    if (format.foreground().style() != Qt::NoBrush)
        style += QStringLiteral(" color:%1;").arg(format.foreground().color().name());
    if (format.background().style() != Qt::NoBrush)
        style += QStringLiteral(" background-color:%1;").arg(format.background().color().name());
    // vertical-align for readers of styles, <sub> and <sup> inside for the readers that take only those.
    QString open;
    QString close;
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
        style += QStringLiteral(" vertical-align:super;");
        open = QStringLiteral("<sup>");
        close = QStringLiteral("</sup>");
    } else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        style += QStringLiteral(" vertical-align:sub;");
        open = QStringLiteral("<sub>");
        close = QStringLiteral("</sub>");
    }
    QString text = fragment.text().toHtmlEscaped();
    text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
    text.replace(QChar::Nbsp, QStringLiteral("&nbsp;"));
    text.replace(u'\t', QStringLiteral("&emsp;"));
    // Runs of blanks, as the text shows them.
    text.replace(QStringLiteral("  "), QStringLiteral(" &nbsp;"));
    text.remove(QChar::ObjectReplacementCharacter);
    m_out
        += QStringLiteral("<span style=\"%1\">").arg(style.trimmed()) + open + text + close + QStringLiteral("</span>");
}

// The picture itself, as a PNG or JPEG data: URI.
QString HtmlWriter::pictureSource(const QTextImageFormat &format) const
{
    const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QByteArray data;
    if (resource.typeId() == QMetaType::QByteArray)
        data = resource.toByteArray();
    if (data.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(data.toBase64());
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(data.toBase64());
    QImage image;
    if (resource.typeId() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else
        image.loadFromData(data);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

QString handOffHtml(const QTextDocument &doc)
{
    return HtmlWriter(doc).write();
}

QString handOffPlainText(const QTextDocument &doc)
{
    QString text = doc.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}
