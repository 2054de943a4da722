/*
 * Holds the reader base's shared helpers: a report shown once per distinct message, a column read
 * one product at a time, and the window check that long product loops call before each index.
 */
#include "model/catalogue_reader.h"

#include "shell/interaction.h"

namespace model {

void CatalogueReader::reportOnce(const QString& message)
{
    if (m_reported.contains(message))
        return;
    m_reported.insert(message);
    interaction().message(message);
}

void CatalogueReader::productColumn(const QStringList& ids, const QString& column,
                                    const std::function<void(qsizetype, const FieldsLookup&)>& each)
{
    const QStringList columns{column};
    for (qsizetype i = 0; i < ids.size(); ++i)
        each(i, productFields(ids.at(i), columns));
}

bool enterProductWindow(CatalogueReader& reader, const QStringList& ids, qsizetype i)
{
    const qsizetype window = reader.productWindow();
    // With a window of 100, only i = 0, 100, 200 and so on load a window; every other i, or a
    // reader without windows, returns true.
    if (window <= 0 || i % window != 0)
        return true;
    return reader.loadProductWindow(ids.mid(i, window));
}

} // namespace model
