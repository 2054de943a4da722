/*
 * Implements the "translate" command, which works in three modes. With a phrase and a language it
 * looks the phrase up or stores a text given with --set. With --missing it writes a CSV of the
 * phrases an export would need, and with --load it stores a filled-in CSV. parseTranslate keeps
 * the modes apart and checks their options. The run lambda dispatches on them, and the --set and
 * --load paths share store. A phrase that is not found is asked for on a terminal; otherwise
 * missing() prints a note and returns the MissingTranslation code.
 */
#include <cstdio>

#include <QFile>
#include <QSaveFile>

#include "cli/command.h"
#include "cli/export_phrases.h"
#include "cli/missing_translations.h"
#include "common/text.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "shell/site.h"
#include "shell/terminal_interaction.h"
#include "textgen/dictionary.h"
#include "textgen/dictionary_file.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// Only one of phrase, missingFile and loadFile may be set; language and set belong to the phrase
// mode, and replace goes with set or loadFile.
struct TranslateArguments {
    QString phrase;
    QString language;
    std::optional<QString> set; // --set TEXT: store it
    bool replace = false;
    QString missingFile;        // --missing FILE: the phrases an export lacks, to fill in
    QStringList exportArgs;     // after --missing FILE: the export's arguments
    QString loadFile;           // --load FILE: store a filled-in file
};

QString parseTranslate(const QStringList& args, TranslateArguments& parsed)
{
    bool havePhrase = false;
    // --missing ends the loop, so every later argument belongs to the export: "--missing f.csv
    // listed --sites hu" gives exportArgs ["listed", "--sites", "hu"].
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--lang"_s, &value)) {
            parsed.language = value;
        } else if (takeValue(args, i, u"--set"_s, &value)) {
            parsed.set = value;
        } else if (takeValue(args, i, u"--load"_s, &value)) {
            if (value.isEmpty())
                return u"--load needs a file"_s;
            parsed.loadFile = value;
        } else if (takeValue(args, i, u"--missing"_s, &value)) {
            if (value.isEmpty())
                return u"--missing needs a file"_s;
            parsed.missingFile = value;
            // The rest describes the export whose phrases are wanted.
            parsed.exportArgs = args.mid(i + 1);
            break;
        } else if (args.at(i) == u"--replace"_s) {
            parsed.replace = true;
        } else if (!havePhrase && !args.at(i).startsWith(u"--"_s)) {
            parsed.phrase = args.at(i);
            havePhrase = true;
        } else {
            return u"unexpected translate argument \""_s + args.at(i) + u"\""_s;
        }
    }
    // Each mode counts once, so a phrase together with --load gives 2 and is refused.
    const int modes = int(!parsed.missingFile.isEmpty()) + int(!parsed.loadFile.isEmpty()) + int(havePhrase);
    if (modes > 1)
        return u"translate takes a PHRASE, --missing FILE or --load FILE, one of them"_s;
    if (!parsed.missingFile.isEmpty()) {
        // Options given before --missing are refused here because --missing mode uses none of
        // them.
        if (!parsed.language.isEmpty() || parsed.set || parsed.replace)
            return u"--missing FILE takes the export's arguments only (marked|listed|all [--sites ...] ...)"_s;
        if (parsed.exportArgs.isEmpty())
            parsed.exportArgs = QStringList{u"all"_s};
        // The export arguments are checked now, so a bad one is reported before the database is
        // used.
        return checkExportArguments(parsed.exportArgs);
    }
    if (!parsed.loadFile.isEmpty()) {
        if (!parsed.language.isEmpty() || parsed.set)
            return u"--load FILE takes --replace only"_s;
        return {};
    }
    if (parsed.phrase.isEmpty())
        return u"translate needs a phrase"_s;
    // In phrase mode --replace only makes sense with --set.
    if (parsed.replace && !parsed.set)
        return u"--replace goes with --set or --load"_s;
    if (parsed.language.isEmpty())
        return u"translate needs --lang hu|sk|cz"_s;
    // The code is lower-cased for Site::fromCode and stored that way; the run lambda upper-cases
    // it again, so "--lang HU" is looked up as "HU".
    const QString code = parsed.language.toLower();
    if (!shell::Site::fromCode(code))
        return u"--lang takes hu, sk or cz, not \""_s + parsed.language + u"\""_s;
    parsed.language = code;
    return {};
}

// Stores rows all or nothing and says what became of them.
int store(const QList<textgen::DictionaryFileRow>& rows, bool replace, CommandContext& context)
{
    const textgen::DictionaryStoreOutcome outcome =
        textgen::storeTranslations(*context.connection, *context.io, rows, replace);
    // A failed store wrote nothing, so only the failure is reported.
    if (outcome.failed)
        return fail(DatabaseError, u"nothing was stored"_s);
    // Each conflicting phrase is printed before the refusal, and no row is stored.
    if (!outcome.conflicts.isEmpty()) {
        for (const QString& conflict : outcome.conflicts)
            printLine(stderr, u"already in the dictionary: "_s + conflict);
        return fail(SomeLinesFailed, u"nothing was stored: the dictionary has other texts for "_s
                                         + QString::number(outcome.conflicts.size())
                                         + u" of them (--replace changes them)"_s);
    }
    printLine(stdout, u"added "_s + QString::number(outcome.added) + u", replaced "_s
                          + QString::number(outcome.replaced) + u", already there "_s
                          + QString::number(outcome.unchanged));
    return int(Success);
}

