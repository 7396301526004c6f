#include "rtfkeywords.h"

#include <QTextFrameFormat>

#include <tuple>
#include <utility>

namespace rtfdetail {

const std::unordered_map<std::string_view, Keyword> &keywords()
{
    static const std::unordered_map<std::string_view, Keyword> table = [] {
        std::unordered_map<std::string_view, Keyword> t;
        const std::pair<std::string_view, Kw> words[] = {
            {"ansi", Kw::Ansi},
            {"mac", Kw::Mac},
            {"pc", Kw::Pc},
            {"pca", Kw::Pca},
            {"ansicpg", Kw::AnsiCpg},
            {"deff", Kw::Deff},
            {"fonttbl", Kw::FontTable},
            {"colortbl", Kw::ColorTable},
            {"f", Kw::F},
            {"fcharset", Kw::FCharset},
            {"cpg", Kw::Cpg},
            {"red", Kw::Red},
            {"green", Kw::Green},
            {"blue", Kw::Blue},
            {"u", Kw::U},
            {"uc", Kw::Uc},
            {"b", Kw::B},
            {"i", Kw::I},
            {"ulnone", Kw::UlNone},
            {"strike", Kw::Strike},
            {"striked", Kw::Strike},
            {"fs", Kw::Fs},
            {"cf", Kw::Cf},
            {"highlight", Kw::Highlight},
            {"cb", Kw::Highlight},
            {"chcbpat", Kw::Highlight},
            {"super", Kw::Super},
            {"sub", Kw::Sub},
            {"nosupersub", Kw::NoSuperSub},
            {"up", Kw::Super}, // raised by half-points: shown as superscript
            {"dn", Kw::Sub},
            {"plain", Kw::Plain},
            {"pard", Kw::Pard},
            {"par", Kw::Par},
            {"sect", Kw::Par},
            {"row", Kw::Row},
            {"nestrow", Kw::Row},
            {"line", Kw::Line},
            {"tab", Kw::Tab},
            {"cell", Kw::Cell},
            {"nestcell", Kw::Cell},
            {"intbl", Kw::InTable},
            {"itap", Kw::Itap},
            {"trowd", Kw::RowDefaults},
            {"cellx", Kw::CellX},
            {"brdrnone", Kw::BorderNone},
            {"brdrnil", Kw::BorderNone},
            {"brdrw", Kw::BorderWidth},
            {"brdrcf", Kw::BorderColor},
            {"clcbpat", Kw::CellShading},
            {"trleft", Kw::RowLeft},
            {"trgaph", Kw::RowGap},
            {"nesttableprops", Kw::NestTableProps},
            {"footnote", Kw::Footnote},
            {"chftn", Kw::FootnoteMark},
            {"shpinst", Kw::ShpInst},
            {"sp", Kw::ShapeProperty},
            {"shptxt", Kw::ShapeText},
            {"pn", Kw::Pn},
            {"pnlvlblt", Kw::PnLevelBullet},
            {"pnlvlbody", Kw::PnLevelBody},
            {"pnlvl", Kw::PnLevel},
            {"pnlvlcont", Kw::PnLevelCont},
            {"pnstart", Kw::PnStart},
            {"pnf", Kw::PnFont},
            {"pnhang", Kw::PnHang},
            {"pntxtb", Kw::PnTextBefore},
            {"pntxta", Kw::PnTextAfter},
            {"pntext", Kw::ListLabel},
            {"listtext", Kw::ListLabel},
            {"listtable", Kw::ListTable},
            {"list", Kw::List},
            {"listlevel", Kw::ListLevel},
            {"levelnfc", Kw::LevelNfc},
            {"levelnfcn", Kw::LevelNfc},
            {"leveltext", Kw::LevelText},
            {"listid", Kw::ListId},
            {"listoverridetable", Kw::ListOverrideTable},
            {"listoverride", Kw::ListOverride},
            {"ls", Kw::Ls},
            {"ilvl", Kw::Ilvl},
            {"ql", Kw::Ql},
            {"qc", Kw::Qc},
            {"qr", Kw::Qr},
            {"qj", Kw::Qj},
            {"qd", Kw::Qj},
            {"li", Kw::Li},
            {"lin", Kw::Li},
            {"ri", Kw::Ri},
            {"rin", Kw::Ri},
            {"fi", Kw::Fi},
            {"sb", Kw::Sb},
            {"sa", Kw::Sa},
            {"page", Kw::Page},
            {"pict", Kw::Pict},
            {"pngblip", Kw::PngBlip},
            {"jpegblip", Kw::JpegBlip},
            {"emfblip", Kw::OtherBlip},
            {"wmetafile", Kw::OtherBlip},
            {"macpict", Kw::OtherBlip},
            {"pmmetafile", Kw::OtherBlip},
            {"dibitmap", Kw::OtherBlip},
            {"wbitmap", Kw::OtherBlip},
            {"picwgoal", Kw::PicWGoal},
            {"pichgoal", Kw::PicHGoal},
            {"picscalex", Kw::PicScaleX},
            {"picscaley", Kw::PicScaleY},
            {"picw", Kw::PicW},
            {"pich", Kw::PicH},
            {"bin", Kw::Bin},
            {"shppict", Kw::ShpPict},
            {"upr", Kw::Upr},
            {"ud", Kw::Ud},
        };
        for (const auto &[name, kw] : words)
            t.emplace(name, Keyword {kw});
        // Words that stand for one value of a property.
        const std::tuple<std::string_view, Kw, char16_t> valued[] = {
            {"clbrdrt", Kw::CellBorder, BorderTop},
            {"clbrdrl", Kw::CellBorder, BorderLeft},
            {"clbrdrb", Kw::CellBorder, BorderBottom},
            {"clbrdrr", Kw::CellBorder, BorderRight},
            {"trbrdrt", Kw::RowBorder, BorderTop},
            {"trbrdrl", Kw::RowBorder, BorderLeft},
            {"trbrdrb", Kw::RowBorder, BorderBottom},
            {"trbrdrr", Kw::RowBorder, BorderRight},
            {"trbrdrh", Kw::RowBorder, BorderInsideH},
            {"trbrdrv", Kw::RowBorder, BorderInsideV},
            {"clmgf", Kw::CellMerge, MergeFirst},
            {"clmrg", Kw::CellMerge, MergeNext},
            {"clvmgf", Kw::CellMerge, MergeVerticalFirst},
            {"clvmrg", Kw::CellMerge, MergeVerticalNext},
            {"pndec", Kw::PnNumbering, 0},
            {"pnucrm", Kw::PnNumbering, 1},
            {"pnlcrm", Kw::PnNumbering, 2},
            {"pnucltr", Kw::PnNumbering, 3},
            {"pnlcltr", Kw::PnNumbering, 4},
            {"pnord", Kw::PnNumbering, 5},
            {"pncard", Kw::PnNumbering, 0},
            {"pnordt", Kw::PnNumbering, 5},
        };
        for (const auto &[name, kw, value] : valued)
            t.emplace(name, Keyword {kw, value});
        for (std::string_view name : {"brdrt", "brdrb", "brdrl", "brdrr", "brdrbtw", "brdrbar", "box"})
            t.emplace(name, Keyword {Kw::ParaBorder});
        const std::pair<std::string_view, QTextFrameFormat::BorderStyle> borderStyles[] = {
            {"brdrs", QTextFrameFormat::BorderStyle_Solid},
            {"brdrth", QTextFrameFormat::BorderStyle_Solid},
            {"brdrsh", QTextFrameFormat::BorderStyle_Solid},
            {"brdrhair", QTextFrameFormat::BorderStyle_Solid},
            {"brdrthtnsg", QTextFrameFormat::BorderStyle_Solid},
            {"brdrtnthsg", QTextFrameFormat::BorderStyle_Solid},
            {"brdrsingle", QTextFrameFormat::BorderStyle_Solid},
            {"brdrdb", QTextFrameFormat::BorderStyle_Double},
            {"brdrtriple", QTextFrameFormat::BorderStyle_Double},
            {"brdrdot", QTextFrameFormat::BorderStyle_Dotted},
            {"brdrdash", QTextFrameFormat::BorderStyle_Dashed},
            {"brdrdashsm", QTextFrameFormat::BorderStyle_Dashed},
            {"brdrdashd", QTextFrameFormat::BorderStyle_DotDash},
            {"brdrdashdd", QTextFrameFormat::BorderStyle_DotDotDash},
            {"brdrinset", QTextFrameFormat::BorderStyle_Inset},
            {"brdroutset", QTextFrameFormat::BorderStyle_Outset},
            {"brdremboss", QTextFrameFormat::BorderStyle_Ridge},
            {"brdrengrave", QTextFrameFormat::BorderStyle_Groove},
        };
        for (const auto &[name, style] : borderStyles)
            t.emplace(name, Keyword {Kw::BorderStyle, char16_t(style)});
        for (std::string_view name : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash",
                 "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t.emplace(name, Keyword {Kw::Ul});
        const std::pair<std::string_view, char16_t> chars[] = {
            {"emdash", 0x2014},
            {"endash", 0x2013},
            {"emspace", 0x2003},
            {"enspace", 0x2002},
            {"qmspace", 0x2005},
            {"bullet", 0x2022},
            {"lquote", 0x2018},
            {"rquote", 0x2019},
            {"ldblquote", 0x201C},
            {"rdblquote", 0x201D},
            {"zwj", 0x200D},
            {"zwnj", 0x200C},
            {"ltrmark", 0x200E},
            {"rtlmark", 0x200F},
        };
        for (const auto &[name, unit] : chars)
            t.emplace(name, Keyword {Kw::Char, unit});
        // Destinations whose content is not body text; any other one a writer marks with \* is skipped too.
        for (std::string_view name : {"info", "stylesheet", "header", "headerl", "headerr", "headerf", "footer",
                 "footerl", "footerr", "footerf", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn",
                 "annotation", "atnid", "atnauthor", "xe", "tc", "txe", "rxe", "fldinst", "nonshppict", "objdata",
                 "revtbl", "rsidtbl", "filetbl", "pnseclvl", "nonesttables", "shprslt", "template", "private",
                 "comment", "bkmkstart", "bkmkend", "falt", "panose", "themedata", "colorschememapping", "latentstyles",
                 "datastore", "xmlnstbl", "generator", "pgdsctbl", "userprops", "docvar"})
            t.emplace(name, Keyword {Kw::SkipDest});
        return t;
    }();
    return table;
}

} // namespace rtfdetail
