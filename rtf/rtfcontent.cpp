#include "rtfcontent.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

namespace rtfdetail {

namespace {

// Qt 6.4 hashes every font family list alike, so a document of many families would search all its
// formats on each insertion. The family once more as a plain text makes the hashes differ.
constexpr int FamilyHashProperty = QTextFormat::UserProperty + 1;

} // namespace

int FormatCache::charFormatIndex(
    Content &content, const CharState &s, const QHash<int, Font> &fonts, const std::vector<QColor> &colors)
{
    bool inserted = false;
    const int index = m_charFormatIndex.findOrInsert(s, int(content.charFormats.size()), &inserted);
    if (!inserted)
        return index;
    QTextCharFormat f;
    const auto font = fonts.constFind(s.font);
    if (font != fonts.constEnd() && !font->family.isEmpty()) {
        f.setFontFamilies(QStringList {font->family});
        f.setProperty(FamilyHashProperty, font->family);
    }
    f.setFontPointSize(s.halfPoints / 2.0);
    if (s.bold)
        f.setFontWeight(QFont::Bold);
    if (s.italic)
        f.setFontItalic(true);
    if (s.underline)
        f.setFontUnderline(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.foreground >= 0 && size_t(s.foreground) < colors.size() && colors[s.foreground].isValid())
        f.setForeground(colors[s.foreground]);
    if (s.background >= 0 && size_t(s.background) < colors.size() && colors[s.background].isValid())
        f.setBackground(colors[s.background]);
    if (s.vertical == Vertical::Super)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (s.vertical == Vertical::Sub)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    content.charFormats.push_back(f);
    return index;
}

int FormatCache::blockFormatIndex(Content &content, const ParaState &s)
{
    bool inserted = false;
    const int index = m_blockFormatIndex.findOrInsert(s, int(content.blockFormats.size()), &inserted);
    if (!inserted)
        return index;
    QTextBlockFormat f;
    switch (s.align) {
    case Align::Left:
        break;
    case Align::Center:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case Align::Right:
        f.setAlignment(Qt::AlignRight);
        break;
    case Align::Justify:
        f.setAlignment(Qt::AlignJustify);
        break;
    }
    if (s.left)
        f.setLeftMargin(s.left / TwipsPerPixel);
    if (s.right)
        f.setRightMargin(s.right / TwipsPerPixel);
    if (s.firstLine)
        f.setTextIndent(s.firstLine / TwipsPerPixel);
    if (s.before)
        f.setTopMargin(s.before / TwipsPerPixel);
    if (s.after)
        f.setBottomMargin(s.after / TwipsPerPixel);
    if (s.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    content.blockFormats.push_back(f);
    return index;
}

void build(QTextCursor &cursor, const Content &c)
{
    QTextDocument *doc = cursor.document();
    for (const Picture &picture : c.pictures)
        doc->addResource(QTextDocument::ImageResource, QUrl(picture.name), picture.data);
    cursor.beginEditBlock();
    const bool textAfter = !cursor.atBlockEnd();
    // The first paragraph brings its format when it starts the block or when its own mark ends it.
    const bool firstFormatted = cursor.atBlockStart() || c.paragraphs.size() > 1 || c.endsWithParagraphMark;
    const QTextBlockFormat tailBlockFormat = cursor.blockFormat();
    const QTextCharFormat tailCharFormat = cursor.blockCharFormat();
    for (size_t i = 0; i < c.paragraphs.size(); ++i) {
        const Paragraph &paragraph = c.paragraphs[i];
        const QTextBlockFormat &blockFormat = c.blockFormats[paragraph.block];
        const QTextCharFormat &blockCharFormat = c.charFormats[paragraph.charFormat];
        if (i > 0) {
            cursor.insertBlock(blockFormat, blockCharFormat);
        } else if (firstFormatted) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(blockCharFormat);
        }
        const size_t end = i + 1 < c.paragraphs.size() ? c.paragraphs[i + 1].firstPiece : c.pieces.size();
        for (size_t k = paragraph.firstPiece; k < end; ++k) {
            const Piece &piece = c.pieces[k];
            if (piece.picture < 0) {
                cursor.insertText(
                    QString::fromRawData(c.text.constData() + piece.start, piece.length), c.charFormats[piece.format]);
                continue;
            }
            const Picture &picture = c.pictures[piece.picture];
            QTextImageFormat image;
            image.setName(picture.name);
            image.setWidth(picture.size.width());
            image.setHeight(picture.size.height());
            cursor.insertImage(image);
        }
    }
    if (c.endsWithParagraphMark && textAfter)
        cursor.insertBlock(tailBlockFormat, tailCharFormat);
    cursor.endEditBlock();
}

} // namespace rtfdetail
