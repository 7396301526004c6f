#include "rtfwriter.h"

#include "codepage.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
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
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace {

constexpr double TwipsPerPixel = 15.0; // 1440 twips per inch, 96 pixels per inch
constexpr qsizetype PictureBytesPerLine = 64;
constexpr int PageTextWidthTwips = 9360; // 6.5 inches, the text width of a Letter or A4 page in Word
// As the reader keeps them (rtfcontent.h).
constexpr int PictureWordsProperty = QTextFormat::UserProperty + 2;
constexpr int PictureDataProperty = QTextFormat::UserProperty + 3;

// Qt's generic names ("Sans Serif", what a QFont of no family reports) name no installed font, so other
// programs fall back to a font of their own choice: they are written as the family Qt draws them in.
QString installedFamily(const QString &family)
{
    static const QStringList generic {QStringLiteral("Sans Serif"), QStringLiteral("SansSerif"), QStringLiteral("Sans"),
        QStringLiteral("Serif"), QStringLiteral("Monospace"), QStringLiteral("Mono"), QStringLiteral("Cursive"),
        QStringLiteral("Fantasy"), QStringLiteral("system-ui")};
    if (!family.isEmpty() && !generic.contains(family, Qt::CaseInsensitive))
        return family;
    const QString resolved = QFontInfo(QFont(family)).family();
    return resolved.isEmpty() ? family : resolved;
}

// The label a list item shows, for readers without lists.
QString listLabel(const QTextList *list, const QTextBlock &block)
{
    switch (list->format().style()) {
    case QTextListFormat::ListCircle:
        return QString(QChar(0x25E6));
    case QTextListFormat::ListSquare:
        return QString(QChar(0x25AA));
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListStyleUndefined:
        return QString(QChar(0x2022));
    default:
        return list->itemText(block);
    }
}

// \levelnfc of a list style.
int levelNumbering(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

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
    int listNumber(const QTextList *list);
    void writeFrame(QTextFrame::iterator it, int level);
    void writeBlock(const QTextBlock &block, int level, const char *end);
    void writeTable(const QTextTable *table, int level);
    QByteArray rowDefinition(const QTextTable *table, int row);
    void writeBlockFormat(const QTextBlockFormat &format, int level);
    void writeCharFormat(const QTextCharFormat &format);
    void writeText(QStringView text);
    void writePicture(const QTextImageFormat &format);
    QByteArray escaped(QStringView text) const;
    QByteArray header() const;
    QByteArray listTables() const;

    const QTextDocument *m_doc;
    QFont m_defaultFont;
    QByteArray m_body;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    QHash<QString, QString> m_installed;
    QList<const QTextList *> m_lists; // \ls N is the list at N - 1
    int m_from = 0;
    int m_to = 0;
};

QByteArray RtfWriter::write(int from, int to)
{
    m_from = from;
    m_to = to;
    writeFrame(m_doc->rootFrame()->begin(), 0);
    return header() + m_body + "}\r\n";
}

void RtfWriter::writeFrame(QTextFrame::iterator it, int level)
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *frame = it.currentFrame()) {
            const auto *table = qobject_cast<const QTextTable *>(frame);
            if (table && table->firstPosition() > m_from && table->lastPosition() < m_to)
                writeTable(table, level + 1);
            else
                writeFrame(frame->begin(), level);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (block.position() + block.length() <= m_from || block.position() >= m_to)
            continue;
        // Every frame begins with a paragraph, which stands empty before a table at the start: it came with the
        // table and goes with it.
        QTextFrame::iterator next = it;
        ++next;
        if (block.length() == 1 && !next.atEnd() && qobject_cast<QTextTable *>(next.currentFrame())
            && block.position() == block.document()->findBlock(it.parentFrame()->firstPosition()).position())
            continue;
        writeBlock(block, level, "\\par");
    }
}

