#include "export/feed_exporters.h"

#include <functional>
#include <utility>
#include <vector>

#include <QElapsedTimer>

#include "common/numbers.h"
#include "common/text.h"
#include "export/export_files.h"
#include "export/export_format.h"
#include "export/feed_check.h"
#include "export/feed_converter.h"
#include "export/feed_generators.h"
#include "export/generation_threads.h"
#include "export/grando_generators.h"
#include "export/heureka_generators.h"
#include "export/vatera_generators.h"
#include "model/catalogue_reader.h"
#include "shell/app_state.h"
#include "shell/interaction.h"
#include "textgen/product_sku.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

struct FeedRun {
    QString typeWord;     // in the caption; empty: fixedCaption instead
    QString fixedCaption;
    bool publishedOnly = false;
    QString startLog;
    QString productLog;   // followed by the id
    QString file;         // for the reports
    bool skipGrandoOnly = true;
    bool linksProductPage = true; // its rows hold the product page's address (the slug)
};

// What a feed makes of one product: its values, or why it is left out, and what was
// changed on the way (told in the run's report).
struct MadeRow {
    MadeRow(QStringList values = {}) : values(std::move(values)) {}
    QStringList values;
    QString error;
    QStringList notes;
};

struct FeedRow {
    bool grandoOnly = false;
    QString priceError; // not empty: left out
    MadeRow made;
};

using RowMaker = std::function<MadeRow(LineSources&, const QString& id, const QString& price)>;

// The drivers' common steps: progress window, publish filter, Grando skip, one row per
// product generated from the run's readers (on the helper threads when there are).
void runFeed(ExportJob& job, const FeedRun& feed, const RowMaker& makeRow,
             const std::function<void(const QStringList& values)>& take,
             const std::function<void(shell::Progress&)>& finish)
{
    if (job.ids.isEmpty())
        return;
    QElapsedTimer clock;
    clock.start();
    const QString site = job.language.toUpper();
    const QString caption = feed.typeWord.isEmpty()
        ? feed.fixedCaption
        : u":: EXPORT :: Progress windows (Type: "_s + feed.typeWord + u" :: Site: "_s + site + u')';
    std::unique_ptr<shell::Progress> progress = job.io.progress(caption);
    progress->setRange(0, 100);
    progress->setValue(0);

    QStringList ids;
    if (feed.publishedOnly) {
        for (const QString& id : job.ids) {
            if (ProductPublished(job.sources.reader, id))
                ids.append(id);
        }
    } else {
        ids = job.ids;
    }
    progress->log(feed.startLog);
    const qsizetype count = ids.size();
    std::vector<FeedRow> rows(static_cast<size_t>(count));
    const auto generate = [&](LineSources& sources, qsizetype i) {
        FeedRow row;
        const QString& id = ids.at(i);
        if (feed.skipGrandoOnly && IsOnlyForGrando(sources.reader, id)) {
            row.grandoOnly = true;
        } else if (const QString fault = feed.linksProductPage ? slugFault(sources.reader, id) : QString();
                   !fault.isEmpty()) {
            row.priceError = fault; // left out, told as a product without a price is
        } else {
            const pricing::PriceResult price = Generate_Arukereso_price(sources.reader, id, job.language);
            row.priceError = price.error;
            if (price.ok()) {
                row.made = makeRow(sources, id, price.text);
                row.priceError = row.made.error;
            }
        }
        rows[size_t(i)] = std::move(row);
    };
    const auto consume = [&](qsizetype i) {
        const qsizetype n = i + 1;
        const QString& id = ids.at(i);
        const FeedRow row = std::exchange(rows[size_t(i)], {});
        progress->setValue(int(common::roundHalfEven(double(n) / double(count) * 100.0)));
        if (!feed.typeWord.isEmpty()) {
            const qint64 elapsed = clock.elapsed();
            const qint64 remaining = qint64(double(elapsed) * (double(count) / double(n) - 1.0));
            progress->setCaption(caption + u' ' + QString::number(n) + u" of "_s + QString::number(count)
                                 + u" | Time elapsed: "_s + elapsedText(elapsed) + u" - ETA: "_s
                                 + elapsedText(remaining));
        }
        if (!row.grandoOnly) {
            progress->log(feed.productLog + id);
            if (!row.priceError.isEmpty())
                job.report.fail(id, u"Product "_s + id + u" ("_s + site + u", "_s + feed.file + u") left out: "_s
                                        + row.priceError);
            else
                take(row.made.values);
            for (const QString& note : std::as_const(row.made.notes))
                job.report.problems.append(u"Product "_s + id + u" ("_s + site + u", "_s + feed.file + u"): "_s + note);
        }
        job.io.pump();
    };
    generateInOrder(job.threads, job.sources, count, generate, consume);
    finish(*progress);
}

