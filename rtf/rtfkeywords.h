#pragma once

#include <QtGlobal>

#include <string_view>
#include <unordered_map>

namespace rtfdetail {

enum class Kw : quint8
{
    Unknown,
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    FontTable,
    ColorTable,
    F,
    FCharset,
    Cpg,
    Red,
    Green,
    Blue,
    U,
    Uc,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Fs,
    Cf,
    Highlight,
    Super,
    Sub,
    NoSuperSub,
    Plain,
    Pard,
    Par,
    Line,
    Tab,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Page,
    Char, // a control word that stands for one character (\lquote, \emdash, ...); the character is in unit
    Pict,
    PngBlip,
    JpegBlip,
    OtherBlip,
    PicWGoal,
    PicHGoal,
    PicScaleX,
    PicScaleY,
    Bin,
    ShpPict,
    Upr,
    Ud,
    SkipDest,
};

struct Keyword
{
    Kw kw;
    char16_t unit = 0; // for Kw::Char
};

// The control words the reader acts on, by name; every other word is ignored.
const std::unordered_map<std::string_view, Keyword> &keywords();

} // namespace rtfdetail
