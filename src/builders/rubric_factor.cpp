/*
 * Finds a rubric's factor for S-1200 or S-2299 in FOLEVENT, as a four-place decimal.
 * GetFatorRubrica queries one code per call, while RubricFactors reads codes in batches and keeps
 * each result, so a code is looked up once per object. Both share factorOf, which keeps their
 * answers alike.
 */
#include "builders/rubric_factor.h"

#include <algorithm>

#include "builders/code_lists.h"
#include "builders/conversions.h"
#include "payroll/records.h"

namespace builders {

namespace {

constexpr int places = 4;
constexpr const char* rubricColumns = "SELECT E_COD, E_ACR, E_ESOCIAL_S1200, E_ESOCIAL_S2299 ";

// The FOLEVENT column that keeps a rubric out of the event; none for other events.
const char* flagColumnOf(const std::string& event) {
    return event == "S-1200" ? "E_ESOCIAL_S1200" : event == "S-2299" ? "E_ESOCIAL_S2299" : nullptr;
}

// The order of the tests matters: another event or an unknown rubric gives 0, then a flag of "N"
// gives -1.0000 whatever E_ACR holds, and only then does E_ACR count.
esocial::Decimal factorOf(const payroll::Record* rubric, const char* flagColumn) {
    if (flagColumn == nullptr || rubric == nullptr) return esocial::Decimal(0, places);
    if (rubric->text(flagColumn) == "N") return esocial::Decimal(-1, 0).withPlaces(places);
    return decimalOf(*rubric, "E_ACR", places);
}

}  // namespace

esocial::Decimal GetFatorRubrica(payroll::PayrollSession& session, const std::string& code,
                                 const std::string& event) {
    const char* flagColumn = flagColumnOf(event);
    if (flagColumn == nullptr) return factorOf(nullptr, flagColumn);
    const auto rubric =
        payroll::Query(session, std::string(rubricColumns) + "FROM FOLEVENT WHERE E_COD = :code")
            .bind(code)
            .first();
    return factorOf(rubric ? &*rubric : nullptr, flagColumn);
}

// Queries only codes not yet kept, each once: with "20" already known, "10", "10", "20" leaves
// just "10" to read.
void RubricFactors::read(const std::vector<std::string>& codes) {
    std::vector<std::string> unread;
    for (const std::string& code : codes) {
        if (!factors_.contains(code) &&
            std::find(unread.begin(), unread.end(), code) == unread.end()) {
            unread.push_back(code);
        }
    }
    const char* flagColumn = flagColumnOf(event_);
    std::map<std::string, payroll::Record, std::less<>> rubrics;
    if (flagColumn != nullptr) {
        for (const CodeSlice& slice : codeSlices(unread)) {
            payroll::Query query(session_, std::string(rubricColumns) +
                                               "FROM FOLEVENT WHERE E_COD IN (" +
                                               slice.placeholders + ")");
            for (const std::string& code : slice.codes) query.bind(code);
            // The first row of a rubric counts, as when each was read on its own.
            for (payroll::Record& rubric : query.records()) {
                rubrics.try_emplace(rubric.text("E_COD"), std::move(rubric));
            }
        }
    }
    // Goes by the codes asked for, not the rows found, so a code without a row is kept as 0 and
    // not queried again.
    for (const std::string& code : unread) {
        const auto found = rubrics.find(code);
        factors_.emplace(code,
                         factorOf(found == rubrics.end() ? nullptr : &found->second, flagColumn));
    }
}

// Reading first guarantees that at() finds the code; calling read with the whole list beforehand
// spares a query per code here.
const esocial::Decimal& RubricFactors::of(const std::string& code) {
    read({code});
    return factors_.at(code);
}

}  // namespace builders
