/*
 * Turns free-form laptop component texts into records whose fields are joined by "|". For columns
 * that list several parts, the entries are joined by "^". Each converter trims its input and
 * answers empty input (and "n/a" for processor or memory) with a fixed blank record; otherwise it
 * finds each field by case-insensitive keyword searches, where the order of the checks decides
 * which keyword wins. Fields pass through record(), which blanks any delimiter typed inside them,
 * and multi-part texts are split at "+" and numbered from 1 by numberedEntries or
 * Template_Numbered. Apart from immutable tables and per-thread regular expressions, no state is
 * shared between calls.
 */
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include "common/text.h"
#include "common/text_ci.h"
#include "components/component_records.h"
#include "components/gcard_type.h"

using namespace Qt::StringLiterals;
using common::containsCI;
using common::firstChars;
using common::fromPos;
using common::posCI;
using common::posCS;
using common::removeCI;
using common::removeWordCI;
using common::trim;

namespace components {

namespace {

// The two separators of the stored format; any text put into a field must be free of both, which
// field() enforces.
const QChar itemDelimiter = u'|';
const QChar entryDelimiter = u'^';

// A typed "|" or "^" would shift every later field for every reader of the record.
QString field(QString text)
{
    // Text without a delimiter comes back untouched and untrimmed; otherwise each delimiter
    // becomes a blank and the result is trimmed, so "SSD|" becomes "SSD".
    if (!text.contains(itemDelimiter) && !text.contains(entryDelimiter))
        return text;
    text.replace(itemDelimiter, u' ');
    text.replace(entryDelimiter, u' ');
    return trim(text);
}

// Fields are joined with no leading or trailing delimiter, so {"Intel", "", "1"} gives "Intel||1":
// an empty field keeps its slot, and every later field stays at its position.
QString record(std::initializer_list<QString> fields)
{
    QString result;
    bool first = true;
    for (const QString& f : fields) {
        if (!first)
            result += itemDelimiter;
        result += field(f);
        first = false;
    }
    return result;
}

QString dropTrailing(QString text, QChar c)
{
    // Only one trailing c goes, then the blanks are trimmed; a second c stays.
    if (text.endsWith(c))
        text = trim(text.chopped(1));
    return text;
}

QString dropLeading(QString text, QChar c)
{
    if (text.startsWith(c))
        text = trim(text.mid(1));
    return text;
}

// A count in front of "x" ("2 x 500GB"): digits only, small enough to read back.
bool isCount(const QString& text)
{
    // Nine digits at most, so a count always fits a 32-bit int (999999999 < 2147483647); signs,
    // blanks and decimal points fail the test.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// "N x rest" split at the first lower-case "x", when N is a count; otherwise nothing,
// so "DirectX 11" or "Hexa-core" never lose the text before their "x".
bool splitCount(const QString& text, QString* count, QString* rest)
{
    // Only the first "x" is tried, and an upper-case "X" does not count. "2 x 500GB" gives count
    // "2" and the untrimmed rest " 500GB", so callers trim it. On failure, count and rest keep
    // what the caller put there, which is how defaults such as "1" survive.
    const qsizetype x = text.indexOf(u'x');
    if (x < 0)
        return false;
    const QString before = trim(text.left(x));
    if (!isCount(before))
        return false;
    *count = before;
    *rest = text.mid(x + 1);
    return true;
}

// Cut after the first "ghz", tidy the unit and the punctuation that followed it.
QString clockText(QString c)
{
    // The callers' "== 0" and "> 0" tests show that positions count from 1. So for "2.4 GHz, 3MB"
    // the cut keeps the first 5 + 3 = 8 characters, "2.4 GHz,"; the unit then becomes "2.4GHz,",
    // and the comma is dropped.
    c = trim(firstChars(c, posCI(c, u"ghz") + 3));
    c = trim(common::replaceAllCI(c, u" ghz", u"GHz"));
    c = dropTrailing(c, u',');
    return dropTrailing(c, u')');
}

QString turboText(const QString& inside)
{
    QString u = inside;
    // With a slash ("2.4 / 3.1 GHz"), the part after it is the turbo clock.
    if (u.contains(u'/')) {
        u = trim(u.mid(u.indexOf(u'/') + 1));
        return clockText(u);
    }
    // Otherwise the turbo clock is the second GHz value. For "2.4GHz, 3.1GHz, 3MB cache", the text
    // after the first clock is ", 3.1GHz, 3MB cache"; cutting after its clock leaves ", 3.1GHz",
    // and the part after the last ", " is "3.1GHz". A text with a single clock has no turbo.
    u = trim(fromPos(u, posCI(u, u"ghz") + 3));
    if (!containsCI(u, u"ghz"))
        return {};
    // Only up to the second clock: a cache size after it is no turbo clock.
    u = firstChars(u, posCI(u, u"ghz") + 3);
    const qsizetype comma = u.lastIndexOf(u", "_s);
    if (comma >= 0)
        u = trim(u.mid(comma + 2));
    u = trim(removeCI(u, u")"));
    if (u.contains(u' '))
        u = trim(u.left(u.indexOf(u' ')));
    return u;
}

// For "2.4GHz, 3.1GHz, 3MB cache", the text after the last clock is ", 3MB cache"; the leading
// comma is dropped, and the part before "cache" gives "3MB". A text with no clock is searched
// whole, and one without "cache" has no cache size.
QString cacheText(QString w)
{
    // What follows the last clock ("ghz" cannot overlap itself, so cutting after each
    // one in turn ends there).
    if (const qsizetype g = common::lastPosCI(w, u"ghz"); g > 0)
        w = trim(fromPos(w, g + 3));
    if (!containsCI(w, u"cache"))
        return {};
    w = dropLeading(trim(removeCI(w, u"turbo")), u',');
    if (!containsCI(w, u"cache"))
        return {};
    w = trim(firstChars(w, posCI(w, u"cache") - 1));
    w = dropLeading(w, u',');
    return common::asciiUpper(trim(w));
}

// The text after the last blank; all of it without one.
QString lastWord(const QString& text)
{
    return text.mid(text.lastIndexOf(u' ') + 1);
}

// The first word; "16 GB" is the size "16GB", not "16".
QString memorySize(const QString& s)
{
    // "8 GB DDR3" gives "8GB", while "8GB DDR3" keeps "8GB", since "DDR3" is no unit. A ";" glued
    // to either word is removed, so "8 GB;" still counts.
    const QStringList words = s.split(u' ');
    QString size = words.at(0);
    if (words.size() > 1) {
        const QString unit = common::asciiUpper(trim(removeCI(words.at(1), u";")));
        if (unit == u"GB"_s || unit == u"MB"_s)
            size += unit;
    }
    return trim(removeCI(size, u";"));
}

// The size up to and including its unit, "1 TB" / "500 GB" spelt alike. The first of
// "GB" and "TB" is the unit; without either the first two characters are kept.
QString driveSize(const QString& text)
{
    const QString upper = common::asciiUpper(text);
    const qsizetype gb = posCS(upper, u"GB");
    const qsizetype tb = posCS(upper, u"TB");
    // The earlier of the two units wins when both appear. For "500 GB SATA", the first 5 + 2 = 7
    // characters are kept, and the two replacements bring "500gb" and "500 GB" alike to "500 GB".
    const bool terabytes = tb > 0 && (gb == 0 || tb < gb);
    const QString unit = terabytes ? u"TB"_s : u"GB"_s;
    QString size = firstChars(text, (terabytes ? tb : gb) + 2);
    const QString spaced = u" "_s + unit;
    size = common::replaceAllCI(size, spaced, unit);
    size = common::replaceAllCI(size, unit, spaced);
    return trim(removeCI(size, u";"));
}

QString driveType(const QString& e)
{
    // Type words are joined in the fixed order of these checks, not in the order of the text.
    // "msata" is tested inside the "sata" check, so an mSATA drive is not also listed as SATA. Of
    // the SSD kinds only the first matching row is taken, with plain "SSD" otherwise; of the
    // others, every match is added.
    QString type;
    auto add = [&type](const QString& item) { type = AddToTipus(type, item); };
    if (containsCI(e, u"ext."))
        add(u"ext. "_s);
    if (containsCI(e, u"sata"))
        add(containsCI(e, u"msata") ? u"mSATA"_s : u"SATA"_s);
    if (containsCI(e, u"ssd")) {
        static const common::KeywordValue ssdKinds[] = {
            {u"mssd", u"MSSD"},
            {u"ssd cache intel", u"SSD Cache Intel"},
            {u"ssd expr", u"SSD Express Cache"},
            {u"high speed", u"HIGH SPEED SSD"},
            {u"msata ssd", u"mSATA SSD0"},
            {u"ssd raid", u"SSD RAID"},
        };
        add(common::firstKeywordValue(e, ssdKinds, u"SSD"_s));
    }
    static const common::KeywordValue others[] = {
        {u"fusion", u"FUSION DRIVE"}, {u"expresscache", u"ExpressCache"},
        {u"storage", u"ASUS Web Storage"}, {u"flash", u"Flash"}, {u"emmc", u"eMMC"},
        {u"hdd", u"HDD"}, {u"ssh", u"SSH"},
    };
    for (const auto& [key, name] : others) {
        if (containsCI(e, key))
            add(QString::fromUtf16(name));
    }
    return type;
}

struct SizeMatch {
    double value = -1;
    QString text;
};

// The memory size written before the unit ("2GB", "1,5 gb", "512 MB"). The number is
// read whole, so "12GB" is twelve and not two; the largest size named wins.
QString cardMemorySize(const QString& text, bool megabytes)
{
    // One per thread: a QRegularExpression is not to be used by two threads at once.
    static thread_local const QRegularExpression gbSize(u"(?<![0-9])([0-9]+(?:[.,][0-9]+)?) ?[gG][bB]"_s);
    static thread_local const QRegularExpression mbSize(u"(?<![0-9])([0-9]+(?:[.,][0-9]+)?) ?[mM][bB]"_s);
    SizeMatch best;
    auto it = (megabytes ? mbSize : gbSize).globalMatch(text);
    while (it.hasNext()) {
        QString number = it.next().captured(1);
        number.replace(u',', u'.');
        const double value = number.toDouble();
        // Strictly greater, so of two equal sizes the first spelling is kept; with no match at
        // all, the text comes back unchanged.
        if (value > best.value)
            best = {value, number};
    }
    if (best.value < 0)
        return text;
    return best.text + (megabytes ? u"MB"_s : u"GB"_s);
}

struct ElementKind {
    // The element is present when any of these occurs anywhere in the text, case-insensitively,
    // even inside a longer word.
    QList<const char16_t*> keywords;
    // A text whose first character is ";" counts as present even without a keyword.
    bool semicolonForcesPresence;
    const char16_t* removedFirst; // removed before the standard cleaning, or nullptr
    // When true, Remove_Standard_Items cleans the type; when false, only ";" is removed.
    bool standardCleaning;
};

const ElementKind& elementKind(int kind)
{
    // Indexed by the kind number that componentColumns() passes through element(); each row's
    // comment names its column, so reordering rows would give columns the wrong rules.
    static const ElementKind kinds[] = {
        /* 0 ujjlenyomat_olvaso */ {{u"ujjleny"}, false, nullptr, false},
        /* 1 3g */ {{u"3g", u"4g", u"hspa", u"umts", u"hsupa", u"van"}, false, nullptr, false},
        /* 2 tv */ {{u"tv", u"dvb", u"tuner", u"van"}, false, nullptr, false},
        /* 3 lan */ {{u"lan", u"van", u"gigabit", u"100"}, false, u"lan", true},
        /* 4 bluetooth */ {{u"bluetooth", u"van"}, true, nullptr, true},
        /* 5 express_card */ {{u"expres", u"van"}, false, nullptr, true},
        /* 6 esata */ {{u"e-sata", u"van"}, false, nullptr, true},
        /* 7 vga */ {{u"vga", u"van"}, true, nullptr, true},
        /* 8 hdmi */ {{u"hdmi", u"van"}, true, nullptr, true},
        /* 9 kartyaolvaso */ {{u"in", u"sd", u"micro", u"van"}, true, nullptr, true},
        /* 10 wifi */ {{u"wifi", u"van", u"802"}, true, u"wifi", true},
        /* 11 optikai_meghajto */ {{u"dvd", u"blu", u"mac", u"van"}, true, nullptr, true},
    };
    static const ElementKind none{{}, false, nullptr, false};
    // Any other kind gets no keywords and no forcing, so its text would always be filed as absent;
    // Template answers kind 12 before it reaches here.
    return kind >= 0 && kind < int(std::size(kinds)) ? kinds[kind] : none;
}

QString usbEntry(int serial, const QString& part)
{
    QString count = u"1"_s;
    QString rest;
    QString type;
    // "2 x USB 3.0;" gives "serial|1|USB 3.0|2"; without a count prefix, the count stays "1".
    if (splitCount(part, &count, &rest))
        type = trim(removeWordCI(trim(removeCI(trim(rest), u";")), u"van"));
    else
        type = trim(removeWordCI(part, u"van"));
    return record({QString::number(serial), u"1"_s, type, count});
}

QString webcamEntry(int serial, const QString& part)
{
    // A webcam entry always counts 1; ";", ":" and the word "van" are stripped from its type.
    QString type = trim(removeCI(part, u";"));
    type = trim(removeCI(type, u":"));
    type = trim(removeWordCI(type, u"van"));
    return record({QString::number(serial), u"1"_s, type, u"1"_s});
}

QString plainEntry(int serial, const QString& part)
{
    // Used for operacios_rendszer and any kind other than 0 and 1: the text is kept as typed, only
    // trimmed.
    return record({QString::number(serial), u"1"_s, trim(part), u"1"_s});
}

} // namespace

QString GetItemDelimiter()
{
    return QString(itemDelimiter);
}

QString GetEntryDelimiter()
{
    return QString(entryDelimiter);
}

QString Remove_Standard_Items(const QString& text)
{
    // ";", ":" and "-" go before the word "van", so "HDMI - van;" becomes "HDMI".
    QString s = trim(removeCI(text, u";"));
    s = trim(removeCI(s, u":"));
    s = trim(removeCI(s, u"-"));
    // Only the word "van" ("there is"): inside "Advanced" it is part of the name.
    return trim(removeWordCI(s, u"van"));
}

QString AddToEgyeb(const QString& list, const QString& item)
{
    return list.isEmpty() ? item : list + u' ' + item;
}

QString AddToTipus(const QString& list, const QString& item)
{
    return list.isEmpty() ? item : list + u' ' + item;
}

QString Template_Processzor(const QString& text)
{
    // Removing "(4+1)" first means the group searched for the clock is not that core note; empty
    // or "n/a" text gets six fields with cores 0.
    QString s = removeCI(removeCI(trim(text), u";"), u"(4+1)");
    if (s.isEmpty() || common::startsWithCI(s, u"n/a"))
        return u"||||0|"_s;

    static const common::KeywordValue makers[] = {
        {u"intel", u"Intel"}, {u"amd", u"AMD"}, {u"apple", u"Apple"}, {u"via", u"VIA"},
        {u"arm", u"ARM"}, {u"nvidia", u"nVidia"}, {u"qualcomm", u"Qualcomm"}, {u"omap", u"OMAP"},
    };
    // lastKeywordValue takes the last matching row, so the later-listed maker wins when two keys
    // occur; the maker's canonical name is then removed from the text, in any case.
    const QString maker = common::lastKeywordValue(s, makers);
    s = removeCI(s, maker);

    // Without a parenthesised group, the rest is the type: one core and no clock, turbo or cache.
    if (!s.contains(u'(') || !s.contains(u')'))
        return record({maker, trim(s), {}, {}, u"1"_s, {}});

    const qsizetype open = posCS(s, u"(");
    const qsizetype close = posCS(s, u")");
    // inside starts after the first "("; type is everything before it.
    const QString inside = trim(firstChars(trim(fromPos(s, open + 1)), close - 1));
    const QString type = trim(firstChars(s, open - 1));

    QString clock = clockText(inside);
    QString cores = u"1"_s;
    QString afterCount;
    // A core count may lead the clock: "2 x 2.5GHz, 3MB cache" gives clockText "2 x 2.5GHz", so
    // cores "2" and clock "2.5GHz".
    if (splitCount(clock, &cores, &afterCount))
        clock = dropTrailing(dropTrailing(trim(afterCount), u','), u')');

    // Fields: maker|type|clock|turbo|cores|cache.
    return record({maker, type, clock, turboText(inside), cores, cacheText(inside)});
}

QString Template_Kijelzo(const QString& text)
{
    QString s = trim(text);
    // Empty or "-;" text gives seven fields, with LED, matt and touch set to 0.
    if (s.isEmpty() || s.startsWith(u"-;"_s))
        return u"|||0|0|0|"_s;
    s = removeCI(s, u";");
    const QStringList parts = common::StringExtract(s, itemDelimiter);
    // The LED and matt flags come from the second "|" part when there is one, else from the only
    // part.
    const QString& finish = parts.size() >= 2 ? parts.at(1) : parts.at(0);
    const QString led = containsCI(finish, u"led") ? u"1"_s : u"0"_s;
    const QString matt = containsCI(finish, u"matt") ? u"1"_s : u"0"_s;

    const QString d = trim(parts.at(0));
    if (d.isEmpty())
        return record({{}, {}, {}, led, matt, u"0"_s, {}});

    const QString touch = containsCI(d, u"touch") ? u"1"_s : u"0"_s;

    static const common::KeywordValue classes[] = {
        {u"ultra hd", u"ULTRA HD"}, {u"full hd", u"FULL HD"}, {u"hd+", u"HD+"},
        {u"qhd", u"QHD"}, {u"hd", u"HD"},
    };
    // firstKeywordValue takes the first matching row, so longer names come before the "hd" they
    // contain: "Full HD" is FULL HD, not HD.
    const QString hdClass = common::firstKeywordValue(d, classes);

    QString resolution;
    const qsizetype open = d.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : d.indexOf(u')', open);
    if (open >= 0 && close > open) {
        // The first parenthesised group is the resolution, with blanks around "x" removed: "(1366
        // x 768)" gives "1366x768".
        resolution = d.mid(open + 1, close - open - 1);
        resolution = common::replaceAllCI(resolution, u" x", u"x");
        resolution = common::replaceAllCI(resolution, u"x ", u"x");
    }

    // The size is the first word ('15.6"'); a display typed as the size alone is all size.
    QString size;
    // Only a text with an inch mark has a size; otherwise the field stays empty.
    if (d.contains(u'"')) {
        const qsizetype blank = d.indexOf(u' ');
        size = trim(blank < 0 ? d : d.left(blank));
    }

    QString other;
    auto add = [&other](const QString& item) { other = AddToEgyeb(other, item); };
    if (containsCI(d, u"gorilla"))
        add(u"Gorilla Glas"_s);
    if (containsCI(d, u"ips"))
        add(containsCI(d, u"ips+") ? u"IPS+"_s : u"IPS"_s);
    static const common::KeywordValue features[] = {
        {u"tft", u"TFT"}, {u"lcd", u"LCD"}, {u"wsvga", u"WSVGA"}, {u"wuxga", u"WUXGA"},
        {u"s pen", u"S Pen"}, {u"wxga", u"WXGA"}, {u"pls", u"PLS"}, {u"retina", u"Retina Display"},
        {u"3d", u"3D"}, {u"wqhd", u"WQHD"}, {u"uwvga", u"UWVGA"}, {u"qhd", u"qHD"},
    };
    // Every matching feature is added, in table order.
    for (const auto& [key, name] : features) {
        if (containsCI(d, key))
            add(QString::fromUtf16(name));
    }

    // Fields: size|class|resolution|LED|matt|touch|other.
    return record({size, hdClass, resolution, led, matt, touch, other});
}

QString Template_Memory(const QString& text)
{
    const QString s = trim(text);
    // Empty text, or "n/a" anywhere in it, gives three empty fields.
    if (s.isEmpty() || containsCI(s, u"n/a"))
        return u"||"_s;
    // A single word is the size alone: "8GB;" gives "8GB||".
    if (!s.contains(u' '))
        return record({removeCI(s, u";"), {}, {}});

    const QString size = memorySize(s);
    // DDR4 and DDR5 came after the original list; without them the type of a newer
    // laptop typed in the record window would silently be lost. Checked first, so the
    // older types keep their order and precedence.
    QString type;
    if (containsCI(s, u"ddr4"))
        type = u"DDR4"_s;
    if (containsCI(s, u"ddr5"))
        type = u"DDR5"_s;
    // Each later match overwrites an earlier one, so DDR2 beats DDR3, which beats DDR5 and DDR4.
    if (containsCI(s, u"ddr3"))
        type = u"DDR3"_s;
    if (containsCI(s, u"ddr2"))
        type = u"DDR2"_s;
    QString speed;
    if (containsCI(s, u"mhz")) {
        // The last word before the unit; "1600 MHz" is as fast as "1600MHz".
        QString before = firstChars(s, posCI(s, u"mhz") - 1);
        // "8 GB DDR3 1600 MHz" gives "1600MHz"; when the trimmed last word does not start with a
        // digit, the last word of the untrimmed text is used instead.
        const QString number = lastWord(trim(before));
        const bool numeric = !number.isEmpty() && number.at(0) >= u'0' && number.at(0) <= u'9';
        before = numeric ? number : lastWord(before);
        speed = before + u"MHz"_s;
    }
    speed = trim(removeCI(speed, u";"));
    return record({size, type, speed});
}

QString Merevl(const QString& entry)
{
    const QString& e = entry;
    // A blank entry gives four empty fields after the leading "|".
    if (trim(e).isEmpty())
        return u"||||"_s;

    QString count;
    QString size;
    bool sized = false;
    const qsizetype open = e.indexOf(u'(');
    const qsizetype close = e.indexOf(u')');
    if (open >= 0 && close >= 0) {
        // "(2x250)": a set of equal drives; without a count inside, a plain remark.
        const QString between = close > open ? e.mid(open + 1, close - open - 1) : QString();
        QString rest;
        if (splitCount(between, &count, &rest)) {
            rest = trim(rest);
            const QString upper = common::asciiUpper(rest);
            size = upper.contains(u"GB"_s) || upper.contains(u"TB"_s) ? driveSize(rest) : rest + u" GB"_s;
            sized = true;
        }
    }
    if (!sized) {
        QString rest;
        // Otherwise a count is looked for only when the text has " x " or "1x ". "2 x 500GB SATA"
        // gives count 2 and size "500 GB"; anything else is one drive.
        if ((e.contains(u" x "_s) || e.contains(u"1x "_s)) && splitCount(e, &count, &rest)) {
            size = driveSize(trim(rest));
        } else {
            count = u"1"_s;
            size = driveSize(e);
        }
    }

    // The highest speed named wins.
    static const common::KeywordValue speeds[] = {
        {u"5400", u"5400rpm"}, {u"7200", u"7200rpm"}, {u"10000", u"10000rpm"},
    };
    QString speed;
    // A speed is looked for only after "rpm" or the misspelling "rmp".
    if (containsCI(e, u"rpm") || containsCI(e, u"rmp"))
        speed = common::lastKeywordValue(e, speeds);

    // The leading "|" separates the fields from the entry number that numberedEntries puts in
    // front: "500 GB SATA HDD 5400 rpm" ends as "1|500 GB|SATA HDD|5400rpm|1".
    return u"|"_s + record({size, driveType(e), speed, count});
}

namespace {

// The entries of a "+"-joined text, each converted and numbered from 1, joined by "^".
QString numberedEntries(const QString& s, QString (*entry)(const QString&))
{
    // A text without "+" is one entry numbered 1. Otherwise "500GB + 1TB" gives "1|…^2|…", with
    // each part trimmed before conversion.
    if (!s.contains(u'+'))
        return u"1"_s + entry(s);
    const QStringList parts = common::StringExtract(s, u'+');
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += entryDelimiter;
        result += QString::number(i + 1) + entry(trim(parts.at(i)));
    }
    return result;
}

} // namespace

QString Template_Merevlemez(const QString& text)
{
    const QString s = trim(text);
    // Empty text gives a blank record with count 0.
    if (s.isEmpty())
        return u"||||0|"_s;
    return numberedEntries(s, Merevl);
}

QString GCard(const QString& entry)
{
    QString e = removeCI(trim(entry), u";");
    // A case-sensitive "2 x 2GB" is read as two 2GB cards: the count moves to the front, so
    // "Radeon HD 7970M 2 x 2GB" becomes "2xRadeon HD 7970M 2gb".
    if (e.contains(u"2 x 2GB"_s))
        e = u"2x"_s + common::replaceAllCI(e, u"2 x 2gb", u"2gb");

    // Any "integ" makes the whole entry the type "Integ." with count 1, and no other field is
    // read.
    if (containsCI(e, u"integ"))
        return u"|"_s + record({{}, u"Integ."_s, {}, {}, {}, u"1"_s});

    QString count = u"1"_s;
    QString t = e;
    QString rest;
    // " x" is joined first, so "2 x GeForce" splits like "2x GeForce"; the count and the remaining
    // text come from that joined copy.
    if (e.contains(u'x') && splitCount(common::replaceAllCI(e, u" x", u"x"), &count, &rest))
        t = trim(rest);

    static const common::KeywordValue makers[] = {
        {u"intel", u"Intel"}, {u"amd", u"AMD"}, {u"ati", u"ATI"}, {u"nvidia", u"nVidia"},
        {u"mali", u"Mali"},
    };
    // The first matching maker row wins: a text naming both Intel and nVidia is Intel.
    const QString maker = common::firstKeywordValue(t, makers);

    QString memoryType;
    // gddr5 is tested before the ddr5 it contains, and gddr3 before ddr3.
    if (containsCI(t, u"gddr5"))
        memoryType = u"GDDR5"_s;
    else if (containsCI(t, u"ddr5"))
        memoryType = u"DDR5"_s;
    else if (containsCI(t, u"gddr3"))
        memoryType = u"GDDR3"_s;
    else if (containsCI(t, u"ddr3"))
        memoryType = u"DDR3"_s;

    QString memorySize;
    // A text with "mb" has its MB size read, even if a GB size is also named.
    if (containsCI(t, u"mb"))
        memorySize = cardMemorySize(t, true);
    else if (containsCI(t, u"gb"))
        memorySize = cardMemorySize(t, false);

    QString feature;
    if (containsCI(t, u"cuda"))
        feature = u"Cuda"_s;
    else if (containsCI(t, u"directx 11") || containsCI(t, u"directx11"))
        feature = u"DirectX 11"_s;

    // Fields after the entry number: maker|type|memory size|memory type|feature|count.
    return u"|"_s + record({maker, GetGCardTipus(t), memorySize, memoryType, feature, count});
}

QString Template_GCard(const QString& text)
{
    const QString s = trim(text);
    // Empty text gives a blank record with 0 in its first and last fields.
    if (s.isEmpty())
        return u"0||||||0"_s;
    return numberedEntries(s, GCard);
}

QString Template_Numbered(const QString& text, int kind)
{
    const QString s = trim(text);
    // Empty text gives one blank record, "0|0||0".
    if (s.isEmpty())
        return u"0|0||0"_s;
    // Kind 0 reads a count, kind 1 is a webcam, and any other kind keeps the text as typed.
    const auto entry = kind == 0 ? usbEntry : kind == 1 ? webcamEntry : plainEntry;
    const QStringList parts = s.contains(u'+') ? common::StringExtract(s, u'+') : QStringList{s};
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += entryDelimiter;
        result += entry(int(i + 1), parts.at(i));
    }
    // Any ";" left in the entries is removed here, including those that plainEntry keeps.
    return removeCI(result, u";");
}