void RtfWriter::writeBlock(const QTextBlock &block, int level, const char *end)
{
    writeBlockFormat(block.blockFormat(), level);
    if (const QTextList *list = block.textList()) {
        const int indent = std::max(1, list->format().indent());
        appendNumber(m_body, "\\ls", listNumber(list));
        appendNumber(m_body, "\\ilvl", std::min(indent - 1, 8));
        appendNumber(m_body, "\\li", twips(indent * m_doc->indentWidth() + block.blockFormat().leftMargin()));
        m_body += "\\fi-360{\\pntext";
        writeCharFormat(block.charFormat());
        m_body += ' ';
        writeText(listLabel(list, block));
        m_body += "\\tab}";
    } else {
        m_body += ' ';
    }
    bool empty = true;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = std::max(fragment.position(), m_from);
        const int stop = std::min(fragment.position() + fragment.length(), m_to);
        if (start >= stop)
            continue;
        empty = false;
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            for (int i = start; i < stop; ++i)
                writePicture(format.toImageFormat());
            continue;
        }
        m_body += '{';
        writeCharFormat(format);
        m_body += ' ';
        writeText(QStringView(fragment.text()).sliced(start - fragment.position(), stop - start));
        m_body += '}';
    }
    const bool paragraphEnds = level > 0 || block.position() + block.length() - 1 < m_to;
    if (empty && paragraphEnds) {
        // An empty paragraph keeps its font size through the format its mark carries.
        m_body += '{';
        writeCharFormat(block.charFormat());
        m_body += end;
        m_body += "}\r\n";
    } else if (paragraphEnds) {
        m_body += end;
        m_body += "\r\n";
    }
}

// The row's cell definitions: borders, shading, merges and right edges.
QByteArray RtfWriter::rowDefinition(const QTextTable *table, int row)
{
    const QTextTableFormat tableFormat = table->format();
    const QList<QTextLength> constraints = tableFormat.columnWidthConstraints();
    const int columns = table->columns();
    QByteArray out = "\\trowd\\trgaph108\\trleft0";
    int right = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
        int width = PageTextWidthTwips / columns;
        if (length.type() == QTextLength::FixedLength)
            width = twips(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            width = qRound(PageTextWidthTwips * length.rawValue() / 100.0);
        right += std::max(width, 1);
        if (cell.row() != row)
            out += "\\clvmrg";
        else if (cell.rowSpan() > 1)
            out += "\\clvmgf";
        if (cell.column() != c)
            out += "\\clmrg";
        else if (cell.columnSpan() > 1)
            out += "\\clmgf";
        const std::tuple<const char *, int, int, int> sides[] = {
            {"\\clbrdrt", QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                QTextFormat::TableCellTopBorderBrush},
            {"\\clbrdrl", QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                QTextFormat::TableCellLeftBorderBrush},
            {"\\clbrdrb", QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                QTextFormat::TableCellBottomBorderBrush},
            {"\\clbrdrr", QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
                QTextFormat::TableCellRightBorderBrush},
        };
        for (const auto &[word, widthProperty, styleProperty, brushProperty] : sides) {
            // A cell without borders of its own has the table's.
            const bool own = format.hasProperty(widthProperty);
            const double borderWidth = own ? format.doubleProperty(widthProperty) : tableFormat.border();
            const int style = own && format.hasProperty(styleProperty) ? format.intProperty(styleProperty)
                                                                       : int(tableFormat.borderStyle());
            if (borderWidth <= 0 || style == QTextFrameFormat::BorderStyle_None)
                continue;
            out += word;
            switch (style) {
            case QTextFrameFormat::BorderStyle_Dotted:
                out += "\\brdrdot";
                break;
            case QTextFrameFormat::BorderStyle_Dashed:
                out += "\\brdrdash";
                break;
            case QTextFrameFormat::BorderStyle_Double:
                out += "\\brdrdb";
                break;
            default:
                out += "\\brdrs";
                break;
            }
            appendNumber(out, "\\brdrw", std::clamp(twips(borderWidth), 1, 255));
            const QBrush brush = own ? format.brushProperty(brushProperty) : tableFormat.borderBrush();
            if (brush.style() != Qt::NoBrush)
                appendNumber(out, "\\brdrcf", colorIndex(brush.color()));
        }
        if (format.background().style() != Qt::NoBrush)
            appendNumber(out, "\\clcbpat", colorIndex(format.background().color()));
        appendNumber(out, "\\cellx", right);
    }
    return out;
}

// Rows as word processors write them; a nested table's row definitions follow its cells, in a destination
// that readers without nested tables skip, as they read the \nonesttables paragraph instead.
void RtfWriter::writeTable(const QTextTable *table, int level)
{
    const char *cellEnd = level > 1 ? "\\nestcell" : "\\cell";
    for (int r = 0; r < table->rows(); ++r) {
        const QByteArray definition = rowDefinition(table, r);
        if (level == 1)
            m_body += definition + "\r\n";
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c) {
                writeBlockFormat(QTextBlockFormat(), level);
                m_body += ' ';
                m_body += cellEnd;
                m_body += "\r\n";
                continue;
            }
            // The cell's last paragraph ends with the cell mark.
            const QTextBlock last = m_doc->findBlock(cell.lastPosition());
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                if (auto *nested = qobject_cast<const QTextTable *>(it.currentFrame())) {
                    writeTable(nested, level + 1);
                    continue;
                }
                const QTextBlock block = it.currentBlock();
                if (!block.isValid())
                    continue;
                QTextFrame::iterator next = it;
                ++next;
                if (block.length() == 1 && block != last && !next.atEnd()
                    && qobject_cast<QTextTable *>(next.currentFrame()) && block.position() == cell.firstPosition())
                    continue;
                writeBlock(block, level, block == last ? cellEnd : "\\par");
            }
        }
        if (level == 1) {
            m_body += definition + "\\row\r\n";
        } else {
            writeBlockFormat(QTextBlockFormat(), level);
            m_body += "{\\*\\nesttableprops" + definition + "\\nestrow}{\\nonesttables\\par}\r\n";
        }
    }
}

