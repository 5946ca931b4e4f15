/*
 * Runs a builder against a test's payroll database and turns the outcome into text that tests can
 * compare. The constructor prepares the tables and the context, each build points that context and
 * the component at one version and record, and prepare works on what the container then holds, so
 * it follows a build. The version helpers filter the known versions by schema, and the element
 * helpers search the document as plain text without parsing it.
 */
#include "support/builder_fixture.h"

#include "builders/dispatch.h"
#include "support/representative_events.h"

namespace test_support {

// session_ connects through database_, so database_ must stay declared before it in the class:
// members are initialized in the order of declaration.
BuilderFixture::BuilderFixture(Backend backend)
    : database_(backend), session_(database_.connect()) {
    createPayrollTables(session_);
    context.companyCode = "001";
    context.employerNumber = representativeEmployer().headOffice;
}

void BuilderFixture::build(std::string_view event, const std::string& key,
                           esocial::TVersaoeSocial version, const std::string& text) {
    // The component and the context must carry the same version, so both are set before the
    // builder runs. The context outlives the call: fields a test changed itself stay changed for
    // the next build.
    configureForVersion(component_, version);
    context.version = version;
    context.recordKey = key;
    context.recordText = text;
    prompt.messages.clear();
    builders::MontarEventos(builders::dispatchRow(event), context, session_, component_.Eventos(),
                            prompt);
}

std::vector<builders::BuiltDocument> BuilderFixture::prepare() {
    return builders::prepareEachEvent(component_.Eventos());
}

std::vector<esocial::TVersaoeSocial> versionsWithSchema(esocial::TTipoEvento kind) {
    std::vector<esocial::TVersaoeSocial> versions;
    // The result keeps the order of allVersions.
    for (const auto version : esocial::allVersions) {
        if (hasEventSchema(kind, version)) versions.push_back(version);
    }
    return versions;
}

std::vector<esocial::TVersaoeSocial> sLayoutsWithSchema(esocial::TTipoEvento kind) {
    std::vector<esocial::TVersaoeSocial> versions;
    for (const auto version : versionsWithSchema(kind)) {
        if (esocial::isSLayout(version)) versions.push_back(version);
    }
    return versions;
}

std::string valueText(const esocial::FieldValue& value) {
    // One overload per kind of value; std::visit does not compile if the variant gains an
    // alternative that none of them accepts. An unset value gives "(vazio)", which keeps it apart
    // from an empty string.
    struct Visitor {
        std::string operator()(std::monostate) const { return "(vazio)"; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(const esocial::Decimal& number) const { return number.toText(); }
        std::string operator()(const esocial::Date& date) const { return esocial::dateText(date); }
        std::string operator()(const esocial::DateTime& moment) const {
            return esocial::dateTimeText(moment);
        }
    };
    return std::visit(Visitor{}, value);
}

std::string elementText(const std::string& document, std::string_view element) {
    // The search is for the bare tag, so an element written with attributes is not found.
    const std::string open = "<" + std::string(element) + ">";
    const auto start = document.find(open);
    if (start == std::string::npos) {
        // An empty element is written self-closed.
        return document.find("<" + std::string(element) + "/>") == std::string::npos ? "(ausente)"
                                                                                     : "";
    }
    const auto from = start + open.size();
    // The text ends at the next "<" of any kind: "<a>12</a>" gives "12", while an element with
    // children gives only what stands before the first child.
    return document.substr(from, document.find('<', from) - from);
}

std::vector<std::string> elementTexts(const std::string& document, std::string_view element) {
    std::vector<std::string> found;
    const std::string open = "<" + std::string(element) + ">";
    const std::string close = "</" + std::string(element) + ">";
    for (auto start = document.find(open); start != std::string::npos;
         start = document.find(open, start + 1)) {
        // Here the content runs up to the element's own closing tag, so markup of children is
        // included. Self-closed elements do not match the opening tag and are left out, unlike in
        // elementText.
        const auto from = start + open.size();
        found.push_back(document.substr(from, document.find(close, from) - from));
    }
    return found;
}

}  // namespace test_support
