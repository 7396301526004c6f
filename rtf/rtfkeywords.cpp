#include "rtfkeywords.h"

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
            {"plain", Kw::Plain},
            {"pard", Kw::Pard},
            {"par", Kw::Par},
            {"sect", Kw::Par},
            {"row", Kw::Par},
            {"nestrow", Kw::Par},
            {"line", Kw::Line},
            {"tab", Kw::Tab},
            {"cell", Kw::Tab},
            {"nestcell", Kw::Tab},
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
            {"bin", Kw::Bin},
            {"shppict", Kw::ShpPict},
            {"upr", Kw::Upr},
            {"ud", Kw::Ud},
        };
        for (const auto &[name, kw] : words)
            t.emplace(name, Keyword {kw});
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
        for (std::string_view name :
            {"info", "stylesheet", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
                "footnote", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "annotation", "atnid",
                "atnauthor", "xe", "tc", "txe", "rxe", "fldinst", "nonshppict", "objdata", "listtable",
                "listoverridetable", "revtbl", "rsidtbl", "filetbl", "pn", "pnseclvl", "template", "private", "comment",
                "bkmkstart", "bkmkend", "falt", "panose", "themedata", "colorschememapping", "latentstyles",
                "datastore", "xmlnstbl", "generator", "pgdsctbl", "userprops", "docvar"})
            t.emplace(name, Keyword {Kw::SkipDest});
        return t;
    }();
    return table;
}

} // namespace rtfdetail