int RtfWriter::listNumber(const QTextList *list)
{
    const qsizetype at = m_lists.indexOf(list);
    if (at >= 0)
        return int(at) + 1;
    m_lists.append(list);
    return int(m_lists.size());
}

// One list definition per list, its nine levels alike, so that an item's \ilvl keeps its indent.
QByteArray RtfWriter::listTables() const
{
    if (m_lists.isEmpty())
        return {};
    QByteArray table = "{\\*\\listtable";
    QByteArray overrides = "{\\*\\listoverridetable";
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        const QTextListFormat format = m_lists.at(i)->format();
        const int nfc = levelNumbering(format.style());
        const QByteArray id = QByteArray::number(i + 1);
        table += "{\\list\\listtemplateid" + id + "\\listhybrid";
        for (int level = 0; level < 9; ++level) {
            appendNumber(table, "{\\listlevel\\levelnfc", nfc);
            appendNumber(table, "\\levelnfcn", nfc);
            table += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
            if (nfc == 23) {
                QTextListFormat::Style style = format.style();
                const QString bullet = style == QTextListFormat::ListCircle ? QString(QChar(0x25E6))
                    : style == QTextListFormat::ListSquare                  ? QString(QChar(0x25AA))
                                                                            : QString(QChar(0x2022));
                table += "{\\leveltext\\'01" + escaped(bullet) + ";}{\\levelnumbers;}";
            } else {
                const QString prefix = format.numberPrefix();
                const QString suffix
                    = format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix() : QStringLiteral(".");
                table += "{\\leveltext";
                appendHexByte(table, int(std::min<qsizetype>(prefix.size() + 1 + suffix.size(), 255)));
                table += escaped(prefix);
                appendHexByte(table, level);
                table += escaped(suffix) + ";}{\\levelnumbers";
                appendHexByte(table, int(prefix.size() + 1));
                table += ";}";
            }
            appendNumber(table, "\\fi", -360);
            appendNumber(table, "\\li", twips((level + 1) * m_doc->indentWidth()));
            table += '}';
        }
        table += "\\listid" + id + "{\\listname ;}}";
        overrides += "{\\listoverride\\listid" + id + "\\listoverridecount0\\ls" + id + "}";
    }
    return table + "}" + overrides + "}\r\n";
}

QByteArray RtfWriter::header() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        appendNumber(out, "{\\f", int(i));
        out += "\\fnil\\fcharset0 ";
        QString name = m_fonts.at(i);
        name.remove(u';');
        out += escaped(name);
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
    out += listTables();
    return out;
}

// Text outside the body: \uN for what is not ASCII, with its 1252 byte or '?' for readers without Unicode.
QByteArray RtfWriter::escaped(QStringView text) const
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            appendNumber(out, "\\u", int(qint16(u)));
            if (const int byte = cp1252Byte(u); byte >= 0)
                appendHexByte(out, byte);
            else
                out += '?';
        }
    }
    return out;
}

int RtfWriter::fontIndex(const QString &given)
{
    auto installed = m_installed.constFind(given);
    if (installed == m_installed.constEnd())
        installed = m_installed.insert(given, installedFamily(given));
    const QString &family = *installed;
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

void RtfWriter::writeBlockFormat(const QTextBlockFormat &format, int level)
{
    m_body += "\\pard";
    if (level > 0)
        m_body += "\\intbl";
    if (level > 1)
        appendNumber(m_body, "\\itap", level);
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
    if (format.hasProperty(PictureDataProperty)) {
        // A picture the reader could not draw goes back as it came.
        const QByteArray data = format.property(PictureDataProperty).toByteArray();
        m_body += "{\\pict" + format.property(PictureWordsProperty).toByteArray();
        for (qsizetype i = 0; i < data.size(); i += PictureBytesPerLine) {
            m_body += "\r\n";
            m_body += data.mid(i, PictureBytesPerLine).toHex();
        }
        m_body += "}";
        return;
    }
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