QString csvText(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u',';
        line += AddTextDelimiter2(values.at(i));
    }
    return line;
}

QByteArray csvLine(const QStringList& values)
{
    return ExportFiles::encode(csvText(values));
}

void checkCsv(ExportJob& job, const QString& language, const QString& name, CsvFeedShape shape)
{
    const QString shown = language + u'/' + name;
    job.files.setCheck(language, name, [shown, shape](const QString& path) {
        return checkCsvFeed(path, shown, shape);
    });
}

QString untrimmedMaker(model::CatalogueReader& reader, const QString& id)
{
    const model::FieldsLookup row = reader.productFields(id, {u"gyarto"_s});
    return row.found() ? row.value(0) : QString();
}

// An XML feed written into the folder's file record by record as its rows are made, so
// that no feed is ever held whole; read back, and validated against its schema, before
// the set is placed.
void runXmlFeed(ExportJob& job, const FeedRun& feed, const QString& folder, const QStringList& columns,
                const RowMaker& makeRow, const QString& savingLog, const XmlFeedLayout& layout, XmlFeedShape shape)
{
    if (job.ids.isEmpty())
        return;
    const QStringList head = xmlFeedHead(layout);
    job.files.start(folder, feed.file, head.first());
    for (qsizetype i = 1; i < head.size(); ++i)
        job.files.append(folder, feed.file, ExportFiles::encode(head.at(i)));
    qsizetype items = 0;
    runFeed(
        job, feed, makeRow,
        [&](const QStringList& values) {
            for (const QString& line : xmlFeedRecord(layout, columns, values))
                job.files.append(folder, feed.file, ExportFiles::encode(line));
            ++items;
        },
        [&](shell::Progress& progress) {
            progress.log(savingLog);
            job.files.append(folder, feed.file, ExportFiles::encode(xmlFeedTail(layout)));
            progress.setValue(100);
            shape.items = items;
            const QString shown = folder + u'/' + feed.file;
            job.files.setCheck(folder, feed.file,
                               [shown, shape](const QString& path) { return checkXmlFeed(path, shown, shape); });
        });
}

} // namespace

const QStringList& argepColumns()
{
    static const QStringList columns{u"Cikkszám"_s,  u"Terméknév"_s,  u"Termékleírás"_s,   u"Bruttó ár"_s,
                                     u"Fotólink"_s,  u"Terméklink"_s, u"Szállítási idõ"_s, u"Szállítási költség"_s};
    return columns;
}

const QStringList& olcsobbatColumns()
{
    static const QStringList columns{u"category"_s, u"manufacturer"_s, u"name"_s,       u"id"_s,
                                     u"describe"_s, u"properties"_s,   u"urlsite"_s,    u"urlpicture"_s,
                                     u"grossprice"_s, u"warranty"_s};
    return columns;
}

const XmlFeedLayout& argepLayout()
{
    // The columns the service reads, by their names in row 0; the delivery cost is fixed.
    static const XmlFeedLayout layout{
        u"termeklista"_s, u"termek"_s,
        [](const QString& column, const QString& value) -> std::optional<QString> {
            static const std::pair<QString, QString> elements[] = {
                {u"Cikkszám"_s, u"cikkszam"_s},   {u"Terméknév"_s, u"nev"_s},
                {u"Termékleírás"_s, u"leiras"_s}, {u"Bruttó ár"_s, u"ar"_s},
                {u"Fotólink"_s, u"fotolink"_s},   {u"Terméklink"_s, u"termeklink"_s},
                {u"Szállítási idõ"_s, u"ido"_s},
            };
            for (const auto& [name, element] : elements) {
                if (name == column)
                    return xmlElement(element, element == u"ar"_s ? xmlText(value) : cdataSection(value));
            }
            return std::nullopt;
        },
        {u"\t\t<szallitas>890</szallitas>"_s}};
    return layout;
}

QStringList argep2xml(const workbook::Table& table)
{
    return tableFeedXml(table, argepLayout());
}

void ArukeresoExporter::run(ExportJob& job)
{
    const QString name = u"arukereso.csv"_s;
    if (job.ids.isEmpty())
        return;
    job.files.start(job.language, name,
                    csvText({u"manufacturer"_s, u"name"_s, u"category"_s, u"product_url"_s, u"price"_s,
                             u"image_url"_s, u"description"_s, u"delivery_time"_s, u"delivery_cost"_s,
                             u"product_number"_s}));
    checkCsv(job, job.language, name, {10, u',', u'"', {3, 5}, {4}});
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        model::CatalogueReader& reader = sources.reader;
        return QStringList{Generate_Arukereso_manufacturer(reader, id, site),
                           Generate_Arukereso_name(reader, id, site),
                           u"Fõoldal>Számítógép>Notebook"_s,
                           Generate_Arukereso_product_url(sources, id, site),
                           price,
                           Generate_Arukereso_image_url(reader, id, site),
                           Generate_Arukereso_description(sources, id, site),
                           u"1"_s,
                           u"890"_s,
                           Generate_Arukereso_product_number(reader, id, site)};
    };
    runFeed(job,
            {u"ARUKERESO"_s, {}, true, u"Export starting..."_s, u"Exporting To arukereso product With ID: "_s, name},
            row, [&](const QStringList& values) { job.files.append(job.language, name, csvLine(values)); },
            [](shell::Progress&) {});
}

