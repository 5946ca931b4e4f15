/*
 * Makes events pending again after an S-3000 batch excluded them. The batch is looked up by its
 * protocol, its kept XML document is read back for the excluded events and their receipts, and
 * each one is released in the way its kind is stored: by worker for S-1200 and S-1210, by log row
 * and source row for the others. The statements run on the caller's session and nothing is
 * committed here, so the caller's transaction decides whether they last.
 */
#include "screens/exclusion_release.h"

#include "builders/conversions.h"
#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"
#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/protocol_log.h"
#include "screens/receipts_queries.h"

namespace screens {

namespace {

// Looks at direct children only and skips text and comment nodes. libxml2 keeps a namespace prefix
// apart from the node name, so the plain element name matches with or without one.
const xmlNode* childNamed(const xmlNode* parent, std::string_view name) {
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && esocial::xmlText(child->name) == name) return child;
    }
    return nullptr;
}

// Descends through whatever elements wrap the events until it meets infoExclusao, which it reads
// but does not descend into. Visiting children in sequence gives document order. An infoExclusao
// lacking either element is left out, as there would be nothing to match it by.
void collectExclusions(const xmlNode* node, std::vector<ExcludedEvent>& found) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (esocial::xmlText(child->name) != "infoExclusao") {
            collectExclusions(child, found);
            continue;
        }
        const xmlNode* event = childNamed(child, "tpEvento");
        const xmlNode* receipt = childNamed(child, "nrRecEvt");
        if (event != nullptr && receipt != nullptr) {
            found.push_back({builders::trimmed(esocial::elementText(event)),
                             builders::trimmed(esocial::elementText(receipt))});
        }
    }
}

bool isBlockEvent(std::string_view event) { return event == "S-1200" || event == "S-1210"; }

void releaseWorker(payroll::PayrollSession& session, const ExcludedEvent& excluded,
                   const ReceiptInputs& inputs) {
    payroll::Query(session,
                   "DELETE FROM FOLESOCIAL_PROTOCOL_DET WHERE PD_EMP = :company AND PD_REG = "
                   ":event AND PD_RECIBO = :receipt")
        .bind(inputs.companyCode)
        .bind(excluded.event)
        .bind(excluded.receipt)
        .execute();
}

// The record's log rows with the receipt (an S-2230 vacation is logged as "S-2230-Férias").
void releaseRecord(payroll::PayrollSession& session, const ExcludedEvent& excluded,
                   const ReceiptInputs& inputs) {
    // The log is searched by receipt alone, because the logged event code can be longer than the
    // one in the XML; the event is compared row by row below.
    const auto rows = payroll::Query(session,
                                     "SELECT PR_REG, PR_COD, PR_COD_I FROM FOLESOCIAL_PROTOCOL "
                                     "WHERE PR_EMP = :company AND PR_RECIBO = :receipt")
                          .bind(inputs.companyCode)
                          .bind(excluded.receipt)
                          .records();
    for (const payroll::Record& row : rows) {
        const std::string& event = row.text("PR_REG");
        // A row logged as "S-2230-Férias" is cut to "S-2230" and matches the excluded event. The
        // update and the unmarking then use the full logged code, since the cut one would not find
        // that row.
        if (std::string_view(event).substr(0, 6) != excluded.event) continue;
        payroll::Query(session,
                       "UPDATE FOLESOCIAL_PROTOCOL SET PR_STATUS = :status WHERE PR_EMP = "
                       ":company AND PR_REG = :event AND PR_RECIBO = :receipt")
            .bind(std::string(excludedStatus))
            .bind(inputs.companyCode)
            .bind(event)
            .bind(excluded.receipt)
            .execute();
        unmarkSourceRow(session, event, row.text("PR_COD"), row.text("PR_COD_I"), inputs);
    }
}

}  // namespace

std::vector<ExcludedEvent> excludedEvents(std::string_view batchDocument) {
    esocial::ensureXmlRuntime();
    esocial::XmlErrorLog errors;
    const esocial::ScopedXmlErrorCapture capture(errors);
    const esocial::XmlDocPtr document = esocial::parseXml(batchDocument, errors);
    std::vector<ExcludedEvent> found;
    // A document that cannot be parsed ends in an empty list rather than an exception, so the
    // caller then releases nothing.
    if (!document) return found;
    if (const xmlNode* root = xmlDocGetRootElement(document.get())) collectExclusions(root, found);
    return found;
}

void releaseExcludedEvents(payroll::PayrollSession& session, const std::string& protocol,
                           const ReceiptInputs& inputs) {
    payroll::Outbox outbox(session);
    // Two lookups are needed: the protocol leads to the batch number, and the number to the kept
    // batch with its document.
    const auto summary = outbox.findByProtocol(protocol);
    if (!summary) return;
    const auto kept = outbox.find(summary->number);
    if (!kept) return;
    for (const ExcludedEvent& excluded : excludedEvents(kept->document)) {
        // The receipt is what the statements select rows by, so an empty one could touch rows that
        // have nothing to do with this exclusion.
        if (excluded.receipt.empty()) continue;
        if (isBlockEvent(excluded.event)) {
            releaseWorker(session, excluded, inputs);
        } else {
            releaseRecord(session, excluded, inputs);
        }
    }
}

}  // namespace screens
