// The content managers without a window: a product's modules and parameters, and the
// sites' custom-field definitions and blog posts.
#include <cstdio>

#include "cli/command.h"
#include "cli/missing_translations.h"
#include "cli/product_arguments.h"
#include "managers/blogs.h"
#include "managers/custom_fields.h"
#include "managers/modules_manager.h"
#include "managers/parameters.h"
#include "model/live_catalogue_reader.h"
#include "shell/site.h"
#include "textgen/dictionary.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// The value is lowercased before the check, so "HU" is accepted and stored as "hu". The error
// message quotes the value as it was typed.
QString siteOption(const QString& value, QString& site)
{
    site = value.toLower();
    if (managers::isSiteCode(site))
        return {};
    return u"--site needs hu, sk or cz, not \""_s + value + u"\""_s;
}

// The listed rows, tab-separated, with the column names as the header row.
void printRows(const managers::RecordListModel& model)
{
    printLine(stdout, model.columnNames().join(u'\t'));
    // Tabs and line breaks inside a cell become spaces, unlike in the list command's escaping.
    // This keeps each row on one line with as many columns as the header.
    for (const QStringList& row : model.rows()) {
        QStringList cells;
        for (const QString& cell : row)
            cells.append(QString(cell).replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' '));
        printLine(stdout, cells.join(u'\t'));
    }
}

// The command line already said yes: the manager's question is not asked again.
class Consenting final : public shell::ForwardingInteraction {
public:
    using ForwardingInteraction::ForwardingInteraction;
    // Both confirmations answer yes, so a manager that would ask before saving or deleting goes
    // ahead without a prompt.
    bool confirm(const QString&) override { return true; }
    bool confirmDestructive(const QString&) override { return true; }
};

// ---- modules

struct ModuleOptions {
    // One of list, add or delete, checked by parseModules.
    QString action;
    QString id;
    QString site;
    QString key; // delete --module
    // Set by delete --all. Exactly one of all and key must be given for a delete.
    bool all = false;
    // Filled field by field from the add options. Its productId is set only after parsing.
    managers::Module module;
    // Tracked apart from the content text, so an empty --content value still counts as given.
    bool contentGiven = false;
};

QString parseModules(const QStringList& args, ModuleOptions& o)
{
    if (args.isEmpty())
        return u"modules: list, add or delete expected"_s;
    o.action = args.first();
    if (o.action != u"list"_s && o.action != u"add"_s && o.action != u"delete"_s)
        return u"modules: unknown action \""_s + o.action + u"\""_s;
    const QString command = u"modules "_s + o.action;
    const QStringList rest = args.mid(1);
    // Each option is accepted only for its own action. For example, "delete ... --title X" matches
    // no branch and ends in the unknown-argument error.
    for (int i = 0; i < rest.size(); ++i) {
        QString value;
        if (takeValue(rest, i, u"--site"_s, &value)) {
            if (QString error = siteOption(value, o.site); !error.isEmpty())
                return error;
        } else if (o.action == u"add"_s && takeValue(rest, i, u"--position"_s, &value)) {
            o.module.position = value;
        } else if (o.action == u"add"_s && takeValue(rest, i, u"--title"_s, &value)) {
            o.module.title = value;
        } else if (o.action == u"add"_s && takeValue(rest, i, u"--content"_s, &value)) {
            o.module.content = value;
            o.contentGiven = true;
        } else if (o.action == u"add"_s && rest.at(i) == u"--hide-title"_s) {
            o.module.titleVisible = false;
        } else if (o.action == u"delete"_s && takeValue(rest, i, u"--module"_s, &value)) {
            if (QString error = parseProductId(u"--module"_s, value, o.key, u"module id"_s); !error.isEmpty())
                return error;
        } else if (o.action == u"delete"_s && rest.at(i) == u"--all"_s) {
            o.all = true;
        } else if (!rest.at(i).startsWith(u"--"_s) && o.id.isEmpty()) {
            if (QString error = parseProductId(command, rest.at(i), o.id); !error.isEmpty())
                return error;
        } else {
            return u"unknown "_s + command + u" argument \""_s + rest.at(i) + u"\""_s;
        }
    }
    if (o.id.isEmpty() || o.site.isEmpty())
        return command + u" needs a product id and --site hu|sk|cz"_s;
    if (o.action == u"add"_s && (o.module.position.isEmpty() || !o.contentGiven))
        return u"modules add needs --position and --content"_s;
    // The comparison holds when both key and all are missing (true == true) or both are given
    // (false == false). Either case is rejected.
    if (o.action == u"delete"_s && o.key.isEmpty() == !o.all)
        return u"modules delete needs either --module MODULE_ID or --all"_s;
    // The id is copied into the module here, so it holds no matter where the id came among the
    // arguments.
    o.module.productId = o.id;
    return {};
}

