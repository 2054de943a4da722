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

} // namespace model
