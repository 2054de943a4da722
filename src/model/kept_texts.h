#pragma once

#include <QHash>
#include <QString>

namespace model {

// Texts a run keeps by key (see CatalogueReader::keptTexts). They are let go all at once
// when they pass a size, so a catalogue of unshared values never makes them grow without
// end; what is let go is made again when asked.
class KeptTexts {
public:
    const QString* find(const QString& key) const
    {
        const auto it = m_texts.constFind(key);
        return it == m_texts.cend() ? nullptr : &*it;
    }

    void keep(const QString& key, const QString& text)
    {
        const qsizetype chars = key.size() + text.size();
        if (m_chars + chars > maxChars || m_texts.size() >= maxTexts) {
            m_texts.clear();
            m_chars = 0;
        }
        m_texts.insert(key, text);
        m_chars += chars;
    }

private:
    static constexpr qsizetype maxChars = 2 * 1024 * 1024; // 4 MB of text
    static constexpr qsizetype maxTexts = 50000;
    QHash<QString, QString> m_texts;
    qsizetype m_chars = 0;
};

} // namespace model