QString Template(const QString& text, int kind)
{
    const QString s = trim(text);
    // Fields: present|type|1.
    if (s.isEmpty())
        return u"0||0"_s;
    QString result;
    if (kind == 12) {
        // Keyboard: present unless "nincs" occurs; the whole text is kept as the type.
        result = record({containsCI(s, u"nincs") ? u"0"_s : u"1"_s, s, u"1"_s});
    } else {
        const ElementKind& k = elementKind(kind);
        // Tested on the untrimmed text, so a blank before the ";" stops it from forcing presence.
        const bool forced = k.semicolonForcesPresence && text.startsWith(u';');
        // "Nincs" (none) is an answer, not the "in" of "4 in 1".
        const QString tested = kind == 9 ? removeWordCI(s, u"nincs") : s;
        bool present = forced;
        for (const char16_t* keyword : k.keywords)
            present = present || containsCI(tested, keyword);
        if (!present) {
            // An absent element keeps the typed text as its type, with the flag 0.
            result = record({u"0"_s, s, u"1"_s});
        } else {
            QString type = s;
            // The column's own word (lan, wifi) goes first, then the cleaning: "HDMI - van;"
            // becomes "1|HDMI|1".
            if (k.removedFirst)
                type = removeCI(type, k.removedFirst);
            type = k.standardCleaning ? Remove_Standard_Items(type) : removeCI(type, u";");
            result = record({u"1"_s, type, u"1"_s});
        }
    }
    return removeCI(result, u";");
}

