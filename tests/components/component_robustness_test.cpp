/*
 * Feeds seeded random text to every component column's converter and builder, and checks three
 * things about the results. Each stored record must keep its column's field layout. A builder must
 * accept whatever its converter stored. A build that is refused must hand back no text. RandomText
 * mixes delimiter and keyword fragments, single low code units and raw bytes decoded as UTF-8,
 * while fieldsOf and multiEntry give the '|' count each entry must have, which hasLayout checks.
 * The standalone converters and the Template helpers get every text too, and the whole run must
 * finish under a time limit.
 */
#include <random>

#include <QElapsedTimer>
#include <QHash>

#include <gtest/gtest.h>

#include "components/component_records.h"
#include "components/gcard_type.h"

using namespace Qt::StringLiterals;

namespace {

// Pieces the converters look for, the delimiters, and text they never expect.
const QStringList fragments{
    u"|"_s, u"^"_s, u"+"_s, u";"_s, u":"_s, u"-"_s, u"("_s, u")"_s, u"/"_s, u","_s, u", "_s, u" "_s,
    u"  "_s, u"\t"_s, u"\r\n"_s, u"x"_s, u" x "_s, u"1x "_s, u"X"_s, u"\""_s, u"ghz"_s, u"GHz"_s,
    u"turbo"_s, u"cache"_s, u"n/a"_s, u"-;"_s, u"(4+1)"_s, u"GB"_s, u"tb"_s, u"mb"_s, u"mhz"_s,
    u"rpm"_s, u"5400"_s, u"ddr3"_s, u"gddr5"_s, u"van"_s, u"nincs"_s, u"integ"_s, u"nvidia"_s,
    u"geforce"_s, u"quadro"_s, u"ion"_s, u"dual"_s, u"2 x 2GB"_s, u"2 x"_s, u"cuda"_s,
    u"directx 11"_s, u"amd"_s, u"ati"_s, u"intel"_s, u"robson"_s, u"cross"_s, u"led"_s, u"matt"_s,
    u"full hd"_s, u"ips+"_s, u"lan"_s, u"wifi"_s, u"in"_s, u"ssd"_s, u"msata"_s, u"12"_s, u"1.5"_s,
    u"1,5"_s, u"0"_s, u"-1"_s, u"99999999999"_s, u"ß"_s, u"é"_s, u"ő"_s, u"\u00a0"_s, u"\ufffd"_s,
    QString(QChar(0)), QString(QChar(0xd800)), QString(QChar(0xdc00)), u"\U0001F600"_s,
};

// A fixed seed makes every run produce the same texts, so a failing text can be reproduced.
class RandomText {
public:
    QString next()
    {
        // One text in six is raw bytes, 0 to 39 of them; the rest are 0 to 11 pieces, so empty
        // texts also occur.
        return pick(6) == 0 ? randomBytes(pick(40)) : pieces(pick(12));
    }

    // Gives 2000 to 4999 pieces, long enough that a scan quadratic in the text length would show
    // in the timing check.
    QString longText() { return pieces(2000 + pick(3000)); }

private:
    // Returns 0 to n-1 inclusive, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    QString pieces(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += pick(4) == 0 ? QString(QChar(char16_t(pick(0x300)))) : fragments.at(pick(fragments.size()));
        return text;
    }

    QString randomBytes(int count)
    {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes.append(char(pick(256)));
        // Invalid UTF-8 sequences decode to U+FFFD, so the converters also see replacement
        // characters mixed into valid text.
        return QString::fromUtf8(bytes);
    }

    std::mt19937 m_rng{20240611u};
};

// Fields of one record (of each entry, for the multi-entry columns).
int fieldsOf(const QString& column)
{
    static const QHash<QString, int> counts{
        {u"processzor"_s, 6}, {u"kijelzo"_s, 7}, {u"memoria"_s, 3}, {u"merevlemez"_s, 5},
        {u"grafikus_kartya"_s, 7}, {u"usb"_s, 4}, {u"webkamera"_s, 4}, {u"operacios_rendszer"_s, 4},
        {u"akkumulator"_s, 2}, {u"nagyraktar"_s, 2}};
    // Any column not listed, vga among them, is taken as a three-field record.
    return counts.value(column, 3);
}

bool multiEntry(const QString& column)
{
    return column == u"merevlemez"_s || column == u"grafikus_kartya"_s || column == u"usb"_s
           || column == u"webkamera"_s || column == u"operacios_rendszer"_s;
}

// Whether a converter's record has its column's layout.
bool hasLayout(const QString& column, const QString& record)
{
    // This record has five '|' where four are expected, so it is matched exactly before the count
    // check.
    if (column == u"merevlemez"_s && record == u"||||0|"_s) // the stored form of "no drive"
        return true;
    const QStringList entries = multiEntry(column) ? record.split(u'^') : QStringList{record};
    for (const QString& entry : entries) {
        // A record of n fields has n-1 separators; for example, every processzor record needs
        // exactly 5 '|'.
        if (entry.count(u'|') != fieldsOf(column) - 1)
            return false;
    }
    // A single-entry column was not split, so a '^' anywhere in it breaks the layout.
    return !multiEntry(column) ? !record.contains(u'^') : true;
}

TEST(ComponentRobustness, ArbitraryTextNeverBreaksAConverterOrItsBuilder)
{
    RandomText random;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 1500; ++i) {
        // Every hundredth text is long: 15 of the 1500 rounds.
        const QString text = i % 100 == 0 ? random.longText() : random.next();
        for (const components::ComponentColumn& column : components::componentColumns()) {
            const QString record = column.convert(text);
            ASSERT_TRUE(hasLayout(column.name, record))
                << column.name.toStdString() << " <" << text.toStdString() << "> gave <" << record.toStdString() << ">";
            if (!column.build)
                continue;
            // What a converter stores, its builder can always show.
            const components::BuildResult shown = column.build(record);
            ASSERT_TRUE(shown.ok()) << column.name.toStdString() << ": " << shown.error.toStdString();
            // Anything else is shown or refused, never half of both.
            const components::BuildResult raw = column.build(text);
            if (!raw.ok()) {
                ASSERT_TRUE(raw.text.isEmpty());
            }
        }
        // The results are ignored; these calls only have to return.
        components::Merevl(text);
        components::GCard(text);
        components::GetGCardTipus(text);
        components::Remove_Standard_Items(text);
        // Every kind from -1 through 13 must still yield a three-field record.
        for (int kind = -1; kind <= 13; ++kind)
            EXPECT_TRUE(hasLayout(u"vga"_s, components::Template(text, kind)));
        // The numbered template must give usb's layout: four fields in each '^'-separated entry.
        for (int kind = -1; kind <= 3; ++kind)
            EXPECT_TRUE(hasLayout(u"usb"_s, components::Template_Numbered(text, kind)));
    }
    // Generous: only a scan that grows with the square of the text gets near it.
    EXPECT_LT(timer.elapsed(), 15000);
}

} // namespace
