#pragma once

#include "app/appwindows.h"
#include "platform/prompts.h"
#include "support/scriptedprompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The program's folder for one test function: a new temporary folder made current (the default database is
// found from there), the scripted prompts installed, and on close the windows destroyed and every prompt
// checked.
class AppTestFolder
{
protected:
    void openFolder()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir::setCurrent(m_dir->path()));
        m_scripted = std::make_unique<ScriptedPrompts>();
        m_scope = std::make_unique<PromptsScope>(*m_scripted);
    }

    void closeFolder()
    {
        destroyApplicationWindows();
        QVERIFY2(m_scripted->problems().isEmpty(), qPrintable(m_scripted->problems()));
        m_scope.reset();
        m_scripted.reset();
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

    QString iniPath() const { return m_dir->filePath(QStringLiteral("NUV.INI")); }

    void writeIni(const QString &text) const
    {
        QFile ini(iniPath());
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_scripted;
    std::unique_ptr<PromptsScope> m_scope;
};
