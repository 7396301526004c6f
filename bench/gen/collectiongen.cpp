#include "collectiongen.h"

#include "scripture/booknames.h"
#include "scripture/versification.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/schema.h"
#include "store/textindex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// Bump when the generated content changes, so that cached collections of an older generator are not reused.
constexpr int generatorVersion = 7;

// splitmix64: fast, and the same sequence on every platform for the same seed.
class Random
{
public:
    explicit Random(std::uint64_t seed)
        : m_state(seed)
    { }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int below(int n) { return int(next() % std::uint64_t(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    std::string_view pick(std::span<const std::string_view> items)
    {
        return items[std::size_t(below(int(items.size())))];
    }

private:
    std::uint64_t m_state;
};

// No word here contains "grace": the benchmarks count bodies that do, and only graceSentences put it there.
constexpr std::string_view proseWords[] = {"the", "a", "and", "of", "to", "in", "he", "she", "they", "was", "were",
    "had", "that", "with", "for", "on", "at", "his", "her", "their", "from", "but", "not", "all", "one", "who", "when",
    "there", "out", "into", "old", "man", "woman", "child", "boy", "girl", "mother", "father", "friend", "neighbour",
    "stranger", "farmer", "teacher", "doctor", "nurse", "soldier", "sailor", "miner", "baker", "builder", "shepherd",
    "pastor", "village", "town", "church", "school", "house", "road", "river", "field", "hill", "harbour", "station",
    "garden", "kitchen", "door", "window", "table", "letter", "book", "bread", "water", "lamp", "bridge", "boat",
    "morning", "evening", "night", "winter", "summer", "storm", "rain", "snow", "fire", "light", "dark", "long",
    "small", "quiet", "hard", "kind", "poor", "young", "last", "first", "whole", "strong", "weary", "came", "went",
    "said", "asked", "told", "found", "lost", "gave", "took", "kept", "left", "waited", "walked", "carried", "opened",
    "closed", "remembered", "forgot", "prayed", "sang", "wrote", "read", "built", "mended", "planted", "watched",
    "listened", "laughed", "wept", "returned", "stayed", "years", "days", "hours", "every", "never", "always", "again",
    "still", "only", "even", "just", "later", "hope", "faith", "love", "peace", "mercy", "truth", "trust", "joy",
    "sorrow", "fear", "courage", "patience", "kindness", "promise", "heart", "hands", "voice", "name", "word", "gift",
    "debt", "price", "way", "home", "because", "while", "after", "before", "until", "although", "so", "then", "now",
    "once", "nothing", "something", "everything", "nobody", "everyone", "himself", "herself", "together", "alone",
    "across", "beside", "under", "over", "through", "toward", "behind", "along", "beyond", "within", "without"};

// Made-up words of one to three syllables for the long tail of the vocabulary. No word of the bodies has a "z",
// so a word with one is missing from every body.
constexpr std::string_view onsets[] = {"b", "br", "c", "ch", "cl", "d", "dr", "f", "fl", "g", "gl", "h", "j", "k", "l",
    "m", "n", "p", "pl", "pr", "r", "s", "sh", "sl", "st", "t", "th", "tr", "v", "w"};
constexpr std::string_view nuclei[] = {"a", "e", "i", "o", "u", "ai", "ea", "ou", "oa", "ie"};
constexpr std::string_view codas[] = {"", "", "n", "r", "l", "s", "th", "nd", "st", "m", "ck", "ll"};

constexpr int vocabularySize = 200000;

// The words of the bodies ranked by frequency as in real prose (Zipf's law: the word of rank r comes with a
// weight of 1/r): the common words first, then a long tail of rare made-up ones, so that a text index meets
// terms of every frequency, down to a handful of rows.
class Vocabulary
{
public:
    Vocabulary()
    {
        std::unordered_set<std::string> seen;
        for (std::string_view word : proseWords) {
            m_words.emplace_back(word);
            seen.emplace(word);
        }
        Random random(0x70c4b0ULL);
        while (m_words.size() < std::size_t(vocabularySize)) {
            std::string word;
            const int syllables = random.between(1, 3);
            for (int i = 0; i < syllables; ++i) {
                word += random.pick(onsets);
                word += random.pick(nuclei);
                word += random.pick(codas);
            }
            // "grace" stays in the bodies that the benchmarks count, only.
            if (word.size() < 3 || word.find("grace") != std::string::npos || !seen.insert(word).second)
                continue;
            m_words.push_back(std::move(word));
        }
        double total = 0;
        for (std::size_t rank = 1; rank <= m_words.size(); ++rank) {
            total += 1.0 / double(rank);
            m_cumulative.push_back(total);
        }
        for (double &weight : m_cumulative)
            weight /= total;
    }

    std::string_view pick(Random &random) const
    {
        const double u = double(random.next() >> 11) * 0x1.0p-53;
        const auto found = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), u);
        const std::size_t rank = std::min(std::size_t(found - m_cumulative.begin()), m_words.size() - 1);
        return m_words[rank];
    }

private:
    std::vector<std::string> m_words;
    std::vector<double> m_cumulative;
};

const Vocabulary &vocabulary()
{
    static const Vocabulary words;
    return words;
}

constexpr std::string_view graceSentences[]
    = {"It was grace, and nothing less.", "Grace met him at the door before he could finish his speech.",
        "She called it grace, because she had done nothing to earn it.",
        "That winter the whole village learned what grace costs the giver.",
        "Years later he still spoke of that morning as the day grace found him."};

constexpr std::string_view emphasisPhrases[] = {"nothing was wasted", "the door was still open",
    "someone had been watching all along", "the light was enough", "he had kept his word", "it was never too late"};

constexpr std::string_view firstNames[]
    = {"Margaret", "Thomas", "Alice", "Harold", "Ian", "Winifred", "Gerald", "Eleanor", "Catriona", "Douglas", "Robert",
        "Samuel", "Arthur", "Joan", "Nadia", "Peter", "Miriam", "Daniel", "Helen", "Simon", "Ruth", "James", "Agnes",
        "Walter", "Lydia", "Hugh", "Esther", "Colin", "Martha", "Owen", "Grace", "Felix"};

constexpr std::string_view surnames[] = {"Ellison", "Brand", "Rennard", "Finch", "MacCready", "Hale", "Pike", "Brook",
    "Bell", "Wren", "Hume", "Adeyemi", "Beddow", "Pritchard", "Brenner", "Vance", "Stoke", "Okafor", "Marsh",
    "Achterberg", "Calloway", "Whitfield", "Thornton", "Lowe", "Carrick", "Dunmore", "Ashby", "Fairlie", "Morrow",
    "Quayle", "Tennant", "Garside", "Holloway", "Kerr", "Lindqvist", "Mbeki", "Nairn", "Osei", "Penrose", "Rowe"};

constexpr std::string_view sourceFirst[] = {"Harbour", "Village", "Pit", "Island", "Chapel", "Farmhouse", "Roadside",
    "Ward", "Fireside", "Market", "Hillside", "Riverbank", "Lamplight", "Workshop", "Railway", "Orchard", "Moorland",
    "Parish", "Lighthouse", "Schoolroom"};

constexpr std::string_view sourceSecond[] = {"Stories", "Chronicles", "Voices", "Diaries", "Memories", "Talks", "Notes",
    "Sketches", "Letters", "Yarns", "Parables", "Sayings", "Portraits", "Journals", "Reflections"};

struct BibleBook
{
    std::string_view name;
    int chapters;
};

constexpr BibleBook bibleBooks[] = {{"Genesis", 50}, {"Exodus", 40}, {"Leviticus", 27}, {"Numbers", 36},
    {"Deuteronomy", 34}, {"Joshua", 24}, {"Judges", 21}, {"Ruth", 4}, {"1 Samuel", 31}, {"2 Samuel", 24},
    {"1 Kings", 22}, {"2 Kings", 25}, {"1 Chronicles", 29}, {"2 Chronicles", 36}, {"Ezra", 10}, {"Nehemiah", 13},
    {"Esther", 10}, {"Job", 42}, {"Psalm", 150}, {"Proverbs", 31}, {"Ecclesiastes", 12}, {"Song of Songs", 8},
    {"Isaiah", 66}, {"Jeremiah", 52}, {"Lamentations", 5}, {"Ezekiel", 48}, {"Daniel", 12}, {"Hosea", 14}, {"Joel", 3},
    {"Amos", 9}, {"Obadiah", 1}, {"Jonah", 4}, {"Micah", 7}, {"Nahum", 3}, {"Habakkuk", 3}, {"Zephaniah", 3},
    {"Haggai", 2}, {"Zechariah", 14}, {"Malachi", 4}, {"Matthew", 28}, {"Mark", 16}, {"Luke", 24}, {"John", 21},
    {"Acts", 28}, {"Romans", 16}, {"1 Corinthians", 16}, {"2 Corinthians", 13}, {"Galatians", 6}, {"Ephesians", 6},
    {"Philippians", 4}, {"Colossians", 4}, {"1 Thessalonians", 5}, {"2 Thessalonians", 3}, {"1 Timothy", 6},
    {"2 Timothy", 4}, {"Titus", 3}, {"Philemon", 1}, {"Hebrews", 13}, {"James", 5}, {"1 Peter", 5}, {"2 Peter", 3},
    {"1 John", 5}, {"2 John", 1}, {"3 John", 1}, {"Jude", 1}, {"Revelation", 22}};

// Topic names: single words and the two-word forms a compiler of such a collection would use.
constexpr std::string_view topicWords[] = {"Abiding", "Acceptance", "Adoption", "Adversity", "Advent", "Ambition",
    "Angels", "Anger", "Anxiety", "Apathy", "Assurance", "Atonement", "Attitude", "Baptism", "Beauty", "Belief",
    "Belonging", "Bereavement", "Bible", "Bitterness", "Blessing", "Boldness", "Brokenness", "Burdens", "Busyness",
    "Calling", "Care", "Change", "Character", "Charity", "Cheerfulness", "Children", "Choices", "Christmas", "Church",
    "Comfort", "Commitment", "Communion", "Community", "Compassion", "Complacency", "Confession", "Confidence",
    "Conscience", "Contentment", "Conversion", "Conviction", "Courage", "Covenant", "Creation", "Cross", "Death",
    "Decisions", "Dedication", "Dependence", "Depression", "Despair", "Devotion", "Diligence", "Direction",
    "Discernment", "Discipleship", "Discipline", "Discouragement", "Doubt", "Duty", "Easter", "Encouragement",
    "Endurance", "Enemies", "Envy", "Eternity", "Evangelism", "Example", "Excuses", "Failure", "Faith", "Faithfulness",
    "Family", "Fatherhood", "Fear", "Fellowship", "Forgiveness", "Freedom", "Friendship", "Fruitfulness", "Future",
    "Generosity", "Gentleness", "Gifts", "Giving", "Goodness", "Gossip", "Gratitude", "Greed", "Grief", "Growth",
    "Guidance", "Guilt", "Habits", "Happiness", "Healing", "Heaven", "Hell", "Heroes", "Holiness", "Honesty", "Hope",
    "Hospitality", "Humility", "Hypocrisy", "Identity", "Idolatry", "Influence", "Integrity", "Intercession",
    "Jealousy", "Joy", "Judgement", "Justice", "Kindness", "Kingdom", "Laziness", "Leadership", "Legacy", "Life",
    "Light", "Listening", "Loneliness", "Love", "Loyalty", "Lust", "Marriage", "Materialism", "Maturity", "Meekness",
    "Mercy", "Ministry", "Miracles", "Mission", "Money", "Motherhood", "Motives", "Neighbours", "Obedience",
    "Opportunity", "Parenting", "Patience", "Peace", "Persecution", "Perseverance", "Perspective", "Persistence",
    "Pentecost", "Pleasure", "Possessions", "Potential", "Power", "Praise", "Prayer", "Preparation", "Presence",
    "Pride", "Priorities", "Procrastination", "Promises", "Providence", "Purity", "Purpose", "Reconciliation",
    "Redemption", "Regret", "Rejection", "Relationships", "Renewal", "Repentance", "Reputation", "Resentment",
    "Responsibility", "Rest", "Restoration", "Resurrection", "Revenge", "Reward", "Righteousness", "Risk", "Sabbath",
    "Sacrifice", "Salvation", "Sanctification", "Satisfaction", "Scripture", "Security", "Self-control", "Selfishness",
    "Service", "Shame", "Silence", "Simplicity", "Sin", "Sincerity", "Solitude", "Sorrow", "Sowing", "Speech",
    "Stewardship", "Strength", "Stress", "Submission", "Success", "Suffering", "Surrender", "Sympathy", "Talents",
    "Teamwork", "Temptation", "Testimony", "Thankfulness", "Time", "Tithing", "Tolerance", "Tongue", "Tradition",
    "Trials", "Trust", "Truth", "Unity", "Values", "Victory", "Vision", "Waiting", "Weakness", "Wealth", "Wisdom",
    "Witness", "Work", "Worry", "Worship", "Youth"};

constexpr std::string_view topicPhrases[] = {"Body of Christ", "Burden bearing", "Childlike trust", "Fear of death",
    "Fruit of the Spirit", "Hidden service", "Holy Spirit", "Judging others", "Living water", "Lord's Supper",
    "Love of God", "New birth", "Passing on faith", "Second chances", "Second Coming", "Small beginnings",
    "Spiritual warfare", "Word of God", "Good Samaritan", "Prodigal son", "Answered prayer", "Unanswered prayer",
    "Family worship", "Quiet time", "Daily bread", "Role models", "Peer pressure", "Old age", "Golden rule",
    "Great Commission", "Will of God", "Fear of God", "Kingdom of God", "Image of God", "Sovereignty of God",
    "Care of creation", "Care for the poor", "Church growth", "Church unity", "Christian home", "Missing the mark",
    "Running the race", "Counting the cost", "Taking up the cross", "Building on rock"};

constexpr std::string_view collectionNames[] = {"Morvane Vol. 1", "Morvane Vol. 2", "Morvane Vol. 3", "Morvane Vol. 4",
    "Morvane Vol. 5", "Morvane Vol. 6", "Morvane Sermons 1", "Morvane Sermons 2", "Personal"};

constexpr std::string_view preachers[] = {"Rev. Daniel Okafor", "Pastor Helen Marsh", "Rev. Simon Achterberg",
    "Dr. Ruth Calloway", "Pastor James Whitfield", "Rev. Agnes Thornton", "Pastor Owen Carrick", "Rev. Lydia Osei"};

constexpr std::string_view seriesNames[]
    = {"The I Am Sayings", "Psalms for the Weary", "Letters to Young Churches", "Parables of the Kingdom",
        "Advent Hope", "The Road to the Cross", "Heroes of Faith", "Wisdom for Daily Life", "Songs of Ascent"};

constexpr std::string_view locations[] = {"St Columba's, Morning", "Eastgate Baptist", "Riverside Free Church",
    "Holy Trinity, Parish Communion", "Grange Road Methodist", "Home group", "Women's fellowship", "Youth night"};

class Text
{
public:
    void clear() { m_text.clear(); }
    void add(std::string_view s) { m_text.append(s); }
    void add(char c) { m_text.push_back(c); }
    void number(int n) { m_text.append(std::to_string(n)); }
    std::size_t size() const { return m_text.size(); }
    const std::string &str() const { return m_text; }

private:
    std::string m_text;
};

class ContentGenerator
{
public:
    explicit ContentGenerator(unsigned seed)
        : m_random(0x5eed0000ULL + seed)
        , m_decoration(0xdec0000ULL + seed)
    {
        for (std::string_view topic : topicWords)
            m_topics.push_back(topic);
        for (std::string_view topic : topicPhrases)
            m_topics.push_back(topic);
        for (int book = 1; book <= Scripture::bookCount; ++book) {
            m_bookNames.push_back(Scripture::bookName(book).toStdString());
            const Scripture::BookNames &names = Scripture::bookNameTable()[book - 1];
            const std::string shortest = QString::fromLatin1(names.forms).section(u'|', 1, 1).toStdString();
            m_bookAbbreviations.push_back(names.number ? std::to_string(names.number) + ' ' + shortest
                    : shortest.empty()                 ? m_bookNames.back()
                                                       : shortest);
        }
    }

