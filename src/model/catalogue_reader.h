#pragma once

#include <utility>

#include <QHash>
#include <QString>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The one way generators read the catalogue. The live reader runs a statement per
// question; an export may use the caching reader, which loads what a run needs in a
// few statements and answers from memory with the same results.
namespace model {

struct TranslationLookup {
    enum class Status {
        Found,   // text is the newest translation (it may be empty)
        Missing, // no row for the phrase and language
        Failed,  // the statement failed and has been reported
    };
    Status status = Status::Missing;
    QString text;
};

class CatalogueReader {
public:
    virtual ~CatalogueReader() = default;

    // Where failed statements are reported and questions are asked.
    virtual shell::Interaction& interaction() = 0;

    // The newest dictionary row of a phrase for a language code (as stored: upper case).
    virtual TranslationLookup translation(const QString& phrase, const QString& language) = 0;
    // Stores a new dictionary row; false when the statement failed (reported).
    virtual bool addTranslation(const QString& phrase, const QString& language, const QString& text) = 0;
};

class LiveCatalogueReader final : public CatalogueReader {
public:
    LiveCatalogueReader(shell::Connection& connection, shell::Interaction& io);

    shell::Interaction& interaction() override { return m_io; }
    TranslationLookup translation(const QString& phrase, const QString& language) override;
    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override;

private:
    shell::Connection& m_connection;
    shell::Interaction& m_io;
};

// For one export run: the dictionary is read once; a phrase added during the run is
// stored as by the live reader and remembered. Until loadDictionary() succeeds it
// answers live, so a failed load never turns every phrase into a question.
class CachingCatalogueReader final : public CatalogueReader {
public:
    CachingCatalogueReader(shell::Connection& connection, shell::Interaction& io);

    // One statement for the whole dictionary; false when it failed (reported).
    bool loadDictionary();
    bool dictionaryLoaded() const { return m_dictionaryLoaded; }

    shell::Interaction& interaction() override { return m_live.interaction(); }
    TranslationLookup translation(const QString& phrase, const QString& language) override;
    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override;

private:
    using Key = std::pair<QString, QString>; // phrase, language as the server matches it
    static Key keyOf(const QString& phrase, const QString& language);

    LiveCatalogueReader m_live;
    shell::Connection& m_connection;
    bool m_dictionaryLoaded = false;
    QHash<Key, QString> m_dictionary;
};

} // namespace model
