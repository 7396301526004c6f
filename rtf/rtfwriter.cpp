#include "rtfwriter.h"

#include "codepage.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

constexpr double TwipsPerPixel = 15.0; // 1440 twips per inch, 96 pixels per inch
constexpr qsizetype PictureBytesPerLine = 64;

int twips(double pixels)
{
    return qRound(pixels * TwipsPerPixel);
}

void appendNumber(QByteArray &out, const char *word, int value)
{
    out += word;
    out += QByteArray::number(value);
}

void appendHexByte(QByteArray &out, int byte)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[(byte >> 4) & 0xF];
    out += digits[byte & 0xF];
}

class RtfWriter
{
public:
    explicit RtfWriter(const QTextDocument *doc)
        : m_doc(doc)
        , m_defaultFont(doc->defaultFont())
    {
        fontIndex(m_defaultFont.family());
    }

    QByteArray write(int from, int to);

private:
    int fontIndex(const QString &family);
    int colorIndex(const QColor &color);
    void writeBlockFormat(const QTextBlockFormat &format);
    void writeCharFormat(const QTextCharFormat &format);
    void writeText(QStringView text);
    void writePicture(const QTextImageFormat &format);
    QByteArray header() const;

    const QTextDocument *m_doc;
    QFont m_defaultFont;
    QByteArray m_body;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
};

QByteArray RtfWriter::write(int from, int to)
{
    for (QTextBlock block = m_doc->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        writeBlockFormat(block.blockFormat());
        bool empty = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start >= end)
                continue;
            empty = false;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                for (int i = start; i < end; ++i)
                    writePicture(format.toImageFormat());
                continue;
            }
            m_body += '{';
            writeCharFormat(format);
            m_body += ' ';
            writeText(QStringView(fragment.text()).sliced(start - fragment.position(), end - start));
            m_body += '}';
        }
        const bool paragraphEnds = block.position() + block.length() - 1 < to;
        if (empty && paragraphEnds) {
            // An empty paragraph keeps its font size through the format its mark carries.
            m_body += '{';
            writeCharFormat(block.charFormat());
            m_body += "\\par}\r\n";
        } else if (paragraphEnds) {
            m_body += "\\par\r\n";
        }
    }
    return header() + m_body + "}\r\n";
}

QByteArray RtfWriter::header() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        appendNumber(out, "{\\f", int(i));
        out += "\\fnil\\fcharset0 ";
        for (const QChar c : m_fonts.at(i)) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == ';' || u < 0x20) {
                continue;
            } else if (u < 0x80) {
                out += char(u);
            } else if (const int byte = cp1252Byte(u); byte >= 0) {
                appendHexByte(out, byte);
            } else {
                out += '?';
            }
        }
        out += ";}";
    }
    out += '}';
    if (!m_colors.isEmpty()) {
        out += "{\\colortbl ;";
        for (const QRgb rgb : m_colors) {
            appendNumber(out, "\\red", qRed(rgb));
            appendNumber(out, "\\green", qGreen(rgb));
            appendNumber(out, "\\blue", qBlue(rgb));
            out += ';';
        }
        out += '}';
    }
    out += "\r\n";
    return out;
}

int RtfWriter::fontIndex(const QString &family)
{
    const auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.constEnd())
        return *it;
    const int index = int(m_fonts.size());
    m_fonts.append(family);
    m_fontIndex.insert(family, index);
    return index;
}

int RtfWriter::colorIndex(const QColor &color)
{
    const QRgb rgb = color.rgb() | 0xFF000000u;
    const auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return *it;
    m_colors.append(rgb);
    const int index = int(m_colors.size()); // 0 is "automatic"
    m_colorIndex.insert(rgb, index);
    return index;
}

void RtfWriter::writeBlockFormat(const QTextBlockFormat &format)
{
    m_body += "\\pard";
    const Qt::Alignment horizontal = format.alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        m_body += "\\qc";
    else if (horizontal & Qt::AlignJustify)
        m_body += "\\qj";
    else if (horizontal & Qt::AlignRight)
        m_body += "\\qr";
    const double left = format.leftMargin() + format.indent() * m_doc->indentWidth();
    if (const int t = twips(left))
        appendNumber(m_body, "\\li", t);
    if (const int t = twips(format.rightMargin()))
        appendNumber(m_body, "\\ri", t);
    if (const int t = twips(format.textIndent()))
        appendNumber(m_body, "\\fi", t);
    if (const int t = twips(format.topMargin()))
        appendNumber(m_body, "\\sb", t);
    if (const int t = twips(format.bottomMargin()))
        appendNumber(m_body, "\\sa", t);
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_body += "\\page";
    m_body += ' ';
}

