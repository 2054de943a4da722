/*
 * Registers the "preview" command, which writes a product's preview page to an HTML file.
 * parsePreview removes --out and hands the remaining arguments to parseProductArguments.
 * runPreview passes deliverGenerated a generator that builds the page with tools::previewPage and
 * a sink that writes it.
 */
#include "cli/command.h"
#include "cli/missing_translations.h"
#include "cli/product_arguments.h"
#include "tools/preview_page.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct PreviewArguments {
    ProductArguments product;
    QString out;
};

QString parsePreview(const QStringList& args, PreviewArguments& parsed)
{
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        // --out is taken out first so that parseProductArguments never sees it among the product's
        // arguments.
        if (takeValue(args, i, u"--out"_s, &value)) {
            if (value.isEmpty())
                return u"--out needs a file name"_s;
            parsed.out = value;
        } else {
            rest.append(args.at(i));
        }
    }
    if (QString error = parseProductArguments(u"preview"_s, true, {}, rest, parsed.product); !error.isEmpty())
        return error;
    // Checked after the product arguments, so a bad id or site is reported before a missing --out.
    if (parsed.out.isEmpty())
        return u"preview needs --out FILE.html"_s;
    return {};
}

int runPreview(const PreviewArguments& arguments, CommandContext& context)
{
    // deliverGenerated gets the page from the first lambda and returns whatever exit code the
    // second lambda gives for it.
    return deliverGenerated(
        arguments.product.id, context,
        [&](model::CatalogueReader& reader) { return tools::previewPage(reader, arguments.product.id, arguments.product.site); },
        [&](const QString& page) {
            // A file that cannot be written gives DatabaseError with the writer's message.
            if (const QString error = tools::writePreviewFile(arguments.out, page); !error.isEmpty())
                return fail(DatabaseError, error);
            return int(Success);
        });
}

const CommandRegistration previewCommand(Command{
    u"preview"_s,
    u"preview ID --site hu|sk|cz --out FILE.html\n"
    u"                       write the product's preview page (name, gross and net price, description\n"
    u"                       under the shop's stylesheets) as the SHOW menu shows it; missing\n"
    u"                       translations as with describe"_s,
    true,
    parseThenRun<PreviewArguments>(parsePreview, runPreview),
});

} // namespace

} // namespace cli
