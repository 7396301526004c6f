#pragma once

#include "searchtreeformat.h"

// The settings file as the tree reads and writes it: one section at a time. The main window hands
// its open settings object over through an adapter.
class SearchTreeSettings
{
public:
    virtual ~SearchTreeSettings() = default;

    // Every key of the section with its value, in file order; empty when the section is missing.
    virtual SettingsValues ReadSectionValues(const QString &section) = 0;
    virtual void EraseSection(const QString &section) = 0;
    virtual void WriteString(const QString &section, const QString &key, const QString &value) = 0;
};
