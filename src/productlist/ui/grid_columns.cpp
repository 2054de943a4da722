/*
 * Keeps the product grid's column captions, widths and hidden flags in step with the stored field
 * settings. load reads the captions for the model's fields and for the stuff fields, apply lays
 * the stored design onto the header and then widens the id column to fit, and save writes the
 * captions back. Widths the user sets, by dragging or by typing one after a header click, are
 * stored into the captions as they happen. The m_applying flag keeps apply's own resizes from
 * being stored.
 */
#include "productlist/ui/grid_columns.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTextLayout>
#include <QtMath>

#include "productlist/column_widths.h"
#include "productlist/product_table_model.h"
#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace productlist {

GridColumns::GridColumns(QTableView* grid, ProductTableModel* model, shell::Connection& connection,
                         shell::Interaction& io)
    : QObject(grid), m_grid(grid), m_model(model), m_connection(connection), m_io(io)
{
    // The model reads captions through this pointer, so it relies on m_captions keeping its
    // address. load replaces the contents and hands the same pointer over again.
    m_model->setCaptions(&m_captions);
    QHeaderView* header = m_grid->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, &GridColumns::askWidth);
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_applying)
            storeColumnWidth(m_captions, m_model->fieldNames(), column, width);
    });
}

void GridColumns::load()
{
    m_captions = loadFieldCaptions(m_connection, m_io, m_model->fieldNames());
    m_stuffCaptions = loadFieldCaptions(m_connection, m_io, stuffFieldNames(m_connection, m_io));
    m_model->setCaptions(&m_captions);
}

void GridColumns::save()
{
    SetFieldNames(m_connection, m_io, m_captions);
}

void GridColumns::apply()
{
    // A column count that differs from the caption count means the captions no longer match the
    // model. They are reloaded only while connected; otherwise the existing design is applied as
    // it is.
    if (m_model->columnCount() != m_captions.size() && m_connection.isConnected())
        load();
    m_applying = true;
    QHeaderView* header = m_grid->horizontalHeader();
    const QList<std::optional<ColumnDesign>> design = columnDesign(m_captions, m_model->fieldNames());
    for (int column = 0; column < design.size(); ++column) {
        // A column without a design entry keeps its current width and visibility.
        if (!design.at(column))
            continue;
        m_grid->setColumnHidden(column, design.at(column)->hidden);
        header->resizeSection(column, design.at(column)->width);
    }
    fitIdColumn();
    m_applying = false;
}

void GridColumns::fitIdColumn()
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
    // The larger of the laid-out width and the font-metric advance is used. For example, a natural
    // width of 57.3 rounds up to 58, and if the summed advance is 57, the text width is 58.
    const int text = std::max(qCeil(line.naturalTextWidth()), QFontMetrics(bold).horizontalAdvance(widest));
    const int width = std::max(text + 2 * margin + 1, m_grid->horizontalHeader()->sectionSizeHint(column));
    // Here the id column only grows. It is never narrowed below a width that is already set.
    if (m_grid->columnWidth(column) < width)
        m_grid->horizontalHeader()->resizeSection(column, width);
}

void GridColumns::askWidth(int column)
{
    const std::optional<int> width = askColumnWidth(m_io, m_grid->columnWidth(column));
    // A cancelled prompt leaves the column as it was and stores nothing.
    if (!width)
        return;
    m_grid->horizontalHeader()->resizeSection(column, *width);
    storeColumnWidth(m_captions, m_model->fieldNames(), column, *width);
}

} // namespace productlist
