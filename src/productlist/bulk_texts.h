#pragma once

#include <QString>

#include "model/marker_texts.h"

// What the commands on listed and selected products tell the user, in one place (the
// marker commands' texts are in model/marker_texts.h).
namespace productlist::texts {

using namespace Qt::StringLiterals;

inline const QString noItemsListed = u"There are no items listed"_s;
inline const QString noItemSelected = u"You have not selected an item"_s;
inline const QString noRecordsListed = u"No records listed"_s;
inline const QString noRecordSelected = u"No record selected"_s;

inline const QString notConnected = u"You are not connected to mysql server!"_s;
inline const QString noRecordsInDatabase = u"There are no records in database!"_s;
inline const QString noRecordIsSelected = u"No record is selected!"_s;
inline const QString confirmDelete = u"Delete Selected Record?"_s;
inline const QString confirmDeleteAll = u"Truncate DB laptop_adatbazis?"_s;
// The Delete All question with how many products go: "…?\rN products will be deleted."
QString confirmDeleteAllCount(qint64 products);

inline const QString archiveCaption = u"Progress (Arvhiving products...)"_s;
inline const QString noRecordsSelected = u"No records selected!"_s;
inline const QString confirmCategoryMaintenance =
    u"Do you want to inititate a global category maintenance?\r\rThis process wil move the unused categories to "
    u"archive and delete it from the primary database. This will speed up the process of category modifications."_s;

inline const QString confirmInitiateAdatlap = u"Initiate table product_adatlap?"_s;

inline const QString magicBoxTitle = u"Magic Box"_s;
inline const QString magicBoxPrompt = u"Please Input Magic Word to verify your identity"_s;

} // namespace productlist::texts
