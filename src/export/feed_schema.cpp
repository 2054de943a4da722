#include "export/feed_schema.h"

#include <memory>
#include <mutex>

#include <QFile>
#include <QStringList>

#include "workbook/xml_push_reader.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlversion.h>

using namespace Qt::StringLiterals;

// The schemas are a resource of the static core library, whose object file the linker
// keeps only when something refers to it: this does. Q_INIT_RESOURCE must stand outside
// any namespace.
static void registerFeedSchemas()
{
    Q_INIT_RESOURCE(schemas);
}

namespace exporting {

namespace {

// libxml2 2.12 made the error handlers' error const.
#if LIBXML_VERSION >= 21200
using ErrorArgument = const xmlError*;
#else
using ErrorArgument = xmlError*;
#endif

template <auto release>
struct Release {
    template <typename T>
    void operator()(T* object) const
    {
        release(object);
    }
};
using SchemaParser = std::unique_ptr<xmlSchemaParserCtxt, Release<xmlSchemaFreeParserCtxt>>;
using Schema = std::unique_ptr<xmlSchema, Release<xmlSchemaFree>>;
using SchemaValidator = std::unique_ptr<xmlSchemaValidCtxt, Release<xmlSchemaFreeValidCtxt>>;

void prepare()
{
    static std::once_flag once;
    std::call_once(once, [] {
        registerFeedSchemas();
        xmlInitParser();
    });
}

QString resourceOf(XmlFeed feed)
{
    switch (feed) {
    case XmlFeed::Argep:
        return u":/schemas/argep.xsd"_s;
    case XmlFeed::Grando:
        return u":/schemas/grando.xsd"_s;
    case XmlFeed::Heureka:
        return u":/schemas/heureka.xsd"_s;
    }
    return {};
}

// libxml2's message on one line.
QString messageOf(const xmlError* error)
{
    QString text = QString::fromUtf8(error->message ? error->message : "");
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text.trimmed();
}

// Which item the parser is in. The validator hears of an element's end after this walk
// does, and tells the faults of the element's content then: an ended element counts
// as open until the next event.
struct Walk {
    QByteArray item;
    qsizetype items = 0;
    int depth = 0;        // of the element last started or ended; 1 the root
    bool ended = false;   // that element has ended
    bool inItem = false;  // the record open under the root is an item

    qsizetype current() const { return inItem ? items : 0; }
    void settle()
    {
        if (!ended)
            return;
        ended = false;
        if (depth == 2)
            inItem = false;
        --depth;
    }
    void start(const char* name)
    {
        settle();
        ++depth;
        if (depth == 2) {
            inItem = item == name;
            if (inItem)
                ++items;
        }
    }
    void end()
    {
        settle();
        ended = true;
    }
};

struct Validation {
    Walk walk;
    const std::function<void(const SchemaFault&)>& fault;
    qsizetype faults = 0;
    workbook::XmlEvents* events = nullptr; // the reading's own checks, when it has them
};

std::string_view viewOf(const xmlChar* text, size_t length)
{
    return {reinterpret_cast<const char*>(text), length};
}

void startElement(void* context, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**,
                  int attributeCount, int, const xmlChar** attributes)
{
    Validation& validation = *static_cast<Validation*>(context);
    validation.walk.start(reinterpret_cast<const char*>(name));
    if (validation.events)
        validation.events->startElement(viewOf(name, xmlStrlen(name)),
                                        workbook::XmlAttributes(attributes, attributeCount));
}

void endElement(void* context, const xmlChar* name, const xmlChar*, const xmlChar*)
{
    Validation& validation = *static_cast<Validation*>(context);
    validation.walk.end();
    if (validation.events)
        validation.events->endElement(viewOf(name, xmlStrlen(name)));
}

void text(void* context, const xmlChar* text, int length)
{
    static_cast<Validation*>(context)->events->text(viewOf(text, size_t(length)));
}

void validityError(void* context, ErrorArgument error)
{
    if (!error || error->level < XML_ERR_ERROR)
        return;
    Validation& validation = *static_cast<Validation*>(context);
    ++validation.faults;
    validation.fault({error->line, validation.walk.current(), messageOf(error)});
}

void schemaError(void* context, ErrorArgument error)
{
    if (error && error->level >= XML_ERR_ERROR)
        static_cast<QStringList*>(context)->append(messageOf(error));
}

int readFile(void* context, char* buffer, int size)
{
    const qint64 read = static_cast<QFile*>(context)->read(buffer, size);
    return read < 0 ? -1 : int(read);
}

} // namespace

QByteArray feedSchema(XmlFeed feed)
{
    prepare();
    QFile file(resourceOf(feed));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString validateFeedSchema(const QString& path, XmlFeed feed, const QString& item,
                           const std::function<void(const SchemaFault&)>& fault, SchemaRead* read)
{
    const QByteArray xsd = feedSchema(feed);
    if (xsd.isEmpty())
        return u"its schema is missing from the program"_s;
    QStringList schemaErrors;
    const SchemaParser parser(xmlSchemaNewMemParserCtxt(xsd.constData(), int(xsd.size())));
    if (!parser)
        return u"its schema cannot be read"_s;
    xmlSchemaSetParserStructuredErrors(parser.get(), schemaError, &schemaErrors);
    const Schema schema(xmlSchemaParse(parser.get()));
    if (!schema)
        return u"its schema cannot be read: "_s + schemaErrors.join(u"; "_s);
    const SchemaValidator validator(xmlSchemaNewValidCtxt(schema.get()));
    if (!validator)
        return u"cannot be checked against its schema"_s;
    Validation validation{{item.toUtf8()}, fault, 0, read ? read->events : nullptr};
    xmlSchemaSetValidStructuredErrors(validator.get(), validityError, &validation);
    if (read) {
        // The validator's parser, while it reads: the line it stands at.
        read->line = [v = validator.get()] {
            const xmlParserCtxtPtr parser = xmlSchemaValidCtxtGetParserCtxt(v);
            return parser ? xmlSAX2GetLineNumber(parser) : 0;
        };
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"cannot be read back: "_s + file.errorString();
    // Read piece by piece through the file; the parser frees the buffer when it is done.
    const xmlParserInputBufferPtr input =
        xmlParserInputBufferCreateIO(readFile, nullptr, &file, XML_CHAR_ENCODING_NONE);
    if (!input)
        return u"cannot be checked against its schema"_s;
    // The element events are followed, and the text when the reading checks it; the
    // validator sees every event.
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = startElement;
    sax.endElementNs = endElement;
    if (validation.events) {
        sax.characters = text;
        sax.cdataBlock = text;
    }
    xmlResetLastError();
    if (read)
        read->parsed = true;
    const int result = xmlSchemaValidateStream(validator.get(), input, XML_CHAR_ENCODING_NONE, &sax, &validation);
    if (read)
        read->line = {};
    if (result == 0)
        return {};
    // A file that is not well-formed stops the parser; its error reaches no handler of
    // ours, but is the last one raised.
    const xmlError* last = xmlGetLastError();
    if (last && last->code != XML_ERR_OK && last->level >= XML_ERR_ERROR
        && last->domain != XML_FROM_SCHEMASV) {
        if (read) {
            read->notWellFormed = true;
            return {};
        }
        fault({last->line, validation.walk.current(), messageOf(last)});
        return {};
    }
    if (validation.faults == 0)
        return u"cannot be checked against its schema"_s;
    return {};
}

} // namespace exporting
