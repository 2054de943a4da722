#pragma once

#include <QString>

namespace model {
class CatalogueReader;
}
namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The translation dictionary: every fixed phrase of generated text is looked up per
// site language; a missing one is asked from the user on the spot and stored.
namespace textgen {

// The site text of a phrase: the newest row for the language (code in any case).
// A missing row is asked for (AddNewTranslation); a failed lookup gives an empty text.
// There is deliberately no fall-back to the phrase: a HU page needs HU rows too.
QString GetTranslation(model::CatalogueReader& reader, const QString& phrase, const QString& languageCode);

// How many lookups on this thread so far gave no stored text (a failed statement, or a
// missing phrase that was not answered and stored). A text made while this grew has a
// hole and is not kept for other products.
int translationGaps();

struct AskedTranslation {
    enum class Outcome {
        Stored,      // answered and stored
        Declined,    // "exit", or nothing to ask for: nothing stored
        StoreFailed, // answered, but the statement failed (reported)
    };
    Outcome outcome = Outcome::Declined;
    QString text;
};

// Asks until the answer is not empty (Cancel keeps the previous, empty text and asks
// again); "exit" stores nothing. The code is stored upper-cased, shown as given.
AskedTranslation askNewTranslation(model::CatalogueReader& reader, const QString& phrase,
                                   const QString& languageCode);
// The same, as text: the answer (also when storing it failed), or empty.
QString AddNewTranslation(model::CatalogueReader& reader, const QString& phrase, const QString& languageCode);

// The prompt of the question, shown with the caption "AddNewTranslation".
QString addNewTranslationPrompt(const QString& phrase, const QString& languageCode);

// Rows of a phrase in every language, for the record window's "Fordítás" buttons:
// "NA" for an empty phrase or no rows, else the number; "0" when counting failed.
QString GetCount(shell::Connection& connection, shell::Interaction& io, const QString& phrase);
// The caption itself: "Fordítás (NA)", "Fordítás (3)", or "Fordítás (0)" after a failure.
QString translationButtonCaption(shell::Connection& connection, shell::Interaction& io,
                                 const QString& phrase);

} // namespace textgen
