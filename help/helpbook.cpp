#include "helpbook.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QString headingAnchor(const QString &heading)
{
    QString anchor;
    bool gap = false;
    for (const QChar c : heading) {
        if (c.isLetterOrNumber()) {
            if (gap && !anchor.isEmpty())
                anchor.append(u'-');
            anchor.append(c.toLower());
            gap = false;
        } else if (c.isSpace() || c == u'-') {
            gap = true;
        }
    }
    return anchor;
}

QString helpPageHtml(const QString &markdown)
{
    QTextDocument document;
    // The page names its own face and size, so it reads the same whatever the viewer's font.
    document.setDefaultFont(QFont(QStringLiteral("Sans Serif"), 10));
    document.setMarkdown(markdown);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0 || block.length() <= 1)
            continue;
        QTextCursor cursor(block);
        // Markdown gives headings no space above; a section needs some to stand apart from the last one.
        QTextBlockFormat spaced = block.blockFormat();
        spaced.setTopMargin(block.blockFormat().headingLevel() == 1 ? 4 : 14);
        spaced.setBottomMargin(4);
        cursor.setBlockFormat(spaced);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({headingAnchor(block.text())});
        cursor.mergeCharFormat(anchor);
    }
    return document.toHtml();
}
