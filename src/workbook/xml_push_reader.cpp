/*
 * Parses a QIODevice through libxml2's SAX2 push parser, one piece of up to 256 KiB per feed()
 * call. Each piece goes to xmlParseChunk, which calls the static Private callbacks, and these
 * forward elements, text and CDATA to the caller's XmlEvents. Private holds the device, the
 * handler table, the parser context, the reused read buffer and the first error, and is passed to
 * libxml2 as the callbacks' context. The caller calls feed() until it returns false; an empty read
 * sends the parser a terminating chunk. stop() may be called from inside an event to end the
 * document.
 */
#include "workbook/xml_push_reader.h"

#include <cstring>
#include <mutex>

#include <QIODevice>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

using namespace Qt::StringLiterals;

namespace workbook {

namespace {

// Both the size of each device read and the chunk size; it fits the int that xmlParseChunk takes.
constexpr qint64 pieceBytes = 256 * 1024;

std::string_view view(const xmlChar* text)
{
    // A null pointer becomes an empty view instead of being read as a C string.
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

} // namespace

std::string_view XmlAttributes::value(std::string_view localName) const
{
    for (int i = 0; i < m_count; ++i) {
        // SAX2 passes five pointers per attribute, and the value is not NUL-terminated, so its
        // length is end minus start. The first attribute with a matching local name wins, whatever
        // its namespace.
        const unsigned char** a = m_attributes + 5 * i;
        if (view(a[0]) == localName)
            return std::string_view(reinterpret_cast<const char*>(a[3]), size_t(a[4] - a[3]));
    }
    return {};
}

struct XmlPushReader::Private {
    QIODevice& device;
    XmlEvents& events;
    xmlSAXHandler sax{};
    xmlParserCtxtPtr parser = nullptr;
    QByteArray piece;
    QString error;
    int errorLine = 0;
    bool finished = false;
    bool stopped = false;

    // The buffer is allocated once at full size and reused for every read.
    Private(QIODevice& d, XmlEvents& e) : device(d), events(e), piece(int(pieceBytes), Qt::Uninitialized) {}

    // The context is the Private given to xmlCreatePushParserCtxt as its user data.
    static Private& of(void* context) { return *static_cast<Private*>(context); }

    static void onStart(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
                        int attributeCount, int, const xmlChar** attributes)
    {
        of(context).events.startElement(view(localName), XmlAttributes(attributes, attributeCount));
    }

    static void onEnd(void* context, const xmlChar* localName, const xmlChar*, const xmlChar*)
    {
        of(context).events.endElement(view(localName));
    }

    static void onText(void* context, const xmlChar* text, int length)
    {
        // The text is not NUL-terminated; libxml2 gives its length.
        of(context).events.text(std::string_view(reinterpret_cast<const char*>(text), size_t(length)));
    }

    // The first error ends the document; warnings pass.
    static void onError(void* context, const xmlError* e)
    {
        Private& p = of(context);
        // Only the first error is kept; warnings and any later errors are ignored.
        if (!e || e->level < XML_ERR_ERROR || !p.error.isEmpty())
            return;
        p.error = QString::fromUtf8(e->message ? e->message : "").simplified();
        // With no message, the numeric code at least says something.
        if (p.error.isEmpty())
            p.error = u"error " + QString::number(e->code);
        p.errorLine = e->line;
        // The context can be null when an error is raised while it is still being created.
        if (p.parser)
            xmlStopParser(p.parser);
    }
};

XmlPushReader::XmlPushReader(QIODevice& device, XmlEvents& events) : d(std::make_unique<Private>(device, events))
{
    static std::once_flag once;
    // libxml2's global setup runs once per process, even with readers made on several threads.
    std::call_once(once, [] { xmlInitParser(); });
    xmlSAXHandler& sax = d->sax;
    std::memset(&sax, 0, sizeof sax);
    // The SAX2 marker makes libxml2 call the namespace-aware callbacks above.
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &Private::onStart;
    sax.endElementNs = &Private::onEnd;
    sax.characters = &Private::onText;
    sax.cdataBlock = &Private::onText;
    sax.serror = reinterpret_cast<xmlStructuredErrorFunc>(&Private::onError);
    // No first bytes and no file name are given; the parser sees the document only through feed().
    d->parser = xmlCreatePushParserCtxt(&sax, d.get(), nullptr, 0, nullptr);
    if (d->parser) {
        // Never a network access, nor an outside entity read in.
        xmlCtxtUseOptions(d->parser, XML_PARSE_NONET);
    } else {
        d->error = u"the XML parser could not be started"_s;
        // finished makes feed() return false at once, and errorString() then says why.
        d->finished = true;
    }
}

XmlPushReader::~XmlPushReader()
{
    if (d->parser)
        xmlFreeParserCtxt(d->parser);
}

bool XmlPushReader::feed()
{
    if (d->finished)
        return false;
    const qint64 read = d->device.read(d->piece.data(), pieceBytes);
    if (read < 0) {
        // The device failed (its owner tells why); the document stops here.
        d->finished = true;
        return false;
    }
    // An empty read means the device has ended; the terminate flag makes the parser finish the
    // document and report anything left open.
    const int terminate = read == 0 ? 1 : 0;
    xmlParseChunk(d->parser, d->piece.constData(), int(read), terminate);
    // After stop() the result is false with no error, so errorString() stays empty.
    if (d->stopped)
        return false;
    // disableSAX is set once the parser has stopped. A document that is not well-formed but left
    // no message gets the generic one.
    if (!d->error.isEmpty() || terminate || d->parser->disableSAX) {
        if (d->error.isEmpty() && !d->parser->wellFormed)
            d->error = u"the document is not well-formed"_s;
        d->finished = true;
        return false;
    }
    return true;
}

void XmlPushReader::stop()
{
    d->finished = true;
    d->stopped = true;
    if (d->parser)
        xmlStopParser(d->parser);
}

QString XmlPushReader::errorString() const
{
    return d->error;
}

int XmlPushReader::lineNumber() const
{
    // An error's own line takes precedence, since the parser's position has moved past it.
    if (d->errorLine > 0)
        return d->errorLine;
    return d->parser ? xmlSAX2GetLineNumber(d->parser) : 0;
}

} // namespace workbook