int writeMissing(const TranslateArguments& parsed, CommandContext& context)
{
    QList<std::pair<QString, QString>> missing;
    // exportPhrases either fills the phrase and language pairs or returns the exit code to stop
    // with.
    if (const std::optional<int> stop = exportPhrases(parsed.exportArgs, context, missing))
        return *stop;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(parsed.missingFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(textgen::missingPhrasesCsv(missing)) < 0 || !file.commit())
        return fail(DatabaseError, u"cannot write "_s + parsed.missingFile + u": "_s + file.errorString());
    // The count is the number of pairs, so an empty export still writes a file and reports 0.
    printLine(stdout, QString::number(missing.size()) + u" missing phrase(s) written to "_s + parsed.missingFile);
    return int(Success);
}

int loadFilled(const TranslateArguments& parsed, CommandContext& context)
{
    QFile file(parsed.loadFile);
    if (!file.open(QIODevice::ReadOnly))
        return fail(DatabaseError, u"cannot read "_s + parsed.loadFile + u": "_s + file.errorString());
    QStringList errors;
    int leftEmpty = 0;
    const QList<textgen::DictionaryFileRow> rows = textgen::readDictionaryCsv(file.readAll(), errors, &leftEmpty);
    // A single bad row stops the whole load, so a half-correct file stores nothing.
    if (!errors.isEmpty()) {
        for (const QString& error : std::as_const(errors))
            printLine(stderr, parsed.loadFile + u", "_s + error);
        return fail(SomeLinesFailed, u"nothing was stored"_s);
    }
    // Rows without a translation are only counted and reported; they do not make the load fail.
    if (leftEmpty > 0)
        printLine(stderr, QString::number(leftEmpty) + u" row(s) without a translation left out"_s);
    // A file whose rows were all left empty or that had none is a usage error.
    if (rows.isEmpty())
        return fail(UsageError, u"no translation to store in "_s + parsed.loadFile);
    return store(rows, parsed.replace, context);
}

// onTerminal: the user was asked and gave no text.
int missing(const QString& phrase, const QString& language, bool onTerminal)
{
    printMissingTranslation(phrase, language);
    // The hint on how to supply the text is printed only when the user could not be asked.
    if (!onTerminal)
        printLine(stderr, u"run the command on a terminal to type it in, give it with --set TEXT, or add it in the "
                          u"window's Translation Manager"_s);
    return MissingTranslation;
}

const CommandRegistration translate(Command{
    u"translate"_s,
    u"translate PHRASE --lang hu|sk|cz [--set TEXT [--replace]]\n"
    u"                       the dictionary's newest text of PHRASE for a site language; a missing one\n"
    u"                       is asked on a terminal, and without one the exit code is 3; --set stores\n"
    u"                       TEXT (another text already there is changed only with --replace)\n"
    u"translate --missing FILE [marked|listed|all] [export options] [list options]\n"
    u"                       writes the phrases the export would ask for (default: all, sites hu,sk,\n"
    u"                       products) as a CSV to fill in: phrase,language,translation\n"
    u"translate --load FILE [--replace]\n"
    u"                       stores the filled-in rows in one transaction, all or nothing; rows left\n"
    u"                       empty are skipped, other texts already there listed and kept (exit 4)\n"
    u"                       unless --replace"_s,
    true,
    parseThenRun<TranslateArguments>(parseTranslate, [](const TranslateArguments& parsed, CommandContext& context) {
        // The modes are tried in the same order parseTranslate checks them; at most one can be
        // set.
        if (!parsed.missingFile.isEmpty())
            return writeMissing(parsed, context);
        if (!parsed.loadFile.isEmpty())
            return loadFilled(parsed, context);
        // Stored rows and lookups use the upper-case language code.
        const QString language = common::asciiUpper(parsed.language);
        if (parsed.set)
            return store({{parsed.phrase, language, *parsed.set, 0}}, parsed.replace, context);
        model::LiveCatalogueReader reader(*context.connection, *context.io);

        const model::TranslationLookup found = reader.translation(parsed.phrase, language);
        // Only Failed, Found and any other status are told apart; any other status goes on to
        // asking.
        if (found.status == model::TranslationLookup::Status::Failed)
            return int(DatabaseError);
        if (found.status == model::TranslationLookup::Status::Found) {
            printLine(stdout, found.text);
            return int(Success);
        }
        // Without a way to ask, the phrase is reported missing at once with the hint.
        if (!context.io->canAsk())
            return missing(parsed.phrase, language, false);
        textgen::AskedTranslation asked;
        // askNewTranslation gets the lower-case code as parsed, while the lookup above used the
        // upper-case one.
        try {
            asked = textgen::askNewTranslation(reader, parsed.phrase, parsed.language);
        } catch (const shell::InteractionUnavailable&) {
            // The newline ends the interrupted prompt line before the missing-translation message.
            std::fputs("\n", stderr);
            return missing(parsed.phrase, language, true);
        }
        // Declined leaves the switch and ends in missing() with onTerminal set, so no hint is
        // printed.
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
