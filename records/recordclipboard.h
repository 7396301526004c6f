#pragma once

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextDocument>

#include <memory>

class QAbstractButton;
class RecordRenderer;
class SearchRunner;

// The caption of the Copy button: "    &Copy    " while the record clipboard is empty, else the count.
QString copyButtonCaption(int clipboardCount);

// Appends a document's content at the end of target with its formatting and its pictures.
void appendDocument(QTextDocument *target, const QTextDocument &source);

// A document on the system clipboard as RTF ("text/rtf" and "application/rtf"), HTML and plain text. A format is
// written when a program first asks for it, not when the document is put on the clipboard. The document must
// not change while the clipboard holds it.
class RecordTextMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit RecordTextMimeData(std::shared_ptr<const QTextDocument> document);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    std::shared_ptr<const QTextDocument> m_document;
    mutable std::optional<QByteArray> m_rtf;
};

// The record clipboard: the record texts copied since start-up or the last Clear, and their count, with
// the Copy and Clear commands of the search toolbar. The count is the only authority: at 0 the clipboard
// is empty, whatever the document held. Search, edits, print and export never change it.
class RecordClipboard : public QObject
{
    Q_OBJECT

public:
    RecordClipboard(const SearchRunner &search, RecordRenderer &renderer, QObject *parent = nullptr);

    // ToolBtnCopy and ToolBtnClear of the search toolbar; their clicks run the handlers below.
    void setButtons(QAbstractButton *copy, QAbstractButton *clear);

    // The record clipboard's document (object name RichEditClipboard).
    const QTextDocument &document() const { return *m_document; }
    // How many records were added since the clipboard was last cleared.
    int count() const { return m_count; }

    // Adds the current record of the results of the table type chosen on the search page.
    void ToolBtnCopyClick();
    // Empties the system clipboard and the record clipboard.
    void ToolBtnClearClick();

private:
    void setCopyCaption(const QString &caption);

    const SearchRunner &m_search;
    RecordRenderer &m_renderer;
    QPointer<QAbstractButton> m_copyButton;
    // Shared with what the system clipboard holds: a Copy changes it only just before it puts a new one there.
    std::shared_ptr<QTextDocument> m_document;
    int m_count = 0;
};