    Random &random() { return m_random; }
    const std::vector<std::string_view> &topics() const { return m_topics; }

    // About 1.5 KB on average (a target of 200 to 2450 characters, then the paragraph in hand is finished);
    // about a third are RTF.
    const std::string &body()
    {
        const bool rich = m_random.chance(35);
        const std::size_t target = std::size_t(m_random.between(200, 2450));
        const bool grace = m_random.chance(10);
        const int graceParagraph = m_random.below(3);
        m_text.clear();
        if (rich)
            m_text.add("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\n");
        for (int paragraph = 0; m_text.size() < target || paragraph <= graceParagraph; ++paragraph) {
            if (paragraph > 0)
                m_text.add(rich ? "\\par\n" : "\n\n");
            const int sentences = m_random.between(2, 6);
            for (int s = 0; s < sentences; ++s) {
                if (s > 0)
                    m_text.add(' ');
                if (grace && paragraph == graceParagraph && s == 0)
                    m_text.add(m_random.pick(graceSentences));
                else if (rich && s == 1 && m_random.chance(40))
                    emphasis();
                else
                    sentence();
            }
        }
        if (rich)
            m_text.add("\\par\n}");
        return m_text.str();
    }

    const std::string &title()
    {
        m_text.clear();
        const int words = m_random.between(2, 6);
        for (int i = 0; i < words; ++i) {
            if (i > 0)
                m_text.add(' ');
            capitalised(m_random.pick(proseWords));
        }
        return m_text.str();
    }