void RtfWriter::writeCharFormat(const QTextCharFormat &format)
{
    const QFont font = format.font().resolve(m_defaultFont);
    appendNumber(m_body, "\\f", fontIndex(font.family()));
    double points = font.pointSizeF();
    if (points <= 0)
        points = font.pixelSize() * 72.0 / 96.0;
    appendNumber(m_body, "\\fs", points > 0 ? qRound(points * 2) : 24);
    if (font.bold())
        m_body += "\\b";
    if (font.italic())
        m_body += "\\i";
    if (font.underline())
        m_body += "\\ul";
    if (font.strikeOut())
        m_body += "\\strike";
    if (format.foreground().style() != Qt::NoBrush)
        appendNumber(m_body, "\\cf", colorIndex(format.foreground().color()));
    if (format.background().style() != Qt::NoBrush)
        appendNumber(m_body, "\\highlight", colorIndex(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_body += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_body += "\\sub";
}

void RtfWriter::writeText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '\\':
        case '{':
        case '}':
            m_body += '\\';
            m_body += char(u);
            continue;
        case '\t':
            m_body += "\\tab ";
            continue;
        case QChar::LineSeparator:
            m_body += "\\line ";
            continue;
        case QChar::Nbsp:
            m_body += "\\~";
            continue;
        case QChar::SoftHyphen:
            m_body += "\\-";
            continue;
        case 0x2011:
            m_body += "\\_";
            continue;
        case QChar::ObjectReplacementCharacter:
            continue;
        default:
            break;
        }
        if (u < 0x20)
            continue;
        if (u < 0x80) {
            m_body += char(u);
            continue;
        }
        appendNumber(m_body, "\\u", int(qint16(u)));
        if (const int byte = cp1252Byte(u); byte >= 0)
            appendHexByte(m_body, byte);
        else
            m_body += '?';
    }
}

void RtfWriter::writePicture(const QTextImageFormat &format)
{
    const QVariant resource = m_doc->resource(QTextDocument::ImageResource, QUrl(format.name()));
    QByteArray data;
    QImage image;
    if (resource.typeId() == QMetaType::QByteArray)
        data = resource.toByteArray();
    else if (resource.typeId() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    const bool jpeg = data.startsWith("\xFF\xD8\xFF");
    if (!data.startsWith("\x89PNG\r\n\x1a\n") && !jpeg) {
        if (image.isNull())
            image.loadFromData(data);
        if (image.isNull())
            return;
        data.clear();
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    QBuffer buffer(&data);
    const QSize intrinsic = QImageReader(&buffer).size();
    if (!intrinsic.isValid() || intrinsic.isEmpty())
        return;
    // Qt scales a picture with only one side given proportionally.
    double width = format.width();
    double height = format.height();
    if (width <= 0 && height <= 0) {
        width = intrinsic.width();
        height = intrinsic.height();
    } else if (width <= 0) {
        width = height * intrinsic.width() / intrinsic.height();
    } else if (height <= 0) {
        height = width * intrinsic.height() / intrinsic.width();
    }
    m_body += jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    appendNumber(m_body, "\\picw", intrinsic.width());
    appendNumber(m_body, "\\pich", intrinsic.height());
    appendNumber(m_body, "\\picwgoal", twips(width));
    appendNumber(m_body, "\\pichgoal", twips(height));
    for (qsizetype i = 0; i < data.size(); i += PictureBytesPerLine) {
        m_body += "\r\n";
        m_body += data.mid(i, PictureBytesPerLine).toHex();
    }
    m_body += "}";
}

} // namespace

QByteArray writeRtf(const QTextDocument *doc)
{
    return RtfWriter(doc).write(0, doc->characterCount());
}

QByteArray writeRtf(const QTextCursor &selection)
{
    if (!selection.document()) {
        const QTextDocument empty;
        return RtfWriter(&empty).write(0, 0);
    }
    return RtfWriter(selection.document()).write(selection.selectionStart(), selection.selectionEnd());
}