void ShopManiaExporter::run(ExportJob& job)
{
    const QString name = u"shopmania.csv"_s;
    if (job.ids.isEmpty())
        return;
    job.files.start(job.language, name,
                    csvText({u"id"_s, u"name"_s, u"desc"_s, u"price"_s, u"status"_s, u"category"_s,
                             u"urlpicture"_s, u"urlsite"_s}));
    checkCsv(job, job.language, name, {8, u',', u'"', {6, 7}, {3}});
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        model::CatalogueReader& reader = sources.reader;
        const QString maker = untrimmedMaker(reader, id);
        QString category = u"Fõoldal/Számítástechnika/Laptopok"_s;
        if (!maker.isEmpty())
            category += u'/' + maker;
        return QStringList{textgen::Generate_product_sku(reader, id, site),
                           Generate_Arukereso_name(reader, id, site),
                           Generate_Arukereso_description(sources, id, site),
                           price,
                           u"elérhetõ"_s,
                           category,
                           Generate_Arukereso_image_url(reader, id, site),
                           feedProductUrl(sources, id, site, u"shopmania"_s)};
    };
    runFeed(job,
            {{}, u"Progress windows (site export) ..."_s, true, u"Export starting..."_s,
             u"Exporting To shopmania product With ID: "_s, name},
            row, [&](const QStringList& values) { job.files.append(job.language, name, csvLine(values)); },
            [](shell::Progress&) {});
}

void ArgepExporter::run(ExportJob& job)
{
    // The service is fed from the HU shop whatever site the list came with.
    const QString folder = u"hu"_s;
    const QString name = u"argep.xml"_s;
    if (job.ids.isEmpty())
        return;
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        model::CatalogueReader& reader = sources.reader;
        const QString number = Generate_Argep_item_number(reader, id, site);
        const QString maker = untrimmedMaker(reader, id);
        const QString productName = Generate_Arukereso_name(reader, id, site);
        return QStringList{number,
                           maker.isEmpty() ? productName : maker + u' ' + productName,
                           Generate_product_s_desc(reader, id, site),
                           price,
                           Generate_Arukereso_image_url(reader, id, site),
                           feedProductUrl(sources, id, site, u"argep"_s),
                           u"1 munkanap"_s,
                           u"890"_s};
    };
    runXmlFeed(job, {u"ARGEP"_s, {}, false, u"Export starting.."_s, u"Exporting argep for product With ID: "_s, name},
               folder, argepColumns(), row, u"Saving Excel..."_s, argepLayout(), xmlFeedKind(XmlFeed::Argep).shape);
}

