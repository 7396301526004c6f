#pragma once

#include "platform/mainwindowservices.h"

// Main-window services that do nothing and give neutral answers: a test host derives from it and
// overrides only the entry points its test watches, so a new entry point is added here once.
class NullMainWindowServices : public MainWindowServices
{
public:
    void setStatusText(int, const QString &) override { }
    bool OpenDatabase(const QString &) override { return true; }
    void EnableRecordCommands() override { }
    void resetRecordCommands() override { }
    bool isRecordEditing(RecordKind) const override { return false; }
    QFont memoFont() const override { return QFont(); }
    void setMemoFont(const QFont &) override { }
    int gridAlignment() const override { return 3; }
    void setGridResultRatio(double) override { }
    bool showSimpleInfo() const override { return true; }
    int manualStartId() const override { return 1000000; }
};
