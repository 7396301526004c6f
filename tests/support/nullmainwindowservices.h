#pragma once

#include "platform/mainwindowservices.h"

// Main-window services that do nothing and give neutral answers: a test host derives from it and
// overrides only the entry points its test watches, so a new entry point is added here once.
class NullMainWindowServices : public MainWindowServices
{
public:
    void ExecuteSearch(int, const QString &) override { }
    void setPendingValue(int, const QString &) override { }
    void EnableRecordCommands() override { }
    void SetResultsViewType(int) override { }
    bool OpenDatabase(const QString &) override { return true; }
    void setStatusText(int, const QString &) override { }
    RecordKind currentRecordKind() const override { return RecordKind::Illustrations; }
    int chosenTableType() const override { return 0; }
    int manualStartId() const override { return 1000000; }
    QFont memoFont() const override { return QFont(); }
    void setMemoFont(const QFont &) override { }
    int RenderAllIllustrations() override { return 0; }
    int RenderAllSermons() override { return 0; }
    int RenderSelectedIllustrations() override { return 0; }
    int RenderSelectedSermons() override { return 0; }
    QTextDocument *renderBuffer() override { return nullptr; }
    int clipboardCount() const override { return 0; }
    const QTextDocument *recordClipboard() const override { return nullptr; }
};
