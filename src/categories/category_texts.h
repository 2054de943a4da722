/*
 * Holds the fixed user-facing texts of the category operations as inline const QString values, so
 * every translation unit that includes the header shares one definition of each. The strings are
 * written exactly as shown, and callers may show them or compare against them. The Hungarian and
 * English texts are kept side by side.
 */
#pragma once

#include <QString>

// What the category operations tell the user, word for word as the staff know it
// (the odd letters included).
namespace categories::texts {

using namespace Qt::StringLiterals;

inline const QString noCategoryYet = u"Jelenleg még nincs egy kategória sem létrehozva"_s;
inline const QString noSelection = u"Nincs kijelölve elem!"_s;
inline const QString emptyPath = u"Az átadott szöveg üres, ezért nemtudom létrehozni a kategóriát"_s;
inline const QString leafNotFound = u"Nem találom a megfelelõ kategóriát!"_s;
inline const QString entryNotFound = u"Nem találtam meg az adatbázisban a megfelelõ kategóriát!"_s;
inline const QString entryDeleteFailed = u"Nem lehet törölni az elemet!"_s;
inline const QString entryLookupFailed = u"Nem lehet elérni a kijelölt kategóriát az adatbázisban!"_s;
inline const QString parentLookupFailed = u"Nem lehetett a szülõelem egyedi id-jét lekérni a szervertõl!"_s;
inline const QString insertFailed = u"Nem lehetett az új kategóriát hozzáadni az adatbázishoz!"_s;
inline const QString renameFailed = u"Nem sikerült módosítani a kategória nevét az adatbázisban!"_s;
inline const QString notConnectedToServer = u"You are not connected to server"_s;

inline const QString enterElemTitle = u"Új hozzáadása"_s;
// The prompt quotes the word "exit" with escaped double quotes, so those quote marks are part of
// the text.
inline const QString enterElemPrompt =
    u"Add meg a nevet, amennyiben nem szeretnél újat megadni írd be az \"exit\" szót idézõjelek nélkül: "_s;

inline const QString chooseTypeFirst = u"Elõször válassz ki egy kategóriát!"_s;
// The text ends with "URL: " after two carriage returns, so whatever is appended to it follows on
// directly.
inline const QString createSeriesFirst =
    u"Elõször létre kell hoznod ezt a kategóriát manuálisan mert nem találom a lentebbi listában\r\rURL: "_s;
// The \r\r pairs are carriage returns inside the message text.
inline const QString inferenceDone = u"VÉGEZTEM!\r\rAzért még ellenõrizd Te is!"_s;

// Main categories as GetMainCategory reports them.
inline const QString mainLaptop = u"Laptop"_s;
// These texts must match the reported main category names character for character wherever they
// are compared.
inline const QString mainTablet = u"Tablet"_s;
inline const QString mainAio = u"Minden egyben PC - AIO PC"_s;
inline const QString mainDesktop = u"Asztali PC"_s;

// The implication and related-category managers.
inline const QString implicationSelect = u"Select"_s;
// The texts from here on are in English, unlike most of the texts above.
inline const QString noImplicatedCategory = u"You haven't selected an implicated category"_s;
inline const QString noTriggerCategories = u"List of trigger categories is empty"_s;
inline const QString askImplicationFix =
    u"Changes has been made. Do you wish to inititate a Global Association FIX for this implicated category?"_s;
inline const QString noRecordsListed = u"No records listed"_s;
inline const QString noItemSelected = u"No item has been selected"_s;
inline const QString noRecordSelected = u"No record has been selected"_s;
inline const QString askDeleteImplications = u"Do you really want to delete the selected implications?"_s;
inline const QString noRecordsInTheDatabase = u"No records in the database"_s;
inline const QString noRecordsSelected = u"No records selected"_s;
inline const QString askDeleteRelatedCategory = u"Delete selected item?"_s;
inline const QString noRecordsInDatabase = u"No records in database"_s;
inline const QString askDeleteAllRelatedCategories = u"Do you want to delete all associantions?"_s;
inline const QString cantRefreshView = u"Can't refresh View"_s;
inline const QString cantConnect = u"Can't connect to server"_s;
// These two texts name the laptop and accessory category groups.
inline const QString laptopCategoriesEntry = u"Laptop, Minden egyben PC és Tablet kategóriák"_s;
inline const QString accessoryCategoriesEntry = u"Kiegészítő és Szoftver kategóriák"_s;

} // namespace categories::texts