    // Names as people type them: now and then in lower case, in double quotes, after a dash, or with an empty
    // piece beside them. The decorations come from a stream of their own, so the rest of the content is the
    // same as without them.
    const std::string &topicList()
    {
        m_text.clear();
        const int count = m_random.between(1, 4);
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                m_text.add(m_decoration.chance(3) ? ", , " : ", ");
            const std::string_view topic = m_topics[std::size_t(m_random.below(int(m_topics.size())))];
            const int decoration = m_decoration.below(100);
            if (decoration < 8) {
                m_text.add(char(topic[0] >= 'A' && topic[0] <= 'Z' ? topic[0] - 'A' + 'a' : topic[0]));
                m_text.add(topic.substr(1));
            } else if (decoration < 13) {
                m_text.add('"');
                m_text.add(topic);
                m_text.add('"');
            } else if (decoration < 17) {
                m_text.add("- ");
                m_text.add(topic);
            } else {
                m_text.add(topic);
            }
        }
        return m_text.str();
    }

    const BibleBook &reference(int &bookNumber, int &chapter, int &verse, int &endVerse)
    {
        bookNumber = m_random.below(int(std::size(bibleBooks)));
        const BibleBook &book = bibleBooks[bookNumber];
        ++bookNumber;
        chapter = m_random.between(1, book.chapters);
        const int verses = Scripture::verseCount(bookNumber, chapter);
        verse = m_random.between(1, verses);
        endVerse = std::min(verse + m_random.below(12), verses);
        return book;
    }

