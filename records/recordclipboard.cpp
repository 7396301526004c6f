#include "recordclipboard.h"

#include "handoffhtml.h"
#include "platform/accessiblenames.h"
#include "platform/errordisplay.h"
#include "platform/prompts.h"
#include "recordrenderer.h"
#include "rtf/rtfwriter.h"
#include "search/searchrunner.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QUrl>

QString copyButtonCaption(int clipboardCount)
{
    return clipboardCount > 0 ? QString::asprintf(" &Copy (%d) ", clipboardCount) : QStringLiteral("    &Copy    ");
}

void appendDocument(QTextDocument *target, const QTextDocument &source)
{
    // Pictures live in the document's resources, which a fragment does not carry.
    QSet<QString> pictures;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                pictures.insert(format.toImageFormat().name());
        }
    }
    for (const QString &name : pictures) {
        const QVariant picture = source.resource(QTextDocument::ImageResource, QUrl(name));
        if (picture.isValid())
            target->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    }
    QTextCursor end(target);
    end.movePosition(QTextCursor::End);
    end.insertFragment(QTextDocumentFragment(&source));
}

namespace {

const QString rtfType = QStringLiteral("text/rtf");
const QString applicationRtfType = QStringLiteral("application/rtf");
const QString htmlType = QStringLiteral("text/html");
const QString plainType = QStringLiteral("text/plain");

} // namespace

RecordTextMimeData::RecordTextMimeData(std::shared_ptr<const QTextDocument> document)
    : m_document(std::move(document))
{ }

QStringList RecordTextMimeData::formats() const
{
    return {rtfType, applicationRtfType, htmlType, plainType};
}

bool RecordTextMimeData::hasFormat(const QString &mimeType) const
{
    return formats().contains(mimeType);
}

QVariant RecordTextMimeData::retrieveData(const QString &mimeType, QMetaType type) const
{
    if (mimeType == rtfType || mimeType == applicationRtfType) {
        if (!m_rtf)
            m_rtf = writeRtf(m_document.get());
        return *m_rtf;
    }
    if (mimeType == htmlType)
        return handOffHtml(*m_document);
    if (mimeType == plainType)
        return handOffPlainText(*m_document);
    return QMimeData::retrieveData(mimeType, type);
}

RecordClipboard::RecordClipboard(const SearchRunner &search, RecordRenderer &renderer, QObject *parent)
    : QObject(parent)
    , m_search(search)
    , m_renderer(renderer)
    , m_document(std::make_shared<QTextDocument>())
{
    m_document->setObjectName(QStringLiteral("RichEditClipboard"));
    m_document->setUndoRedoEnabled(false);
}

void RecordClipboard::setButtons(QAbstractButton *copy, QAbstractButton *clear)
{
    m_copyButton = copy;
    if (copy)
        connect(copy, &QAbstractButton::clicked, this, guarded([this] { ToolBtnCopyClick(); }));
    if (clear)
        connect(clear, &QAbstractButton::clicked, this, guarded([this] { ToolBtnClearClick(); }));
}

void RecordClipboard::setCopyCaption(const QString &caption)
{
    m_copyButton->setText(caption);
    m_copyButton->setAccessibleName(spokenCaption(caption));
}

void RecordClipboard::ToolBtnCopyClick()
{
    // Rendering goes to the scratch buffer first, so a failure leaves the record clipboard as it was.
    const int n = m_search.chosenKind() == RecordKind::Illustrations ? m_renderer.CopyCurrentIllustration()
                                                                     : m_renderer.CopyCurrentSermon();
    if (n <= 0) {
        prompts().showMessage(QStringLiteral("Unable to copy data to clipboard - no selected records"));
        return;
    }
    if (m_count <= 0)
        m_document->clear();
    appendDocument(m_document.get(), *m_renderer.scratchBuffer());
    m_count += n;
    QGuiApplication::clipboard()->setMimeData(new RecordTextMimeData(m_document));
    if (m_copyButton)
        setCopyCaption(copyButtonCaption(m_count));
}

void RecordClipboard::ToolBtnClearClick()
{
    QGuiApplication::clipboard()->clear();
    if (m_copyButton)
        setCopyCaption(copyButtonCaption(0));
    m_count = 0;
    m_document->clear();
}
