#pragma once

#include <memory>
#include <string_view>

#include <QString>

class QIODevice;

// A fast reader for large XML parts (a workbook's sheet): the device is read in pieces
// and each piece handed to libxml2's push parser, which calls the events back as it
// meets elements and text. Nothing of the document is kept but the element the parser
// stands in.
namespace workbook {

// An element's attributes as the parser passed them (valid during startElement only).
class XmlAttributes {
public:
    XmlAttributes(const unsigned char** attributes, int count) : m_attributes(attributes), m_count(count) {}
    // The value of the attribute with this local name in any namespace; empty when there
    // is none.
    std::string_view value(std::string_view localName) const;

private:
    const unsigned char** m_attributes; // per attribute: local name, prefix, URI, value, value end
    int m_count;
};

class XmlEvents {
public:
    virtual ~XmlEvents() = default;
    // Names are local names (without their prefix), in UTF-8.
    virtual void startElement(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void endElement(std::string_view name) = 0;
    // A piece of character data (text or CDATA), entities resolved; one text may come in
    // several pieces.
    virtual void text(std::string_view utf8) = 0;
};

class XmlPushReader {
public:
    XmlPushReader(QIODevice& device, XmlEvents& events);
    ~XmlPushReader();
    XmlPushReader(const XmlPushReader&) = delete;
    XmlPushReader& operator=(const XmlPushReader&) = delete;

    // Reads and parses the next piece of the device; false at the end of the document,
    // after stop() or on an error.
    bool feed();
    // Ends parsing now (an event handler found the document wanting).
    void stop();
    // The parser's message when the document is not well-formed XML; empty otherwise.
    QString errorString() const;
    // Where the parser stands (inside an event: just after what it tells), or where the
    // error was met.
    int lineNumber() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace workbook
