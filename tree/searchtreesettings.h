#pragma once

#include "searchtreeformat.h"

#include <QStringList>

#include <concepts>

// What the tree needs of the settings file to read its section: the key names of a section in file
// order, and a key's text (TSettingsIniFile has both).
template<typename Ini>
concept SearchTreeSettingsReader = requires(const Ini &ini, const QString &text)
{
    {
        ini.ReadSection(text)
        } -> std::convertible_to<QStringList>;
    {
        ini.ReadString(text, text, text)
        } -> std::convertible_to<QString>;
};

// What the tree needs of the settings file to write its section.
template<typename Ini>
concept SearchTreeSettingsWriter = requires(Ini &ini, const QString &text)
{
    ini.EraseSection(text);
    ini.WriteString(text, text, text);
};

// Every key of the tree's section with its text, in file order.
template<SearchTreeSettingsReader Ini> SettingsValues readSearchTreeSection(const Ini &ini)
{
    const QString section = searchTreeSection();
    SettingsValues values;
    for (const QString &key : ini.ReadSection(section))
        values.append({key, ini.ReadString(section, key, QString())});
    return values;
}

// Replaces the tree's section with values.
template<SearchTreeSettingsWriter Ini> void writeSearchTreeSection(Ini &ini, const SettingsValues &values)
{
    const QString section = searchTreeSection();
    ini.EraseSection(section);
    for (const auto &[key, value] : values)
        ini.WriteString(section, key, value);
}