int runModules(const ModuleOptions& o, CommandContext& context)
{
    shell::TerminalInteraction& io = *context.io;
    model::LiveCatalogueReader reader(*context.connection, io);
    // A product that does not exist stops the command before any manager is built.
    if (const std::optional<int> code = missingProduct(reader, o.id))
        return *code;
    // The consenting wrapper is given to the manager, so its confirmation questions are answered
    // without prompting.
    Consenting consenting(io);
    managers::ModulesManager manager(context.connection, consenting);
    // Site and product are set on the manager before any grid, save or delete call.
    manager.setSite(o.site);
    manager.lockToProduct(o.id);
    if (o.action == u"add"_s) {
        // An add does not load the grid. It saves the module directly, with the caption the editor
        // would show for a new module.
        const QString caption = manager.editorCaptionFor(true);
        return managers::saveModule(*context.connection, io, caption, o.module) ? int(Success) : int(DatabaseError);
    }
    // Both list and delete need the grid loaded, and a failed load returns DatabaseError.
    if (!manager.refreshGrid())
        return DatabaseError;
    if (o.action == u"list"_s) {
        printRows(manager.model());
        return Success;
    }
    if (o.all) {
        // With no rows, deleteAll is not called at all.
        if (manager.rowCount() == 0)
            return Success;
        return manager.deleteAll() ? int(Success) : int(DatabaseError);
    }
    // Rows are searched by their mod_id text, and the first match is selected and deleted. If no
    // row matches, the error names the product, the module and the site.
    for (int r = 0; r < manager.rowCount(); ++r) {
        if (manager.model().text(r, u"mod_id"_s) == o.key) {
            manager.setCurrentRow(r);
            return manager.deleteCurrent() ? int(Success) : int(DatabaseError);
        }
    }
    return fail(UsageError, u"product "_s + o.id + u" has no module "_s + o.key + u" on site "_s + o.site);
}

const CommandRegistration modules(Command{
    u"modules"_s,
    u"modules list ID --site S | add ID --site S --position P --content TEXT [--title T] [--hide-title]\n"
    u"        | delete ID --site S (--module MODULE_ID | --all)\n"
    u"                       a product's content modules on one site: list them (tab-separated, with\n"
    u"                       a header row), add one (the content's lines joined as the window does),\n"
    u"                       delete one or all of the product's modules on that site"_s,
    true,
    parseThenRun<ModuleOptions>(parseModules, runModules),
});

// ---- parameters

struct ParameterOptions {
    QString action;
    QString id;
    // Only filled by set. It holds the pairs as ParameterList stores them.
    QList<managers::ParameterRow> rows;
};

QString parseParameters(const QStringList& args, ParameterOptions& o)
{
    if (args.isEmpty())
        return u"parameters: list or set expected"_s;
    o.action = args.first();
    if (o.action != u"list"_s && o.action != u"set"_s)
        return u"parameters: unknown action \""_s + o.action + u"\""_s;
    const QString command = u"parameters "_s + o.action;
    // Both actions need the product id as the second argument.
    if (args.size() < 2)
        return command + u" needs a product id"_s;
    if (QString error = parseProductId(command, args.at(1), o.id); !error.isEmpty())
        return error;
    if (o.action == u"list"_s)
        return args.size() == 2 ? QString() : u"parameters list takes only a product id"_s;
    managers::ParameterList list;
    for (const QString& pair : args.mid(2)) {
        // A pair is split at its first '=', so "a=b=c" gives key "a" and value "b=c". A pair with
        // no '=', or one that list.add refuses, is rejected.
        const qsizetype eq = pair.indexOf(u'=');
        if (eq < 0 || !list.add(pair.left(eq), pair.mid(eq + 1)))
            return u"parameters set: KEY=VALUE expected, not \""_s + pair + u"\""_s;
    }
    o.rows = list.storedRows();
    return {};
}

