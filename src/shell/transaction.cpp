#include "shell/transaction.h"

#include "shell/connection.h"

namespace shell {

Transaction::Transaction(Connection& connection)
    : m_connection(connection), m_active(connection.beginTransaction())
{
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    return m_connection.commitTransaction();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_connection.rollbackTransaction();
}

QString Transaction::errorText() const
{
    return m_connection.errorText();
}

} // namespace shell
