#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "categories/theme_association.h"

namespace shell {
class Interaction;
}

// What a FIX run tells at its end, and how each of its windows starts.
namespace categories {

// The products whose checks could not be made (the first 20 named).
void reportAssociationProblems(shell::Interaction& io, const QStringList& problems);
// Sub-categories that do not exist, with the number of products that would have them.
void reportMissingSubCategories(shell::Interaction& io, const QMap<QString, int>& missing);
// A window's caption, gauge, status and rows before a run.
void initialiseObserver(AssociationObserver& observer);

} // namespace categories