int runParameters(const ParameterOptions& o, CommandContext& context)
{
    shell::TerminalInteraction& io = *context.io;
    model::LiveCatalogueReader live(*context.connection, io);
    if (const std::optional<int> code = missingProduct(live, o.id))
        return *code;
    // Parameters are printed without the tab and line-break replacement that printRows applies.
    if (o.action == u"list"_s) {
        const auto rows = managers::loadParameters(*context.connection, io, o.id);
        if (!rows)
            return DatabaseError;
        printLine(stdout, u"param_key\tparam_value"_s);
        for (const managers::ParameterRow& row : *rows)
            printLine(stdout, row.key + u'\t' + row.value);
        return Success;
    }
    // The phrases are looked up before anything is written, so a missing translation
    // without a terminal stores nothing.
    MissingTranslationCollector reader(live, io);
    try {
        // Every non-empty key and value is looked up for the hu and sk languages before saving.
        for (const managers::ParameterRow& row : o.rows) {
            for (const QString& phrase : {row.key, row.value}) {
                if (phrase.isEmpty())
                    continue;
                for (const shell::Site site : {shell::Site::hu, shell::Site::sk})
                    textgen::GetTranslation(reader, phrase, site.languageCode());
            }
        }
    } catch (const shell::InteractionUnavailable&) {
        // A newline is written before the report of phrases that were collected. Nothing has been
        // saved at this point.
        std::fputs("\n", stderr);
        reader.report();
        return MissingTranslation;
    }
    // report also returns a code when phrases were missing but no exception ended the loop.
    if (const std::optional<int> code = reader.report())
        return *code;
    // A statement that failed during the lookups stops the command before anything is saved.
    if (context.io->statementFailed())
        return DatabaseError;
    // The stored rows are saved as a whole for the product.
    return managers::saveParameters(*context.connection, io, o.id, o.rows) ? int(Success) : int(DatabaseError);
}

const CommandRegistration parameters(Command{
    u"parameters"_s,
    u"parameters list ID | set ID KEY=VALUE...\n"
    u"                       a product's key/value parameters: list them, or replace them all by the\n"
    u"                       pairs given (none: remove them) in one transaction; a key given twice\n"
    u"                       keeps its first value, as the window stores it"_s,
    true,
    parseThenRun<ParameterOptions>(parseParameters, runParameters),
});

// ---- custom-field definitions and blogs

struct SiteListOptions {
    QString site; // lower case; empty for every site (blogs only)
};

// Loads the manager's grid and prints it with printRows. A failed load returns DatabaseError
// without output.
int printListing(managers::RecordList& list)
{
    if (!list.refreshGrid())
        return DatabaseError;
    printRows(list.model());
    return Success;
}

int runCustomFields(const SiteListOptions& o, CommandContext& context)
{
    managers::CustomFieldsManager manager(context.connection, *context.io);
    manager.setSite(o.site);
    return printListing(manager);
}

int runBlogs(const SiteListOptions& o, CommandContext& context)
{
    managers::BlogsManager manager(context.connection, *context.io);
    // An empty site selects every site through BlogsManager::allSites.
    manager.setSite(o.site.isEmpty() ? managers::BlogsManager::allSites : o.site);
    return printListing(manager);
}

QString parseSiteList(const QString& command, bool siteNeeded, const QStringList& args, SiteListOptions& o)
{
    // The first argument must be "list", and after it only --site is accepted.
    if (args.isEmpty() || args.first() != u"list"_s)
        return command + u": list expected"_s;
    for (int i = 1; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--site"_s, &value)) {
            if (QString error = siteOption(value, o.site); !error.isEmpty())
                return error;
        } else {
            return u"unknown "_s + command + u" argument \""_s + args.at(i) + u"\""_s;
        }
    }
    // siteNeeded is true for custom-fields and false for blogs, so only blogs may omit --site.
    if (siteNeeded && o.site.isEmpty())
        return command + u" list needs --site hu|sk|cz"_s;
    return {};
}

const CommandRegistration customFields(Command{
    u"custom-fields"_s,
    u"custom-fields list --site S\n"
    u"                       the site's custom-field definitions, newest first, tab-separated with a\n"
    u"                       header row (items and values each joined by \"|\")"_s,
    true,
    parseThenRun<SiteListOptions>(
        [](const QStringList& args, SiteListOptions& o) { return parseSiteList(u"custom-fields"_s, true, args, o); },
        runCustomFields),
});

const CommandRegistration blogs(Command{
    u"blogs"_s,
    u"blogs list [--site S]  the blog posts (of one site), newest first, tab-separated with a header row"_s,
    true,
    parseThenRun<SiteListOptions>(
        [](const QStringList& args, SiteListOptions& o) { return parseSiteList(u"blogs"_s, false, args, o); },
        runBlogs),
});

} // namespace

} // namespace cli
