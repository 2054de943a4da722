/*
 * Reads the ids of stocked products of type 0 into a set over a separate working connection.
 */
#include "productlist/stock_list.h"

#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace productlist {

QSet<QString> loadStockList(shell::Connection& main, shell::Interaction& io)
{
    QSet<QString> ids;
    auto working = main.openWorkingConnection();
    // A connection that fails to open is reported and gives an empty set; a failed query also
    // leaves the set empty.
    if (!working->isConnected()) {
        io.message(working->errorText());
        return ids;
    }
    shell::Query q(*working);
    if (shell::RunQuery(io, q, u"SELECT prod_rak_product_id FROM product_raktaron WHERE prod_rak_product_type_id='0' "
                               u" ORDER BY prod_rak_id ASC;"_s)) {
        while (q.next())
            ids.insert(q.text(0));
    }
    return ids;
}

} // namespace productlist
