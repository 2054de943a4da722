// What goes into which file is the export driver's (export/); this group reads the
// menu's ticks and keeps the timers.
#include "productlist/ui/export_group.h"

#include <QAction>
#include <QDir>
#include <QScopeGuard>

#include "export/export_format.h"
#include "export/export_texts.h"
#include "export/file_kinds.h"
#include "export/ui/export_progress_window.h"
#include "productlist/background_work.h"
#include "productlist/export_connection.h"
#include "shell/connection.h"
#include "tools/listing_workbook.h"

using namespace Qt::StringLiterals;

namespace productlist {

ExportGroup::ExportGroup(CommandHost& host, const MainMenuActions& actions, BackgroundWork& work)
    : CommandGroup(host, actions), m_work(work)
{
    for (QAction* tick : m_actions.exportSites)
        tick->setEnabled(true);
    for (QAction* tick : {m_actions.deleteMarkersAfterExport, m_actions.toggleScript, m_actions.addModules})
        tick->setEnabled(true);
    // A file option is offered when its exporter exists.
    const exporting::ExporterRegistry& registry = exporting::ExporterRegistry::standard();
    for (const auto& [kind, tick] : m_actions.fileKinds)
        tick->setEnabled(registry.offers(kind));

    live(m_actions.exportMarked, [this] { run(exporting::ExportCommand::Marked); });
    live(m_actions.exportListed, [this] { run(exporting::ExportCommand::Listed); });
    live(m_actions.exportAll, [this] { run(exporting::ExportCommand::All); });
    longRunning(m_actions.exportWorkbook, [this] {
        tools::XLSExport(m_host.connection(), m_host.interaction(), m_host.listedIds(),
                         m_host.commandSettings().applicationPath);
    });
}

exporting::ExportOptions ExportGroup::options() const
{
    const MainMenuActions& a = m_actions;
    exporting::ExportOptions options;
    options.hu = a.exportSites[0]->isChecked();
    options.sk = a.exportSites[1]->isChecked();
    options.cz = a.exportSites[2]->isChecked();
    options.deleteMarkers = a.deleteMarkersAfterExport->isChecked();
    const auto tickedKind = [&a](exporting::FileKind kind) {
        const auto tick = a.fileKinds.find(kind);
        return tick != a.fileKinds.end() && tick->second->isChecked();
    };
    options.filters = tickedKind(exporting::FileKind::Filters);
    options.relatedProducts = tickedKind(exporting::FileKind::RelatedProducts);
    options.customFields = tickedKind(exporting::FileKind::CustomFields);
    options.description.toggleScript = a.toggleScript->isChecked();
    options.description.modules = a.addModules->isChecked();
    options.description.blogs = a.addBlogs->isChecked();
    for (const exporting::FileKindInfo& info : exporting::fileKinds()) {
        if (info.feed && tickedKind(info.kind))
            options.feeds.insert(info.kind);
    }
    return options;
}

void ExportGroup::run(exporting::ExportCommand command)
{
    const QStringList listed = command == exporting::ExportCommand::Listed ? m_host.listedIds() : QStringList();
    // Each question says how many products it concerns.
    const exporting::QuestionCounts counts = exporting::countQuestionProducts(db(), command, listed);
    std::optional<exporting::ExportRequest> request = exporting::askExportQuestions(io(), command, counts);
    if (!request)
        return;
    request->listedIds = listed;
    exporting::ExportWindowInteraction windowIo(io(), m_host.hostWidget());
    windowIo.offerCancel();
    const std::unique_ptr<shell::Connection> connection =
        openExportConnection(windowIo, db());
    if (!connection)
        return;
    // The four timers rest for the run and every other command is off; from the end
    // of the first export on, the delete buttons follow the listing.
    m_host.runLongCommand([&] {
        const auto deleteButtons = qScopeGuard([this] { m_work.startDeleteButtonsTimer(); });
        const QString root = m_host.commandSettings().applicationPath + u"export"_s;
        exporting::ExportDriver driver(*connection, windowIo, options(), root);
        // Cancel in a progress window stops the run between two products, nothing replaced.
        driver.setCancelCheck([&windowIo] { return windowIo.cancelRequested(); });
        std::unique_ptr<shell::Progress> waiting; // open until the run ends
        driver.setWaiting([&] {
            waiting = windowIo.progress(exporting::texts::waitingCaption);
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
        // Then what the run changed in the files that list products.
        const QStringList changes = exporting::changeSummary(outcome.changes);
        if (!report.isEmpty() && !changes.isEmpty())
            report.append(QString());
        report.append(changes);
        if (!report.isEmpty())
            io().message(exporting::GenerateOutputMessageFromList(report));
    });
}

} // namespace productlist
