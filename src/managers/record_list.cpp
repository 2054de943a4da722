/*
 * Implements the listing machinery shared by the manager windows. RecordListModel keeps a result
 * set as text rows, together with the result's column names and a ColumnLayout of captions,
 * visibility and widths. RecordList runs statements on its connection, fills the model and tracks
 * a current row for commands. list replaces all rows at once and resets the current row, run
 * executes changing statements, and checkCurrent and checkRows are the guards callers run before
 * acting on rows. Free helpers build editor captions, de-duplicate and sort box entries, and map
 * site choices to site codes.
 */
#include "managers/record_list.h"

#include <algorithm>

#include <QSqlRecord>

#include "common/text.h"
#include "common/text_ci.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace managers {

RecordListModel::RecordListModel(ColumnLayout layout, QObject* parent)
    : QAbstractTableModel(parent), m_layout(std::move(layout))
{
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    // Before the first listing there are no column names, so the layout's caption count sizes the
    // header.
    return parent.isValid() ? 0 : int(m_columns.isEmpty() ? m_layout.captions.size() : m_columns.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    // Only display text is offered; a row shorter than the column count gives an empty cell
    // instead of reading past its end.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const QStringList& row = m_rows.at(index.row());
    return index.column() < row.size() ? QVariant(row.at(index.column())) : QVariant();
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Layout captions win by position, and sections beyond them fall back to the raw field name:
    // with 3 captions and 5 columns, sections 3 and 4 show field names.
    if (section < m_layout.captions.size())
        return m_layout.captions.at(section);
    return section < m_columns.size() ? QVariant(m_columns.at(section)) : QVariant();
}

void RecordListModel::setRows(QStringList columns, QList<QStringList> rows)
{
    // A full reset, since both the column set and the row count can change between listings.
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = std::move(rows);
    endResetModel();
}

void RecordListModel::setLayout(ColumnLayout layout)
{
    m_layout = std::move(layout);
    // Only the headers change, so views re-read captions without a reset; qMax keeps the range at
    // 0..0 when there are no columns.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

QString RecordListModel::text(int row, const QString& column) const
{
    // Looks the column up by its result field name, not by its caption, with an exact
    // case-sensitive match.
    const qsizetype c = m_columns.indexOf(column);
    if (row < 0 || row >= m_rows.size() || c < 0 || c >= m_rows.at(row).size())
        return {};
    return m_rows.at(row).at(c);
}

RecordList::RecordList(shell::Connection* connection, shell::Interaction& io, ColumnLayout layout)
    : m_connection(connection), m_io(io), m_model(std::move(layout))
{
}

bool RecordList::isColumnShown(int column) const
{
    const QList<bool>& visible = m_model.layout().visible;
    // Columns past the end of the visible list count as shown, so an empty layout shows every
    // column.
    return column >= visible.size() || visible.at(column);
}

int RecordList::columnWidth(int column) const
{
    const QList<int>& widths = m_model.layout().widths;
    // Missing or negative widths give 0, so the -1 used in layouts comes out as 0.
    return column < widths.size() ? qMax(0, widths.at(column)) : 0;
}

bool RecordList::isConnected() const
{
    return m_connection && m_connection->isConnected();
}

bool RecordList::list(const QString& sql)
{
    // Without an opened connection nothing runs; the previous rows stay because setRows is reached
    // only after the query succeeded.
    if (!m_connection || !m_connection->wasOpened())
        return false;
    shell::Query query(*m_connection);
    if (!shell::RunQuery(m_io, query, sql))
        return false;
    // Field names come from the result's record, so the columns are known even when no row comes
    // back.
    const QSqlRecord record = query.sqlQuery().record();
    QStringList columns;
    for (int c = 0; c < record.count(); ++c)
        columns.append(record.fieldName(c));
    QList<QStringList> rows;
    while (query.next()) {
        QStringList row;
        for (int c = 0; c < columns.size(); ++c)
            row.append(query.text(c));
        rows.append(row);
    }
    m_model.setRows(columns, rows);
    // Each listing moves the current row to the first row, or to -1 when empty, so an old
    // selection index never carries over to new rows.
    m_currentRow = rows.isEmpty() ? -1 : 0;
    return true;
}

bool RecordList::run(const QString& sql)
{
    if (!m_connection || !m_connection->wasOpened())
        return false;
    shell::Query query(*m_connection);
    return shell::RunQuery(m_io, query, sql);
}

bool RecordList::checkCurrent(const QString& noRows, const QString& noSelection)
{
    // Emptiness is checked before selection, so callers get the no-rows message first; an empty
    // message keeps the guard silent.
    if (rowCount() == 0) {
        if (!noRows.isEmpty())
            m_io.message(noRows);
        return false;
    }
    // Also catches a current row left past the end, e.g. row 5 on a 3-row list.
    if (m_currentRow < 0 || m_currentRow >= rowCount()) {
        if (!noSelection.isEmpty())
            m_io.message(noSelection);
        return false;
    }
    return true;
}

bool RecordList::checkRows(const QString& noRows)
{
    if (rowCount() > 0)
        return true;
    if (!noRows.isEmpty())
        m_io.message(noRows);
    return false;
}

QString editorCaption(const QString& design, const QString& mode, const QString& site)
{
    // Example: design "Record Details [item]" with mode "edit" gives "Record Details [edit]".
    QString caption = common::replaceAllCI(design, u"item", mode);
    if (!site.isEmpty())
        caption = common::replaceAllCI(caption, u"site", site);
    return caption;
}

bool isAddCaption(const QString& caption)
{
    return common::containsCI(caption, u"ADD");
}

QString captionSite(const QString& caption)
{
    // Example: "Edit (hu) x" gives open 5 and close 8, so mid(6, 2) is "hu"; a "(" with no later
    // ")" gives empty.
    const qsizetype open = caption.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : caption.indexOf(u')', open + 1);
    return close < 0 ? QString() : caption.mid(open + 1, close - open - 1);
}

int insertAtTopWhenMissing(QStringList& items, const QString& text)
{
    // An existing entry keeps its place and its index is returned, e.g. 2 for "SK" at index 2;
    // otherwise the text is put first and 0 is returned.
    const qsizetype at = items.indexOf(text);
    if (at >= 0)
        return int(at);
    items.prepend(text);
    return 0;
}

QStringList sortedDistinct(const QStringList& values)
{
    QStringList out;
    // De-duplication is exact, so "hu" and "HU" both stay, and the stable sort keeps them in the
    // order they came in.
    for (const QString& v : values) {
        if (!v.isEmpty() && !out.contains(v))
            out.append(v);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return out;
}

bool isSiteCode(const QString& site)
{
    return shell::Site::fromCode(site).has_value();
}

QString siteOrHu(const QString& choice)
{
    // Lower-cases before the check, e.g. "SK" becomes "sk"; any choice that fromCode does not
    // recognise falls back to hu's code.
    const QString site = common::asciiLower(choice);
    return isSiteCode(site) ? site : shell::Site::hu.code();
}

} // namespace managers
