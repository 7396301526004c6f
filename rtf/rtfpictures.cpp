// Pictures: PNG and JPEG as they are, bitmaps as PNG, and a placeholder for what cannot be drawn.
#include "rtfparser.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

namespace rtfdetail {

namespace {

constexpr int MaxPlaceholderSide = 1024;

// A bitmap without its file header (\dibitmap) as a BMP file.
QByteArray bmpFromDib(const QByteArray &dib)
{
    if (dib.size() < 40)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    const quint16 bitCount = qFromLittleEndian<quint16>(p + 14);
    const quint32 compression = qFromLittleEndian<quint32>(p + 16);
    const quint32 colorsUsed = qFromLittleEndian<quint32>(p + 32);
    if (headerSize < 40 || headerSize > quint32(dib.size()) || colorsUsed > 256)
        return {};
    const quint32 palette = colorsUsed ? colorsUsed : (bitCount <= 8 ? 1u << bitCount : 0u);
    const quint32 masks = compression == 3 && headerSize == 40 ? 12 : 0;
    const quint32 offset = 14 + headerSize + palette * 4 + masks;
    QByteArray bmp("BM");
    uchar field[4];
    qToLittleEndian<quint32>(quint32(14 + dib.size()), field);
    bmp.append(reinterpret_cast<const char *>(field), 4);
    bmp.append(4, '\0');
    qToLittleEndian<quint32>(offset, field);
    bmp.append(reinterpret_cast<const char *>(field), 4);
    return bmp + dib;
}

// A grey frame with a cross, where a picture stands that cannot be drawn.
QByteArray placeholderPng(QSize size)
{
    QImage image(
        size.boundedTo(QSize(MaxPlaceholderSide, MaxPlaceholderSide)).expandedTo(QSize(2, 2)), QImage::Format_RGB32);
    image.fill(QColor(0xf0, 0xf0, 0xf0));
    {
        QPainter painter(&image);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
        painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
        painter.drawLine(image.rect().bottomLeft(), image.rect().topRight());
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

void RtfParser::finishPicture()
{
    QByteArray data = std::move(m_pictData);
    m_pictData = QByteArray();
    bool png = m_pictType == PictureType::Png && data.startsWith("\x89PNG\r\n\x1a\n");
    const bool jpeg = m_pictType == PictureType::Jpeg && data.startsWith("\xFF\xD8\xFF");
    if (m_pictType == PictureType::Dib) {
        // Drawn as the bitmap it is, kept as a PNG.
        QImage image;
        if (image.loadFromData(bmpFromDib(data), "BMP")) {
            data.clear();
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            png = image.save(&buffer, "PNG");
        }
    }
    Picture picture;
    QSizeF size;
    if (png || jpeg) {
        QBuffer buffer;
        buffer.setData(data);
        QImageReader reader(&buffer, png ? "png" : "jpeg");
        const QSize intrinsic = reader.size();
        if (!intrinsic.isValid() || intrinsic.isEmpty())
            return;
        size = QSizeF(m_picWGoal > 0 ? m_picWGoal / TwipsPerPixel : intrinsic.width(),
            m_picHGoal > 0 ? m_picHGoal / TwipsPerPixel : intrinsic.height());
    } else if (m_pictType == PictureType::Other && !data.isEmpty()) {
        // A metafile's own size is in hundredths of a millimetre.
        constexpr double HimetricPerPixel = 2540.0 / 96.0;
        size = QSizeF(m_picWGoal > 0 ? m_picWGoal / TwipsPerPixel : m_picW / HimetricPerPixel,
            m_picHGoal > 0 ? m_picHGoal / TwipsPerPixel : m_picH / HimetricPerPixel);
        if (size.width() < 1 || size.height() < 1)
            size = QSizeF(96, 96);
        picture.words = std::move(m_pictWords);
        picture.original = std::move(data);
        data = placeholderPng(QSizeF(size.width() * m_picScaleX / 100.0, size.height() * m_picScaleY / 100.0).toSize());
    } else {
        return;
    }
    // Named by content, so that several bodies in one document never clash and equal pictures are stored once.
    const QByteArray &identity = picture.original.isEmpty() ? data : picture.original;
    picture.name = QStringLiteral("rtf-image-%1.%2")
                       .arg(QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex()),
                           jpeg ? QStringLiteral("jpg") : QStringLiteral("png"));
    picture.data = std::move(data);
    picture.size = QSizeF(size.width() * m_picScaleX / 100.0, size.height() * m_picScaleY / 100.0);
    closeRun();
    pieces().push_back(Piece {charFormatIndex(m_g->ch), int(m_content.pictures.size())});
    m_content.pictures.push_back(std::move(picture));
}

} // namespace rtfdetail
