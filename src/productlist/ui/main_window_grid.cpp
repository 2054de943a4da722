// The main window's grid: listing, captions and column widths, the current row and the selection.
#include "productlist/ui/main_window.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include "productlist/column_widths.h"
#include "productlist/product_table_model.h"

using namespace Qt::StringLiterals;

namespace productlist {

model::ListingSelection MainWindow::selection() const
{
    return {m_searchBox->text(), m_searchFieldBox->currentIndex(), m_sortColumnBox->currentIndex(),
            m_orderBox->currentIndex(), m_limitBox->currentIndex()};
}

bool MainWindow::runListing(const QString& sql)
{
    if (!m_gridConnection)
        return false;
    if (m_model->run(*m_gridConnection, sql))
        return true;
    shell::Exception_Found(m_io, sql, m_model->errorText());
    return false;
}

void MainWindow::search()
{
    m_searchDelay->stop();
    const std::optional<QString> sql = model::listingSql(selection());
    if (!sql || !m_gridConnection)
        return;
    runListing(*sql);
    DesignSetup();
    followListing();
}

void MainWindow::RefreshGrid()
{
    if (!m_gridConnection)
        return;
    if (!m_model->refresh(*m_gridConnection))
        shell::Exception_Found(m_io, m_model->statement(), m_model->errorText());
    DesignSetup();
}

void MainWindow::GetFieldNames()
{
    m_fieldnames = loadFieldCaptions(*m_connection, m_io, m_model->fieldNames());
    m_fieldnamesStuff = loadFieldCaptions(*m_connection, m_io, stuffFieldNames(*m_connection, m_io));
    m_model->setCaptions(&m_fieldnames);
}

void MainWindow::DesignSetup()
{
    if (m_model->columnCount() != m_fieldnames.size() && m_connection->isConnected())
        GetFieldNames();
    m_applyingDesign = true;
    QHeaderView* header = m_grid->horizontalHeader();
    const QList<std::optional<ColumnDesign>> design = columnDesign(m_fieldnames, m_model->fieldNames());
    for (int column = 0; column < design.size(); ++column) {
        if (!design.at(column))
            continue;
        m_grid->setColumnHidden(column, design.at(column)->hidden);
        header->resizeSection(column, design.at(column)->width);
    }
    fitIdColumn();
    m_applyingDesign = false;
}

void MainWindow::fitIdColumn()
{
    // Ids grow past what a stored width shows; the column widens to the longest one
    // listed (in bold, as selected and in-stock rows are drawn).
    const int column = m_model->fieldIndex(u"id"_s);
    if (column < 0)
        return;
    const QString widest = widestId(*m_model, column);
    QFont bold = m_grid->font();
    bold.setBold(true);
    const int margin = m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1;
    // Measured as the style lays the text out (its natural width, which fractional
    // glyph advances make wider than the summed advances), plus the grid line.
    QTextLayout layout(widest, bold);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    const int text = std::max(qCeil(line.naturalTextWidth()), QFontMetrics(bold).horizontalAdvance(widest));
    const int width = std::max(text + 2 * margin + 1, m_grid->horizontalHeader()->sectionSizeHint(column));
    if (m_grid->columnWidth(column) < width)
        m_grid->horizontalHeader()->resizeSection(column, width);
}

void MainWindow::storeColumnWidth(int column, int width)
{
    if (!m_applyingDesign)
        productlist::storeColumnWidth(m_fieldnames, m_model->fieldNames(), column, width);
}

void MainWindow::askColumnWidth(int column)
{
    const std::optional<int> width = productlist::askColumnWidth(m_io, m_grid->columnWidth(column));
    if (!width)
        return;
    m_grid->horizontalHeader()->resizeSection(column, *width);
    productlist::storeColumnWidth(m_fieldnames, m_model->fieldNames(), column, *width);
}

int MainWindow::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void MainWindow::selectRow(int row)
{
    m_grid->selectRow(row);
}

QStringList MainWindow::GetMultiSelectIDs(const QString& field)
{
    QStringList values;
    const int column = m_model->fieldIndex(field);
    for (int row : m_selectionOrder.rows()) {
        m_grid->selectionModel()->setCurrentIndex(m_model->index(row, std::max(column, 0)),
                                                  QItemSelectionModel::NoUpdate);
        values.append(m_model->text(row, column));
    }
    return values;
}

QStringList MainWindow::listedIds()
{
    m_model->waitForRows();
    QStringList ids;
    ids.reserve(m_model->rowCount());
    if (m_model->keys().size() == size_t(m_model->rowCount())) {
        for (qint64 id : m_model->keys()) // no row is read for them
            ids.append(QString::number(id));
        return ids;
    }
    for (int row = 0; row < m_model->rowCount(); ++row)
        ids.append(m_model->text(row, u"id"_s));
    return ids;
}

void MainWindow::followListing(int row)
{
    m_model->waitForRows(row + 1);
    const int rows = m_model->rowCount();
    if (rows > 0)
        m_grid->selectRow(row >= 0 && row < rows ? row : 0);
    updatePriceLabel(PriceTrigger::Relisted);
}

} // namespace productlist