QString Template_Akkumulator(const QString& text)
{
    const QString s = trim(removeCI(text, u";"));
    if (s.isEmpty())
        return u"|"_s;
    // Split at "|" when the text already has one, else at "+": "6 cells + 4 h" gives "6 cells|4
    // h".
    const QStringList parts = common::StringExtract(s, s.contains(itemDelimiter) ? itemDelimiter : u'+');
    // A text without "+" or "|" names the cells only.
    const QString cells = trim(removeCI(parts.at(0), u";"));
    const QString runtime = parts.size() > 1 ? trim(removeCI(parts.at(1), u";")) : QString();
    return record({cells, runtime});
}

namespace {

// Keys of this deployment's wholesalers and their rows in nagyraktarak; a later match
// overrides an earlier one.
const common::KeywordValue warehouses[] = {
        {u"agem", u"agem.sk|1"},
        {u"cyberport", u"cyberport.de|12"},
        {u"alternate", u"alternate.de|13"},
        {u"notebooksbilliger", u"notebooksbilliger.de|11"},
        {u"edsystem", u"ED System|2"},
        {u"alza.sk", u"Alza|15"},
        {u"asbis.sk", u"Asbis|5"},
        {u"atc.sk", u"ATC|3"},
        {u"chs.hu", u"CHS|9"},
        {u"mindfactory.de", u"mindfactory.de|14"},
        {u"datacomp.sk", u"DataComp|4"},
        {u"expert.hu", u"Expert|8"},
        {u"hrp.hu", u"HRP|6"},
        {u"ramiris", u"Ramiris|7"},
    };

} // namespace

QString Template_Nagyraktar(const QString& text)
{
    // A key found in the text, with the last matching row winning, gives "name|row"; "|-1" means
    // no key matched.
    const QString found = common::lastKeywordValue(text, warehouses, u"|-1"_s);
    if (found != u"|-1"_s)
        return found;
    // A warehouse named as the catalogue names it ("ATC", "ed system") is that one too.
    const QString name = common::trim(text);
    for (const common::KeywordValue& w : warehouses) {
        const QString value = QString::fromUtf16(w.value);
        // The name compared is the part before "|", whole and in any case; an empty text never
        // matches a name.
        if (!name.isEmpty() && value.section(u'|', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return found;
}

QString unknownWarehouseText(const QString& text)
{
    // Empty text and known warehouses both give an empty answer; only a non-empty unknown text
    // gets a message.
    if (common::trim(text).isEmpty() || Template_Nagyraktar(text) != u"|-1"_s)
        return {};
    QStringList names;
    for (const common::KeywordValue& w : warehouses)
        names.append(QString::fromUtf16(w.value).section(u'|', 0, 0));
    // The known names are listed in table order.
    return u"\"%1\" names no warehouse (known: %2)"_s.arg(text, names.join(u", "_s));
}

} // namespace components