    // One to three references in the forms people write them: names and abbreviations, chapters alone, verse
    // ranges, ranges across chapters, "ff", en dashes and now and then an old Roman chapter.
    const std::string &referenceText()
    {
        m_text.clear();
        const int count = m_random.chance(20) ? m_random.between(2, 3) : 1;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                m_text.add("; ");
            appendReference();
        }
        return m_text.str();
    }

    void appendReference()
    {
        int book, chapter, verse, endVerse;
        reference(book, chapter, verse, endVerse);
        const int chapters = Scripture::chapterCount(book);
        const int form = m_random.below(100);
        m_text.add(m_random.chance(35) ? m_bookAbbreviations[book - 1] : m_bookNames[book - 1]);
        m_text.add(' ');
        if (chapters > 1 && form < 15) {
            m_text.number(chapter);
            return;
        }
        if (chapters > 1 && form < 19) {
            m_text.add(romanNumber(chapter));
            m_text.add(". ");
            m_text.number(verse);
            return;
        }
        if (chapters > 1)
            appendChapter(chapter);
        m_text.number(verse);
        if (form < 26) {
            m_text.add("ff");
        } else if (chapters > 1 && form < 33 && chapter < chapters) {
            m_text.add('-');
            appendChapter(chapter + 1);
            m_text.number(m_random.between(1, Scripture::verseCount(book, chapter + 1)));
        } else if (endVerse > verse) {
            m_text.add(form < 40 ? "\u2013" : "-");
            m_text.number(endVerse);
        }
    }

    void appendChapter(int chapter)
    {
        m_text.number(chapter);
        m_text.add(':');
    }

    static std::string romanNumber(int n)
    {
        static const std::pair<int, const char *> parts[]
            = {{100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
        std::string roman;
        for (const auto &[value, letters] : parts) {
            for (; n >= value; n -= value)
                roman += letters;
        }
        return roman;
    }

    const std::string &personName()
    {
        m_text.clear();
        m_text.add(m_random.pick(firstNames));
        m_text.add(' ');
        m_text.add(m_random.pick(surnames));
        return m_text.str();
    }

    const std::string &sourceName()
    {
        m_text.clear();
        m_text.add(m_random.pick(sourceFirst));
        m_text.add(' ');
        m_text.add(m_random.pick(sourceSecond));
        return m_text.str();
    }

    const std::string &numberText(int low, int high)
    {
        m_text.clear();
        m_text.number(m_random.between(low, high));
        return m_text.str();
    }

    // "YYYY-MM-DD HH:MM:SS" between 1995 and 2010, or a date at midnight.
    const std::string &dateTime(bool withTime = true)
    {
        char buffer[24];
        if (withTime) {
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", m_random.between(1995, 2010),
                m_random.between(1, 12), m_random.between(1, 28), m_random.between(8, 20), m_random.below(60),
                m_random.below(60));
        } else {
            std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d 00:00:00", m_random.between(1995, 2010),
                m_random.between(1, 12), m_random.between(1, 28));
        }
        m_text.clear();
        m_text.add(buffer);
        return m_text.str();
    }

    const std::string &dateUsed()
    {
        static constexpr std::string_view occasions[]
            = {"Morning service", "Evening service", "Youth group", "Funeral", "Wedding", "Home group"};
        m_text.clear();
        m_text.add(m_random.pick(occasions));
        m_text.add(", ");
        m_text.number(m_random.between(2000, 2012));
        return m_text.str();
    }

