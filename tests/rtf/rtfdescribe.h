#pragma once

#include <QFontInfo>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>

// One line per document: paragraphs joined by ¶, each "<paragraph format>" then "[text|character format]"
// runs; a table "{cell|cell/cell|cell}". Defaults are left out (left alignment, no margins, 12 pt, the
// document's own font family).

inline QString describeBlock(const QTextBlock &block, const QString &defaultFamily);

inline QString describeFrame(QTextFrame::iterator it, const QString &defaultFamily)
{
    QStringList parts;
    for (; !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            QStringList rows;
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c)
                    cells << describeFrame(table->cellAt(r, c).begin(), defaultFamily);
                rows << cells.join(u'|');
            }
            parts << "{" + rows.join(u'/') + "}";
        } else if (it.currentBlock().isValid()) {
            parts << describeBlock(it.currentBlock(), defaultFamily);
        }
    }
    return parts.join(u'¶');
}

inline QString describe(const QTextDocument &doc)
{
    return describeFrame(doc.rootFrame()->begin(), doc.defaultFont().family());
}

inline QString describeBlock(const QTextBlock &block, const QString &defaultFamily)
{
    {
        const QTextBlockFormat bf = block.blockFormat();
        QStringList para;
        if (bf.hasProperty(QTextFormat::BlockAlignment)) {
            const Qt::Alignment h = bf.alignment() & Qt::AlignHorizontal_Mask;
            para << (h & Qt::AlignHCenter ? "qc" : h & Qt::AlignJustify ? "qj" : h & Qt::AlignRight ? "qr" : "ql");
        }
        const std::pair<const char *, double> margins[] = {{"li", bf.leftMargin()}, {"ri", bf.rightMargin()},
            {"fi", bf.textIndent()}, {"sb", bf.topMargin()}, {"sa", bf.bottomMargin()}};
        for (const auto &[name, value] : margins) {
            if (value != 0)
                para << QStringLiteral("%1=%2").arg(name).arg(value);
        }
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            para << "page";
        if (const QTextList *list = block.textList())
            para << QStringLiteral("list%1:%2").arg(list->format().indent()).arg(list->itemText(block));
        QString out = para.isEmpty() ? QString() : "<" + para.join(' ') + ">";
        QString runText;
        QString runProps;
        const auto flush = [&] {
            if (!runText.isEmpty() || !runProps.isEmpty())
                out += "[" + runText + (runProps.isEmpty() ? "" : "|" + runProps) + "]";
            runText.clear();
            runProps.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            QStringList props;
            if (cf.isImageFormat()) {
                const QTextImageFormat image = cf.toImageFormat();
                flush();
                out += QStringLiteral("[img %1x%2]").arg(image.width()).arg(image.height());
                continue;
            }
            const QStringList families = cf.fontFamilies().toStringList();
            // The writer names the default family as the installed family Qt draws it in.
            if (!families.isEmpty() && families.first() != defaultFamily
                && families.first() != QFontInfo(QFont(defaultFamily)).family())
                props << families.first();
            if (cf.hasProperty(QTextFormat::FontPointSize) && cf.fontPointSize() != 12)
                props << QString::number(cf.fontPointSize()) + "pt";
            if (cf.fontWeight() > QFont::Medium)
                props << "b";
            if (cf.fontItalic())
                props << "i";
            if (cf.fontUnderline())
                props << "u";
            if (cf.fontStrikeOut())
                props << "s";
            if (cf.foreground().style() != Qt::NoBrush)
                props << "fg=" + cf.foreground().color().name();
            if (cf.background().style() != Qt::NoBrush)
                props << "bg=" + cf.background().color().name();
            if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                props << "sup";
            if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript)
                props << "sub";
            const QString joined = props.join(' ');
            if (joined != runProps)
                flush();
            runProps = joined;
            runText += it.fragment().text().replace(QChar::LineSeparator, u'↵');
        }
        flush();
        return out;
    }
}
