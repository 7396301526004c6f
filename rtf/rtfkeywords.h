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
    PicW,
    PicH,
    Bin,
    ShpPict,
    Upr,
    Ud,
    SkipDest,
    // Tables
    InTable,
    Itap,
    RowDefaults,
    CellX,
    Cell,
    Row,
    CellBorder, // param: the side, see BorderSide
    RowBorder,
    ParaBorder,
    BorderStyle, // param: QTextFrameFormat::BorderStyle
    BorderNone,
    BorderWidth,
    BorderColor,
    CellShading,
    CellMerge, // param: see CellMergeFlag
    RowLeft,
    RowGap,
    NestTableProps,
    // Notes, shapes, old and new lists
    Footnote,
    FootnoteMark,
    ShpInst,
    ShapeProperty,
    ShapeText,
    Pn,
    PnLevelBullet,
    PnLevelBody,
    PnLevel,
    PnLevelCont,
    PnNumbering, // param: the numbering kind, as \levelnfc numbers it
    PnStart,
    PnFont,
    PnHang,
    PnTextBefore,
    PnTextAfter,
    ListLabel, // \pntext and \listtext: the label a writer wrote out
    ListTable,
    List,
    ListLevel,
    LevelNfc,
    LevelText,
    ListId,
    ListOverrideTable,
    ListOverride,
    Ls,
    Ilvl,
};

enum BorderSide : quint8
{
    BorderTop,
    BorderLeft,
    BorderBottom,
    BorderRight,
    BorderInsideH, // rows only
    BorderInsideV,
};

enum CellMergeFlag : quint8
{
    MergeFirst = 1,
    MergeNext = 2,
    MergeVerticalFirst = 4,
    MergeVerticalNext = 8,
};

struct Keyword
{
    Kw kw;
    char16_t unit = 0; // for Kw::Char; the fixed parameter of the words that stand for a value
};

// The control words the reader acts on, by name; every other word is ignored.
const std::unordered_map<std::string_view, Keyword> &keywords();

} // namespace rtfdetail