private:
    void capitalised(std::string_view word)
    {
        m_text.add(char(word[0] >= 'a' && word[0] <= 'z' ? word[0] - 'a' + 'A' : word[0]));
        m_text.add(word.substr(1));
    }

    void sentence()
    {
        const int words = m_random.between(6, 18);
        for (int i = 0; i < words; ++i) {
            const std::string_view word = vocabulary().pick(m_random);
            if (i == 0) {
                capitalised(word);
            } else {
                m_text.add(i % 7 == 6 && m_random.chance(30) ? ", " : " ");
                m_text.add(word);
            }
        }
        m_text.add('.');
    }

    void emphasis()
    {
        m_text.add(m_random.chance(50) ? "{\\b " : "{\\i ");
        capitalised(m_random.pick(emphasisPhrases));
        m_text.add(".}");
    }

    Random m_random;
    Random m_decoration;
    Text m_text;
    std::vector<std::string> m_bookNames;
    std::vector<std::string> m_bookAbbreviations;
    std::vector<std::string_view> m_topics;
};

// A prepared INSERT whose values are bound by position, each bound text copied by SQLite.
class Insert
{
public:
    // Every column of the table, in stored order; column() gives a column's position for binding.
    Insert(sqlite3 *db, const TableDef &table)
        : m_db(db)
        , m_table(table)
    {
        QStringList quoted;
        QStringList marks;
        for (const QString &column : table.columnNames()) {
            quoted.append(QLatin1Char('"') + column + QLatin1Char('"'));
            marks.append(QStringLiteral("?"));
        }
        const QByteArray sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                   .arg(table.name, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                   .toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            fail();
    }
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    void text(int index, const std::string &value)
    {
        sqlite3_bind_text(m_stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
    void text(int index, std::string_view value)
    {
        sqlite3_bind_text(m_stmt, index, value.data(), int(value.size()), SQLITE_TRANSIENT);
    }
    int column(const char *name) const
    {
        const int index = m_table.indexOf(QLatin1String(name));
        if (index < 0)
            throw EDatabaseError(QStringLiteral("No column %1 in %2").arg(QLatin1String(name), m_table.name));
        return index + 1;
    }
    void integer(int index, qint64 value) { sqlite3_bind_int64(m_stmt, index, value); }
    void null(int index) { sqlite3_bind_null(m_stmt, index); }
    void run()
    {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail();
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

private:
    [[noreturn]] void fail() { throw EEngineError(QString::fromUtf8(sqlite3_errmsg(m_db))); }

    sqlite3 *m_db;
    const TableDef &m_table;
    sqlite3_stmt *m_stmt = nullptr;
};

// Rows of the illustrations table, or of a table made like it; idOf(i) gives the MorvaneID of row i (from 1),
// or a negative number for none.
void fillIllustrations(
    sqlite3 *db, ContentGenerator &gen, const TableDef &table, int count, const std::function<qint64(int)> &idOf)
{
    Insert insert(db, table);
    const int number = insert.column("Number");
    const int topics = insert.column("Topics");
    const int text = insert.column("Text");
    const int hardCopy = insert.column("Hard copy");
    const int source = insert.column("Source");
    const int title = insert.column("Title");
    const int author = insert.column("Author");
    const int page = insert.column("Page");
    const int date = insert.column("Date");
    const int typist = insert.column("Typist");
    const int dateUsed = insert.column("Date used");
    const int entered = insert.column("Entered");
    const int lastModified = insert.column("Last Modified");
    const int body = insert.column("Illustration");
    const int morvaneId = insert.column("MorvaneID");
    const int typist2 = insert.column("Typist2");
    const int modIllust = insert.column("Mod_illust");
    const int replaced = insert.column("Replaced");
    const int doNotUpdate = insert.column("do_not_update");
    const int rating = insert.column("Rating");
    Random &r = gen.random();
    for (int i = 1; i <= count; ++i) {
        insert.integer(number, i);
        insert.text(topics, gen.topicList());
        if (r.chance(90))
            insert.text(text, gen.referenceText());
        if (r.chance(10))
            insert.text(hardCopy, gen.numberText(1, 40));
        insert.text(source, gen.sourceName());
        insert.text(title, gen.title());
        if (r.chance(95))
            insert.text(author, gen.personName());
        if (r.chance(70))
            insert.text(page, gen.numberText(1, 400));
        if (r.chance(80))
            insert.text(date, gen.numberText(1950, 2010));
        insert.text(typist, r.pick(collectionNames));
        if (r.chance(10))
            insert.text(dateUsed, gen.dateUsed());
        const std::string enteredText = gen.dateTime();
        insert.text(entered, enteredText);
        insert.text(lastModified, r.chance(70) ? enteredText : gen.dateTime());
        insert.text(body, gen.body());
        if (const qint64 id = idOf(i); id >= 0)
            insert.integer(morvaneId, id);
        else
            insert.null(morvaneId);
        if (r.chance(20))
            insert.text(typist2, r.pick(collectionNames));
        if (r.chance(10))
            insert.text(modIllust, gen.dateTime());
        if (r.chance(5))
            insert.text(replaced, std::string_view(r.chance(50) ? "Yes" : "No"));
        if (r.chance(1))
            insert.text(doNotUpdate, std::string_view("Yes"));
        if (r.chance(20))
            insert.integer(rating, r.between(1, 5));
        insert.run();
    }
}

void fillSermons(sqlite3 *db, ContentGenerator &gen, int count)
{
    Insert insert(db, Schema::sermons());
    const int sermAuto = insert.column("SermAuto");
    const int sermonId = insert.column("SermonID");
    const int preacher = insert.column("Preacher");
    const int note = insert.column("Note");
    const int type = insert.column("Type");
    const int bibleBook = insert.column("BibleBook");
    const int beginChapter = insert.column("BeginChapter");
    const int beginVerse = insert.column("BeginVerse");
    const int endChapter = insert.column("EndChapter");
    const int endVerse = insert.column("EndVerse");
    const int mainTextColumn = insert.column("Main Text");
    const int secondaryText = insert.column("Secondary text");
    const int series = insert.column("Series");
    const int title = insert.column("Title");
    const int keyIdeas = insert.column("KeyIdeas");
    const int datePreached = insert.column("DatePreached");
    const int location = insert.column("Location");
    const int body = insert.column("Sermon");
    const int dateEntered = insert.column("Date entered");
    const int morvSermId = insert.column("Morv-serm-ID");
    const int lastModified = insert.column("Last_modified");
    const int personalNote = insert.column("Personal_note");
    const int typist = insert.column("Typist");
    const int doNotUpdate = insert.column("Do_not_update");
    Random &r = gen.random();
    std::string mainText;
    for (int i = 1; i <= count; ++i) {
        insert.integer(sermAuto, i);
        insert.integer(sermonId, r.between(1, 99999));
        insert.text(preacher, r.pick(preachers));
        if (r.chance(15))
            insert.text(note, gen.title());
        insert.integer(type, r.between(1, 3));
        int refBook, refChapter, refVerse, refEndVerse;
        const BibleBook &b = gen.reference(refBook, refChapter, refVerse, refEndVerse);
        insert.integer(bibleBook, refBook);
        insert.integer(beginChapter, refChapter);
        insert.integer(beginVerse, refVerse);
        insert.integer(endChapter, refChapter);
        insert.integer(endVerse, refEndVerse);
        mainText.assign(b.name);
        mainText
            += ' ' + std::to_string(refChapter) + ':' + std::to_string(refVerse) + '-' + std::to_string(refEndVerse);
        insert.text(mainTextColumn, mainText);
        if (r.chance(60))
            insert.text(secondaryText, gen.referenceText());
        if (r.chance(60))
            insert.text(series, r.pick(seriesNames));
        insert.text(title, gen.title());
        insert.text(keyIdeas, gen.topicList());
        if (r.chance(90))
            insert.text(datePreached, gen.dateTime(false));
        insert.text(location, r.pick(locations));
        insert.text(body, gen.body());
        insert.text(dateEntered, gen.dateTime(false));
        const int idKind = r.below(1000);
        if (idKind == 0)
            insert.null(morvSermId);
        else if (idKind == 1)
            insert.integer(morvSermId, 0);
        else
            insert.integer(morvSermId, i);
        insert.text(lastModified, gen.dateTime());
        if (r.chance(5))
            insert.text(personalNote, gen.title());
        insert.text(typist, r.pick(collectionNames));
        if (r.chance(1))
            insert.text(doNotUpdate, std::string_view("Yes"));
        insert.run();
    }
}

void fillTopics(sqlite3 *db, const ContentGenerator &gen)
{
    Insert insert(db, Schema::illustrationTopics());
    const int name = insert.column("Name");
    for (std::string_view topic : gen.topics()) {
        insert.text(name, topic);
        insert.run();
    }
}

// Builds a generated file at `path` through `fill`, fast: nothing needs protecting while the file is private,
// and a failed run is thrown away whole.
void buildGeneratedFile(const QString &path, const std::function<void(sqlite3 *)> &fill)
{
    Schema::buildDatabaseFile(
        path,
        [&](sqlite3 *db) {
            Schema::executeSql(db,
                QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                               "PRAGMA locking_mode = EXCLUSIVE; PRAGMA cache_size = -65536;"));
            fill(db);
        },
        true);
}

// A file of the cache folder, generated when missing. Files appear there only by rename once complete, so
// one that exists is whole.
QString cachedFile(const QString &name, const std::function<void(const QString &)> &generate)
{
    const QString path = benchmarkCacheDir() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(path))
        generate(path);
    return path;
}

} // namespace

QString benchmarkCacheDir()
{
    QString dir = qEnvironmentVariable("NUV_BENCH_CACHE");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-cache");
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    QDir().mkpath(dir);
    return dir;
}

void generateCollection(const QString &path, int illustrations, int sermons, unsigned seed)
{
    if (illustrations < 0 || sermons < 0)
        throw EDatabaseError(QStringLiteral("Record counts must not be negative"));
    buildGeneratedFile(path, [&](sqlite3 *db) {
        Schema::createTables(db, Schema::CollectionTables);
        ContentGenerator gen(seed);
        Schema::executeSql(db, QStringLiteral("BEGIN"));
        fillIllustrations(db, gen, Schema::illustrations(), illustrations, [&gen](int i) -> qint64 {
            // A few records without an ID, as a collection that has not been started yet holds.
            const int idKind = gen.random().below(1000);
            return idKind == 0 ? -1 : idKind == 1 ? 0 : i;
        });
        fillSermons(db, gen, sermons);
        fillTopics(db, gen);
        Schema::executeSql(db, QStringLiteral("COMMIT"));
    });
}

void indexCollection(const QString &path)
{
    EngineDatabase db;
    db.open(path, true);
    db.executeNative(QStringLiteral("PRAGMA cache_size = -262144"));
    TextIndex::build(db);
}

QString cachedIndexedCollection(int illustrations, int sermons)
{
    const QString source = cachedCollection(illustrations, sermons);
    const QString path = source.chopped(4) + QStringLiteral("-indexed.mdb");
    if (QFileInfo::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    if (!QFile::copy(source, building))
        throw EDatabaseError(QStringLiteral("Cannot copy %1").arg(source));
    indexCollection(building);
    if (!QFile::rename(building, path))
        throw EDatabaseError(QStringLiteral("Cannot rename %1").arg(building));
    return path;
}

QString cachedCollection(int illustrations, int sermons)
{
    return cachedFile(QStringLiteral("collection-v%1-%2-%3.mdb").arg(generatorVersion).arg(illustrations).arg(sermons),
        [&](const QString &path) { generateCollection(path, illustrations, sermons); });
}

void generateSupplement(const QString &path, const SupplementSize &size, unsigned seed)
{
    if (size.added < 0 || size.updated < 0 || size.deleted < 0 || size.updated * 20 > size.collection
        || size.deleted * 100 > size.collection)
        throw EDatabaseError(QStringLiteral("The supplement does not fit its collection"));
    buildGeneratedFile(path, [&](sqlite3 *db) {
        Schema::createTables(db, Schema::SupplementTables);
        const QString tables[] = {QStringLiteral("UpdIll"), QStringLiteral("OldIll"), QStringLiteral("NewIll")};
        for (const QString &name : tables)
            Schema::createTable(db, Schema::illustrations(), name);
        ContentGenerator gen(seed);
        Schema::executeSql(db,
            QStringLiteral("BEGIN;"
                           "INSERT INTO tblCommand (Command, srcName, destName, Comments) VALUES "
                           "('AddRecords', 'NewIll', 'Morvane''s Illustrations', 'Add new illustrations'),"
                           "('DeleteRecords', 'OldIll', 'Illustrations', 'Remove withdrawn illustrations'),"
                           "('UpdateRecords', 'UpdIll', 'Illustrations', 'Correct illustration details');"));
        // Updated and withdrawn records are spread over the collection and never the same record.
        TableDef table = Schema::illustrations();
        table.name = tables[0];
        fillIllustrations(db, gen, table, size.updated, [](int i) -> qint64 { return 20 * (i - 1) + 1; });
        table.name = tables[1];
        fillIllustrations(db, gen, table, size.deleted, [](int i) -> qint64 { return 100 * (i - 1) + 50; });
        table.name = tables[2];
        const int collection = size.collection;
        fillIllustrations(db, gen, table, size.added, [collection](int i) -> qint64 { return collection + i; });
        Schema::executeSql(db, QStringLiteral("COMMIT"));
    });
}

QString cachedSupplement(const SupplementSize &size)
{
    return cachedFile(QStringLiteral("supplement-v%1-%2-%3-%4-%5.mdb")
                          .arg(generatorVersion)
                          .arg(size.collection)
                          .arg(size.added)
                          .arg(size.updated)
                          .arg(size.deleted),
        [&](const QString &path) { generateSupplement(path, size); });
}
