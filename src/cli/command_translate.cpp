#include <cstdio>

#include "cli/command.h"
#include "cli/missing_translations.h"
#include "common/text.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "shell/terminal_interaction.h"
#include "textgen/dictionary.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct TranslateArguments {
    QString phrase;
    QString language;
};

QString parseTranslate(const QStringList& args, TranslateArguments& parsed)
{
    bool havePhrase = false;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--lang"_s, &value)) {
            parsed.language = value;
        } else if (!havePhrase && !args.at(i).startsWith(u"--"_s)) {
            parsed.phrase = args.at(i);
            havePhrase = true;
        } else {
            return u"unexpected translate argument \""_s + args.at(i) + u"\""_s;
        }
    }
    if (parsed.phrase.isEmpty())
        return u"translate needs a phrase"_s;
    if (parsed.language.isEmpty())
        return u"translate needs --lang hu|sk|cz"_s;
    const QString code = parsed.language.toLower();
    if (code != u"hu"_s && code != u"sk"_s && code != u"cz"_s)
        return u"--lang takes hu, sk or cz, not \""_s + parsed.language + u"\""_s;
    parsed.language = code;
    return {};
}

// onTerminal: the user was asked and gave no text.
int missing(const QString& phrase, const QString& language, bool onTerminal)
{
    printMissingTranslation(phrase, language);
    if (!onTerminal)
        printLine(stderr, u"run the command on a terminal to type it in, or add it in the window's Translation "
                          u"Manager"_s);
    return MissingTranslation;
}

const CommandRegistration translate(Command{
    u"translate"_s,
    u"translate PHRASE --lang hu|sk|cz\n"
    u"                       the dictionary's newest text of PHRASE for a site language; a missing one\n"
    u"                       is asked on a terminal, and without one the exit code is 3"_s,
    true,
    parseThenRun<TranslateArguments>(parseTranslate, [](const TranslateArguments& parsed, CommandContext& context) {
        const QString language = common::asciiUpper(parsed.language);
        model::LiveCatalogueReader reader(*context.connection, *context.io);

        const model::TranslationLookup found = reader.translation(parsed.phrase, language);
        if (found.status == model::TranslationLookup::Status::Failed)
            return int(DatabaseError);
        if (found.status == model::TranslationLookup::Status::Found) {
            printLine(stdout, found.text);
            return int(Success);
        }
        if (!context.io->canAsk())
            return missing(parsed.phrase, language, false);
        textgen::AskedTranslation asked;
        try {
            asked = textgen::askNewTranslation(reader, parsed.phrase, parsed.language);
        } catch (const shell::InteractionUnavailable&) {
            std::fputs("\n", stderr);
            return missing(parsed.phrase, language, true);
        }
        switch (asked.outcome) {
        case textgen::AskedTranslation::Outcome::Stored:
            printLine(stdout, asked.text);
            return int(Success);
        case textgen::AskedTranslation::Outcome::StoreFailed:
            return int(DatabaseError);
        case textgen::AskedTranslation::Outcome::Declined:
            break;
        }
        return missing(parsed.phrase, language, true);
    }),
});

} // namespace

} // namespace cli
