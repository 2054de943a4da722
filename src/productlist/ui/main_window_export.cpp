// The main window's export commands and options. What goes into which file is the
// export driver's (export/); this file reads the menu's ticks and keeps the timers.
#include "productlist/ui/main_window.h"

#include <QDir>
#include <QScopeGuard>

#include "export/export_driver.h"
#include "export/export_format.h"
#include "export/export_texts.h"
#include "export/file_kinds.h"
#include "export/ui/export_progress_window.h"
#include "productlist/export_connection.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/main_menus.h"
#include "shell/app_state.h"
#include "tools/listing_workbook.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

const QString exportMenu = u"EXPORT/"_s;
const QString optionsMenu = u"EXPORT/Export Options/"_s;
const QString sitesMenu = u"EXPORT/Export To Sites/"_s;

} // namespace

void MainWindow::wireExportCommands()
{
    const exporting::ExporterRegistry& registry = exporting::ExporterRegistry::standard();
    const QStringList switches{sitesMenu + u"MERIDANT"_s, sitesMenu + u"SOLVARIS"_s, sitesMenu + u"TARVENIK"_s,
                               optionsMenu + u"After Succesfully Export Delete \"A\" Marker"_s,
                               optionsMenu + u"Append Toggle Script"_s, optionsMenu + u"Add Modules"_s};
    for (const QString& path : switches)
        m_menus->option(path)->setEnabled(true);
    // A file option is offered when its exporter exists; a plain entry is none.
    for (const exporting::FileKindInfo& info : exporting::fileKinds()) {
        if (!info.menuEntry.isEmpty() && info.menuTicks)
            m_menus->option(exportMenu + info.menuEntry)->setEnabled(registry.offers(info.kind));
    }

    const auto command = [this](const QString& caption, exporting::ExportCommand which) {
        QAction* action = m_menus->option(exportMenu + caption);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, which] { runExport(which); });
    };
    command(u"Export only products selected With \"A\""_s, exporting::ExportCommand::Marked);
    command(u"Export Only Listed Items"_s, exporting::ExportCommand::Listed);
    command(u"Export All Items"_s, exporting::ExportCommand::All);

    QAction* workbook = m_menus->option(exportMenu + u"Export View To Excel (SQL -> XLS)"_s);
    workbook->setEnabled(true);
    connect(workbook, &QAction::triggered, this, [this] {
        runLongCommand([this] {
            tools::XLSExport(*m_connection, m_io, listedIds(), shell::appState().applicationpath);
        });
    });
}

exporting::ExportOptions MainWindow::exportOptions() const
{
    const auto ticked = [this](const QString& path) { return m_menus->option(path)->isChecked(); };
    exporting::ExportOptions options;
    options.hu = ticked(sitesMenu + u"MERIDANT"_s);
    options.sk = ticked(sitesMenu + u"SOLVARIS"_s);
    options.cz = ticked(sitesMenu + u"TARVENIK"_s);
    options.deleteMarkers = ticked(optionsMenu + u"After Succesfully Export Delete \"A\" Marker"_s);
    const auto tickedKind = [&](exporting::FileKind kind) {
        const QString& entry = exporting::fileKind(kind).menuEntry;
        return !entry.isEmpty() && ticked(exportMenu + entry);
    };
    options.filters = tickedKind(exporting::FileKind::Filters);
    options.relatedProducts = tickedKind(exporting::FileKind::RelatedProducts);
    options.customFields = tickedKind(exporting::FileKind::CustomFields);
    options.description.toggleScript = ticked(optionsMenu + u"Append Toggle Script"_s);
    options.description.modules = ticked(optionsMenu + u"Add Modules"_s);
    options.description.blogs = ticked(optionsMenu + u"Add Blogs"_s);
    for (const exporting::FileKindInfo& info : exporting::fileKinds()) {
        if (info.feed && tickedKind(info.kind))
            options.feeds.insert(info.kind);
    }
    return options;
}

void MainWindow::runExport(exporting::ExportCommand command)
{
    const QStringList listed = command == exporting::ExportCommand::Listed ? listedIds() : QStringList();
    // Each question says how many products it concerns.
    const exporting::QuestionCounts counts = exporting::countQuestionProducts(*m_connection, command, listed);
    std::optional<exporting::ExportRequest> request = exporting::askExportQuestions(m_io, command, counts);
    if (!request)
        return;
    request->listedIds = listed;
    exporting::ExportWindowInteraction io(m_io, this);
    io.offerCancel();
    const std::unique_ptr<shell::Connection> connection = openExportConnection(io, *m_connection);
    if (!connection)
        return;
    // The four timers rest for the run and every other command is off; from the end
    // of the first export on, the delete buttons follow the listing.
    runLongCommand([&] {
        const auto deleteButtons = qScopeGuard([this] { startDeleteButtonsTimer(); });
        const QString root = shell::appState().applicationpath + u"export"_s;
        exporting::ExportDriver driver(*connection, io, exportOptions(), root);
        // Cancel in a progress window stops the run between two products, nothing replaced.
        driver.setCancelCheck([&io] { return io.cancelRequested(); });
        std::unique_ptr<shell::Progress> waiting; // open until the run ends
        driver.setWaiting([&] {
            waiting = io.progress(exporting::texts::waitingCaption);
            waiting->log(exporting::texts::waitingForOtherRun + QDir::toNativeSeparators(root));
        });
        const exporting::ExportOutcome outcome = driver.run(*request);
        if (outcome.cancelled)
            return; // it said so; nothing else happened
        // One report at the end: where the files went, what each got and what was
        // left out and why, then the problems of single products.
        QStringList report = exporting::exportSummary(outcome, false);
        if (!report.isEmpty() && !outcome.report.problems.isEmpty())
            report.append(QString());
        report.append(outcome.report.problems);
        if (!report.isEmpty())
            m_io.message(exporting::GenerateOutputMessageFromList(report));
    });
}

} // namespace productlist