void OlcsobbatExporter::run(ExportJob& job)
{
    const QString folder = u"hu"_s;
    const QString name = u"olcsobbat.xlsx"_s;
    if (job.ids.isEmpty())
        return;
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        model::CatalogueReader& reader = sources.reader;
        const model::FieldsLookup type = reader.productFields(id, {u"tipusmegnevezes"_s});
        return QStringList{u"Számítógép/Komplett Számítógépek/Notebook"_s,
                           Generate_Arukereso_manufacturer(reader, id, site),
                           type.found() ? common::trim(type.value(0)) : QString(),
                           textgen::Generate_product_sku(reader, id, site),
                           Generate_Arukereso_name(reader, id, site),
                           QString(),
                           feedProductUrl(sources, id, site, u"olcsobbat"_s),
                           Generate_Arukereso_image_url(reader, id, site),
                           price,
                           Generate_Olcsobbat_warranty(reader, id, site)};
    };
    const QString converter = job.converter.isEmpty() ? defaultConverterPath() : job.converter;
    // Rows go into the workbook as they are made (the writer keeps constant memory).
    const QString path = job.files.startWhole(folder, name);
    if (path.isEmpty())
        return;
    workbook::WorkbookWriter writer(path);
    QString error;
    if (!writer.open(&error) || !writer.appendRow(olcsobbatColumns())) {
        job.files.failWhole(folder, name, error.isEmpty() ? writer.error() : error);
        return;
    }
    qsizetype rows = 0;
    bool writing = true;
    runFeed(
        job,
        {{}, u"Progress windows (filter export) ..."_s, false, u"Export starting.."_s,
         u"Exporting olcsobbat for product With ID: "_s, name},
        row,
        [&](const QStringList& values) {
            writing = writing && writer.appendRow(values);
            ++rows;
        },
        [&](shell::Progress& progress) {
            progress.log(u"Saving Excel..."_s);
            if (!writing || !writer.commit(&error)) {
                job.files.failWhole(folder, name, writing ? error : writer.error());
                return;
            }
            progress.setValue(100);
            const QString shown = folder + u'/' + name;
            // Escaped characters read back as themselves; a cut cell lost text.
            for (const QString& cell : writer.cutCells())
                job.report.problems.append(shown + u": cut at the cell limit of 32,767 characters: "_s + cell);
            const WorkbookFeedShape shape{olcsobbatColumns(), rows, {6, 7}, {8}};
            job.files.setCheck(folder, name,
                               [shown, shape](const QString& staged) { return checkWorkbookFeed(staged, shown, shape); });
            // The converter reads the workbook where the run leaves it: once the set is in place.
            progress.log(u"Converting..."_s);
            shell::Interaction& io = job.io;
            ExportReport& report = job.report;
            job.files.whenPlaced(folder, name, [&io, &report, converter](const QString& workbookPath) {
                const std::unique_ptr<shell::Progress> converting =
                    io.progress(u"Progress windows (filter export) ..."_s);
                converting->log(u"Converting..."_s);
                const ConverterOutcome outcome =
                    runConverter(converter, {workbookPath, shell::appState().applicationpath, u"olcsobbat"_s}, io);
                if (outcome.kind == ConverterOutcome::Missing)
                    io.message(outcome.message + u": "_s + workbookPath + u" is left as it is."_s);
                else if (outcome.kind != ConverterOutcome::Done)
                    report.feedFailures.append(outcome.message + u"; "_s + workbookPath + u" is kept."_s);
            });
        });
}

void GrandoExporter::run(ExportJob& job)
{
    // The service is fed from the HU shop whatever site the list came with.
    const QString folder = u"hu"_s;
    const QString name = u"grando.xml"_s;
    if (job.ids.isEmpty())
        return;
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        GrandoLine line = Generate_Grando_line(sources, id, site, price);
        MadeRow made(std::move(line.values));
        made.error = line.error;
        return made;
    };
    FeedRun feed{u"GRANDO"_s, {}, true, u"Export starting.."_s, u"Exporting grando for product With ID: "_s, name};
    feed.skipGrandoOnly = false; // its own products are listed under their serial
    runXmlFeed(job, feed, folder, grandoColumns(), row, u"Saving XML..."_s, grandoLayout(),
               xmlFeedKind(XmlFeed::Grando).shape);
}

void HeurekaExporter::run(ExportJob& job)
{
    const QString folder = u"sk"_s;
    const QString name = u"heureka.xml"_s;
    if (job.ids.isEmpty())
        return;
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        HeurekaLine line = Generate_HeurekaSK_line(sources, id, site, price);
        MadeRow made(std::move(line.values));
        made.notes = std::move(line.notes);
        return made;
    };
    FeedRun feed{u"HEUREKA"_s, {}, true, u"Export starting.."_s, u"Exporting Heureka_SK for product With ID: "_s,
                  name};
    // The products kept for Grando are listed too, with the shop's address as their page.
    feed.skipGrandoOnly = false;
    runXmlFeed(job, feed, folder, heurekaColumns(), row, u"Saving XML..."_s, heurekaLayout(),
               xmlFeedKind(XmlFeed::Heureka).shape);
}

void VateraExporter::run(ExportJob& job)
{
    const QString name = u"vatera.csv"_s;
    if (job.ids.isEmpty())
        return;
    job.files.startWithoutHeader(job.language, name);
    const QString shown = job.language + u'/' + name;
    job.files.setCheck(job.language, name, [shown](const QString& path) {
        return checkVateraFeed(path, shown, {vateraFieldCount, {19, 20, 21, 22}, {4, 5, 6}});
    });
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        VateraLine line = Generate_Vatera_line(sources, id, site, price);
        MadeRow made(std::move(line.fields));
        made.notes = std::move(line.notes);
        return made;
    };
    FeedRun feed{u"VATERA"_s, {}, true, u"Export starting..."_s, u"Exporting To VATERA product With ID: "_s, name};
    feed.linksProductPage = false; // no page address among its fields
    runFeed(job, feed, row,
            [&](const QStringList& values) {
                job.files.append(job.language, name, ExportFiles::encode(values.join(u';')));
            },
            [](shell::Progress&) {});
}

} // namespace exporting
