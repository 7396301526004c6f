#include "booknames.h"

#include "versification.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// Forms that are everyday English words ("Is", "Am", "So") are left out on purpose: "is 5" is not Isaiah 5.
const Scripture::BookNames table[] = {
    {1, 0, "Genesis|Gen|Ge|Gn"},
    {2, 0, "Exodus|Exod|Exo|Ex"},
    {3, 0, "Leviticus|Lev|Le|Lv"},
    {4, 0, "Numbers|Num|Numb|Nu|Nm"},
    {5, 0, "Deuteronomy|Deut|Deu|Dt"},
    {6, 0, "Joshua|Josh|Jos|Jsh"},
    {7, 0, "Judges|Judg|Jdg|Jdgs|Jg"},
    {8, 0, "Ruth|Rut|Rth|Ru"},
    {9, 1, "Samuel|Sam|Sa|Sm"},
    {10, 2, "Samuel|Sam|Sa|Sm"},
    {11, 1, "Kings|Kgs|Kg|Ki|Kin"},
    {12, 2, "Kings|Kgs|Kg|Ki|Kin"},
    {13, 1, "Chronicles|Chron|Chr|Chro|Ch"},
    {14, 2, "Chronicles|Chron|Chr|Chro|Ch"},
    {15, 0, "Ezra|Ezr"},
    {16, 0, "Nehemiah|Neh|Ne"},
    {17, 0, "Esther|Esth|Est|Es"},
    {18, 0, "Job|Jb"},
    {19, 0, "Psalms|Psalm|Ps|Psa|Pss|Psm"},
    {20, 0, "Proverbs|Prov|Pro|Prv|Pr"},
    {21, 0, "Ecclesiastes|Eccl|Eccles|Ecc|Ec|Qoh"},
    {22, 0, "Song of Solomon|Song of Songs|Song|Songs|SoS|Cant|Canticles"},
    {23, 0, "Isaiah|Isa"},
    {24, 0, "Jeremiah|Jer|Je|Jr"},
    {25, 0, "Lamentations|Lam|La"},
    {26, 0, "Ezekiel|Ezek|Eze|Ezk"},
    {27, 0, "Daniel|Dan|Da|Dn"},
    {28, 0, "Hosea|Hos|Ho"},
    {29, 0, "Joel|Jl"},
    {30, 0, "Amos|Amo"},
    {31, 0, "Obadiah|Obad|Oba|Ob"},
    {32, 0, "Jonah|Jon|Jnh"},
    {33, 0, "Micah|Mic|Mc"},
    {34, 0, "Nahum|Nah|Na"},
    {35, 0, "Habakkuk|Hab|Hb"},
    {36, 0, "Zephaniah|Zeph|Zep|Zp"},
    {37, 0, "Haggai|Hag|Hg"},
    {38, 0, "Zechariah|Zech|Zec|Zc"},
    {39, 0, "Malachi|Mal|Ml"},
    {40, 0, "Matthew|Matt|Mat|Mt"},
    {41, 0, "Mark|Mrk|Mar|Mk"},
    {42, 0, "Luke|Luk|Lk"},
    {43, 0, "John|Joh|Jhn|Jn"},
    {44, 0, "Acts|Acts of the Apostles|Act|Ac"},
    {45, 0, "Romans|Rom|Ro|Rm"},
    {46, 1, "Corinthians|Cor|Co"},
    {47, 2, "Corinthians|Cor|Co"},
    {48, 0, "Galatians|Gal|Ga"},
    {49, 0, "Ephesians|Eph|Ephes"},
    {50, 0, "Philippians|Phil|Php|Pp"},
    {51, 0, "Colossians|Col"},
    {52, 1, "Thessalonians|Thess|Thes|Th"},
    {53, 2, "Thessalonians|Thess|Thes|Th"},
    {54, 1, "Timothy|Tim|Ti"},
    {55, 2, "Timothy|Tim|Ti"},
    {56, 0, "Titus|Tit"},
    {57, 0, "Philemon|Philem|Phlm|Phm"},
    {58, 0, "Hebrews|Heb"},
    {59, 0, "James|Jas|Jam|Jm"},
    {60, 1, "Peter|Pet|Pe|Pt"},
    {61, 2, "Peter|Pet|Pe|Pt"},
    {62, 1, "John|Joh|Jhn|Jn|Jo"},
    {63, 2, "John|Joh|Jhn|Jn|Jo"},
    {64, 3, "John|Joh|Jhn|Jn|Jo"},
    {65, 0, "Jude|Jd"},
    {66, 0, "Revelation|Revelations|Rev|Re|Rv|Apocalypse"},
};

QString key(int number, QStringView stem)
{
    return QString::number(number) + QLatin1Char('|') + stem.toString().toCaseFolded();
}

struct Lookup
{
    QHash<QString, int> books;
    int longestStem = 1;
};

const Lookup &lookup()
{
    static const Lookup built = [] {
        Lookup made;
        for (const Scripture::BookNames &row : table) {
            for (const QString &form : QString::fromLatin1(row.forms).split(QLatin1Char('|'))) {
                made.books.insert(key(row.number, form), row.book);
                made.longestStem = std::max(made.longestStem, int(form.count(QLatin1Char(' '))) + 1);
            }
        }
        return made;
    }();
    return built;
}

} // namespace

namespace Scripture {

std::span<const BookNames> bookNameTable()
{
    return table;
}

QString bookName(int book)
{
    if (book < 1 || book > bookCount)
        return {};
    const BookNames &row = table[book - 1];
    const QString name = QString::fromLatin1(row.forms).section(QLatin1Char('|'), 0, 0);
    return row.number ? QString::number(row.number) + QLatin1Char(' ') + name : name;
}

int findBook(int number, QStringView stem)
{
    return lookup().books.value(key(number, stem));
}

int longestStem()
{
    return lookup().longestStem;
}

} // namespace Scripture
