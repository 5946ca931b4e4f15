/*
 * Validates XML documents against XSD files with libxml2. validate gets the compiled schema from
 * schemaFor, which compiles it on first use, then parses the document and runs it through a
 * validation context of its own. The mutex guards the map alone, not the validation: the schema
 * pointer stays good after the lock is dropped because entries are never removed.
 */
#include "esocial/security/schema_validator.h"

#include "esocial/esocial_exception.h"
#include "esocial/xml/xml_runtime.h"

namespace esocial {

namespace {

// libxml2 takes file names in UTF-8 on every platform.
std::string utf8Path(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void requireSchemaFile(const std::filesystem::path& schemaFile) {
    if (schemaFile.empty()) throw EeSocialException("Arquivo de Schema não especificado");
    if (!std::filesystem::is_regular_file(schemaFile)) {
        throw EeSocialException("Arquivo \r\n" + schemaFile.string() + "\r\nNão encontrado");
    }
}

XmlSchemaPtr compile(const std::filesystem::path& schemaFile) {
    XmlErrorLog errors;
    ScopedXmlErrorCapture capture(errors);
    XmlSchemaParserCtxtPtr parser(xmlSchemaNewParserCtxt(utf8Path(schemaFile).c_str()));
    XmlSchemaPtr schema;
    if (parser) {
        xmlSchemaSetParserStructuredErrors(parser.get(), XmlErrorLog::collect, &errors);
        schema.reset(xmlSchemaParse(parser.get()));
    }
    // Covers both a parser context that could not be created and a schema that did not compile.
    if (!schema) {
        throw EeSocialException("Falha ao compilar o Schema " + schemaFile.string() + ":\r\n" +
                                errors.text());
    }
    return schema;
}

}  // namespace

SchemaValidator::SchemaValidator() { ensureXmlRuntime(); }

xmlSchema* SchemaValidator::schemaFor(const std::filesystem::path& schemaFile) {
    requireSchemaFile(schemaFile);
    // Different spellings of one path, such as "a/../x.xsd" and "x.xsd", share one entry this way.
    std::filesystem::path key = std::filesystem::weakly_canonical(schemaFile);
    std::lock_guard lock(mutex_);
    auto found = schemas_.find(key);
    // Compiled under the lock, so two threads wanting the same new schema compile it once. If
    // compile throws, nothing is stored and the next call tries again.
    if (found == schemas_.end()) found = schemas_.emplace(key, compile(key)).first;
    return found->second.get();
}

ValidationResult SchemaValidator::validate(std::string_view document,
                                           const std::filesystem::path& schemaFile) {
    xmlSchema* schema = schemaFor(schemaFile);
    XmlErrorLog errors;
    XmlDocPtr parsed = parseXml(document, errors);
    if (!parsed) return {false, errors.text()};

    ScopedXmlErrorCapture capture(errors);
    XmlSchemaValidCtxtPtr context(xmlSchemaNewValidCtxt(schema));
    if (!context) return {false, errors.text()};
    xmlSchemaSetValidStructuredErrors(context.get(), XmlErrorLog::collect, &errors);
    int outcome = xmlSchemaValidateDoc(context.get(), parsed.get());
    if (outcome == 0) return {true, {}};
    // A negative outcome is an internal error of libxml2, which may leave no message; the code
    // then stands in, so a failed result still gives a reason.
    if (errors.empty())
        errors.add("Falha interna na validação (código " + std::to_string(outcome) + ").");
    return {false, errors.text()};
}

std::size_t SchemaValidator::compiledSchemaCount() const {
    std::lock_guard lock(mutex_);
    return schemas_.size();
}

}  // namespace esocial
