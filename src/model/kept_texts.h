#pragma once

#include <QHash>
#include <QString>

#include "model/plain_key.h"

namespace model {

// Texts a run keeps by key (see CatalogueReader::keptTexts), in bounded memory: the
// texts kept lately, and the ones kept before them. When the late ones fill their half,
// the earlier ones are let go and the late ones become the earlier; a text asked for
// again moves back among the late ones, so the texts most products share stay.
class KeptTexts {
public:
    const QString* find(const QString& key)
    {
        const PlainKey plain{key};
        if (const auto it = m_late.constFind(plain); it != m_late.cend())
            return &*it;
        const auto it = m_earlier.constFind(plain);
        if (it == m_earlier.cend())
            return nullptr;
        const QString text = *it; // keep() may let the earlier texts go
        return keep(key, text);
    }

    const QString* keep(const QString& key, const QString& text)
    {
        const qsizetype chars = key.size() + text.size();
        if (m_lateChars + chars > halfChars || m_late.size() >= halfTexts) {
            m_earlier = std::move(m_late);
            m_late = {};
            m_lateChars = 0;
        }
        m_lateChars += chars;
        return &*m_late.insert(PlainKey{key}, text);
    }

private:
    static constexpr qsizetype halfChars = 1024 * 1024; // 2 MB of text in each half
    static constexpr qsizetype halfTexts = 25000;
    QHash<PlainKey, QString> m_late;
    QHash<PlainKey, QString> m_earlier;
    qsizetype m_lateChars = 0;
};

} // namespace model
