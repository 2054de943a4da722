#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {
class Interaction;
class Query;
} // namespace shell

// The statement the filter panel lists the grid with: one clause per active facet.
namespace productlist {

struct ActiveFacet {
    int index = 0;          // 0..44
    QStringList checked;    // the checked values, in list order
};

// Operator selector captions; index 1 is OR, everything else AND.
QStringList operatorCaptions();
QString GetOperandus(int index);

// "(col='a') OR (col='b')", wrapped in brackets when it holds AND or OR anywhere;
// empty when nothing is checked.
QString facetClause(int index, const QStringList& checked);

// The whole listing statement; orderBy is the listing's "ORDER BY ..." clause.
QString filterSql(const QList<ActiveFacet>& facets, int operatorIndex, const QString& orderBy);

// The laptop products assigned to a category, newest assignment first.
QString categoryProductsSql(const QString& categoryId);
QStringList categoryProductIds(shell::Interaction& io, shell::Query& query, const QString& categoryId);

} // namespace productlist
