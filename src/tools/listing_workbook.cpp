/*
 * Writes the buyers' overview workbook of a product listing. XLSExport asks for the target file,
 * opens a working connection of its own and loads the caching catalogue and category readers; a
 * reported failure stops it before any file is written. writeListingWorkbook then appends the
 * title row and one listingWorkbookRow per id through a WorkbookWriter and commits only at the
 * end. Cells that could not be built, were cut or were escaped are collected in the outcome, and
 * XLSExport shows them as notes ahead of "Finished".
 */
#include "tools/listing_workbook.h"

#include <memory>

#include "categories/category_reader.h"
#include "categories/main_category.h"
#include "common/numbers.h"
#include "common/text.h"
#include "components/component_records.h"
#include "export/export_format.h"
#include "model/caching_catalogue_reader.h"
#include "model/catalogue_reader.h"
#include "pricing/price_calculation.h"
#include "shell/connection.h"
#include "shell/failure_counting.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "textgen/naming.h"
#include "textgen/product_sku.h"
#include "workbook/workbook_writer.h"

using namespace Qt::StringLiterals;

namespace tools {

namespace {

using Builder = components::BuildResult (*)(const QString&);

// The component columns of titles 6 to 24 with their builders, in title order.
struct BuiltColumn {
    QString column;
    Builder build;
};
// The array order is the order of titles 6 to 24, so reordering entries puts data under the wrong
// titles; these 19 entries and the five extra names in readColumns make up the 24 columns fetched
// per product.
const BuiltColumn builtColumns[] = {
    {u"processzor"_s, components::Build_Processzor},  {u"kijelzo"_s, components::Build_Kijelzo},
    {u"memoria"_s, components::Build_Memory},         {u"merevlemez"_s, components::Build_Merevlemez},
    {u"grafikus_kartya"_s, components::build_GCard},  {u"optikai_meghajto"_s, components::Build},
    {u"wifi"_s, components::Build},                   {u"usb"_s, components::Build_Numbered},
    {u"kartyaolvaso"_s, components::Build},           {u"hdmi"_s, components::Build},
    {u"vga"_s, components::Build},                    {u"webkamera"_s, components::Build_Numbered},
    {u"esata"_s, components::Build},                  {u"express_card"_s, components::Build},
    {u"bluetooth"_s, components::Build},              {u"lan"_s, components::Build},
    {u"tv"_s, components::Build},                     {u"3g"_s, components::Build},
    {u"ujjlenyomat_olvaso"_s, components::Build},
};

const QStringList& readColumns()
{
    // Built once, on the first call, from builtColumns followed by the five columns that are read
    // without a builder; stored() indexes fields by position in this list.
    static const QStringList columns = [] {
        QStringList list;
        for (const BuiltColumn& built : builtColumns)
            list.append(built.column);
        list << u"kulonlegessegek"_s << u"kiegeszitok"_s << u"akkumulator"_s << u"operacios_rendszer"_s
             << u"garancia"_s;
        return list;
    }();
    return columns;
}

const QString noFileName = u"You have not specified a filename. Export Aborting."_s;
const QString noRecords = u"There are no records to export"_s;

} // namespace

const QStringList& listingWorkbookTitles()
{
    static const QStringList titles{
        u"Sorszám"_s,    u"SKU"_s,         u"Kategória"_s,         u"Termékmegnevezés"_s,  u"Bruttó ár"_s,
        u"Processzor"_s, u"Kijelzõ"_s,     u"Memória"_s,           u"Merevlemez"_s,        u"Grafikus kártya"_s,
        u"Optikai meghajtó"_s, u"WiFi"_s,  u"USB"_s,               u"Kártyaolvasó"_s,      u"HDMI"_s,
        u"VGA (D-SUB)"_s, u"Webkamera"_s,  u"e-SATA"_s,            u"ExpressCard"_s,       u"BlueTooth"_s,
        u"LAN"_s,        u"TV - Tuner"_s,  u"3G"_s,                u"Ujjlenyomat olvasó"_s, u"Különlegességek"_s,
        u"Kiegészítõk"_s, u"Cella"_s,      u"Üzemidõ"_s,           u"Operaciós rendszer"_s, u"Garancia"_s};
    return titles;
}

QStringList listingWorkbookRow(model::CatalogueReader& reader, categories::CategoryReader& categories,
                               const QString& id, qsizetype position, QStringList* unreadable)
{
    const QStringList& columns = readColumns();
    const model::FieldsLookup product = reader.productFields(id, columns);
    // Finds a column by its position in readColumns, the same list the fields were requested with,
    // so the two stay aligned.
    const auto stored = [&](const QString& column) { return product.value(int(columns.indexOf(column))); };
    const auto built = [&](const QString& column, Builder build) {
        const QString record = stored(column);
        const components::BuildResult result = build(record);
        // A failed build is recorded only when the caller passed a list; either way the cell falls
        // back to the stored record.
        if (!result.ok() && unreadable)
            unreadable->append(id + u": "_s + column);
        return result.textOr(record);
    };

    QStringList row;
    // Five leading cells, 19 built, two stored, two battery and two trailing cells make 30,
    // matching listingWorkbookTitles.
    row.reserve(30);
    // The list shows the HU shop's SKU, name and price.
    const QString& hu = shell::Site::hu.languageCode();
    row << QString::number(position) << textgen::Generate_product_sku(reader, id, hu)
        << categories::GetMainCategory(categories, id) << textgen::Generate_name(reader, id, hu)
        << pricing::Generate_price_with_tax(reader, id, hu, true, false).text;
    for (const BuiltColumn& column : builtColumns)
        row << built(column.column, column.build);
    row << stored(u"kulonlegessegek"_s) << stored(u"kiegeszitok"_s);
    // "6 cellás|4 óra" reads "6 cellás+4 óra": cells before the "+", run time after it.
    const QStringList battery = common::StringExtract(built(u"akkumulator"_s, components::Build_Akkumulator), u'+');
    // QStringList::value gives an empty string past the end, so a battery text without '+' fills
    // Cella and leaves Üzemidõ empty.
    row << battery.value(0) << battery.value(1);
    row << built(u"operacios_rendszer"_s, components::Build_Numbered) << stored(u"garancia"_s);
    return row;
}

ListingWorkbookOutcome writeListingWorkbook(model::CatalogueReader& reader, categories::CategoryReader& categories,
                                            const QStringList& ids, const QString& path,
                                            const std::function<void(qsizetype, qsizetype)>& progress,
                                            const std::function<bool()>& keep)
{
    ListingWorkbookOutcome outcome;
    workbook::WorkbookWriter writer(path);
    if (!writer.open(&outcome.error))
        return outcome;
    // The title row goes first; if it fails, no product is read.
    if (!writer.appendRow(listingWorkbookTitles())) {
        outcome.error = writer.error();
        return outcome;
    }
    const qsizetype count = ids.size();
    QStringList mended;
    for (qsizetype i = 0; i < count; ++i) {
        // position is i + 1, so the first product is numbered 1.
        if (!writer.appendRow(listingWorkbookRow(reader, categories, ids.at(i), i + 1, &outcome.unreadable))) {
            outcome.error = writer.error();
            return outcome;
        }
        const QStringList cells = writer.mendedCells();
        // writer.mendedCells() is read whole after each row; the entries beyond those already
        // taken were added by this row and get its id. For example, with two taken and three
        // returned, only the third is tagged with ids.at(i).
        for (qsizetype k = mended.size(); k < cells.size(); ++k)
            mended.append(ids.at(i) + u": "_s + cells.at(k));
        ++outcome.rows;
        if (progress)
            progress(i + 1, count);
    }
    // keep is optional; without it the workbook is committed without asking.
    if (keep && !keep()) {
        outcome.error = u"the workbook was not written"_s;
        return outcome;
    }
    if (!writer.commit(&outcome.error))
        return outcome;
    // cutCells and mendedCells are filled only after a successful commit, so a failed outcome
    // carries just error, rows and unreadable.
    outcome.cutCells = writer.cutCells();
    outcome.mendedCells = mended;
    return outcome;
}


void XLSExport(const shell::Connection& main, shell::Interaction& io, const QStringList& ids,
               const QString& initialDirectory)
{
    // The file is asked for before the id list is checked, so an empty listing still prompts and
    // then reports noRecords.
    const QString path = exporting::GetFileNameForExport(io, u"*.xlsx"_s, initialDirectory);
    if (path.isEmpty()) {
        io.message(noFileName);
        return;
    }
    if (ids.isEmpty()) {
        io.message(noRecords);
        return;
    }
    // The readers report through counting, so a load that returns true but reported a failure
    // still stops the export below.
    shell::FailureCountingInteraction counting(io);
    // A null result and a connection that did not open are handled alike; the error text is shown
    // only when a connection exists.
    const std::unique_ptr<shell::Connection> connection = main.openWorkingConnection();
    if (!connection || !connection->isConnected()) {
        io.queryError(u"Could not connect to server"_s, connection ? connection->errorText() : QString());
        io.message(u"The workbook was not written: the listing could not be read."_s);
        return;
    }
    model::CachingCatalogueReader reader(*connection, counting);
    categories::CachedCategoryReader categories(*connection, counting);
    // Loads run in order and stop at the first false, and any counted failure also aborts, so rows
    // are never built from a half-read catalogue.
    if (!reader.loadDictionary() || !reader.loadProducts() || !reader.loadPricing() || !categories.load()
        || counting.failures() > 0) {
        io.message(u"The workbook was not written: the listing could not be read."_s);
        return;
    }
    std::unique_ptr<shell::Progress> gauge = io.progress(u"Export View To Excel (SQL -> XLS)"_s);
    gauge->setRange(0, 100);
    const ListingWorkbookOutcome outcome =
        writeListingWorkbook(reader, categories, ids, path, [&](qsizetype done, qsizetype count) {
            // The percentage of rows done; for example, 3 of 12 rows gives 25. io.pump keeps the
            // window responsive during the loop.
            gauge->setValue(int(common::roundHalfEven(double(done) / double(count) * 100.0)));
            io.pump();
        });
    // The gauge is closed before any message is shown.
    gauge.reset();
    if (!outcome.error.isEmpty()) {
        io.message(u"The workbook was not written: "_s + outcome.error);
        return;
    }
    // All notes go into one message, and "Finished" still follows them, because those cells were
    // written, only altered.
    QStringList notes;
    if (!outcome.unreadable.isEmpty())
        notes.append(u"Written as stored (the record cannot be read): "_s + outcome.unreadable.join(u", "_s));
    if (!outcome.cutCells.isEmpty())
        notes.append(u"Cut at the cell limit of 32,767 characters: "_s + outcome.cutCells.join(u", "_s));
    if (!outcome.mendedCells.isEmpty())
        notes.append(u"Written as _xHHHH_ (characters a sheet cannot hold): "_s + outcome.mendedCells.join(u", "_s));
    if (!notes.isEmpty())
        io.message(exporting::GenerateOutputMessageFromList(notes));
    io.message(u"Finished"_s);
}

} // namespace tools
