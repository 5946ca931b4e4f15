#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "builders/conversions.h"
#include "builders/employer_tables/employer_tables.h"
#include "builders/header_groups.h"
#include "payroll/records.h"

namespace builders {

namespace {

// Tax classifications (eSocial Table 08) of an employer identified by CNPJ; 21 and 22 are of
// natural persons.
constexpr std::array<std::string_view, 17> companyClassifications{
    "01", "02", "03", "04", "06", "07", "08", "09", "10",
    "11", "13", "14", "60", "70", "80", "85", "99"};
// The classifications that may declare the payroll relief (indDesFolha 1).
constexpr std::array<std::string_view, 3> reliefClassifications{"02", "03", "99"};
// The Simples Nacional classifications and the individual micro-entrepreneur: micro and small
// companies by law, so the employer is one (indPorte "S").
constexpr std::array<std::string_view, 4> smallCompanyClassifications{"01", "02", "03", "04"};

template <std::size_t Size>
bool isAmong(const std::array<std::string_view, Size>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// classTrib of ESOCIAL_T08, with its leading zero when the payroll kept one digit.
std::string taxClassification(const payroll::Record& company, const std::string& record) {
    const std::string& value = company.text("ESOCIAL_T08");
    const std::string code = trimmed(value);
    const std::string_view field = "classificação tributária (ESOCIAL_T08)";
    if (code.empty()) refuseMissingValue(record, field);
    const std::string twoDigits = code.size() == 1 ? "0" + code : code;
    if (!isAmong(companyClassifications, twoDigits)) refuseUncodedValue(record, field, value);
    return twoDigits;
}

// The contact and the software's maker exist only in the 2.x layouts; a contact CPF that cannot
// be sent need not be checked for the S-1.x ones.
void fillContactAndSoftwareHouse(esocial::ValueGroup& cadastro, const payroll::Record& company,
                                 const BuildContext& context) {
    const std::string record = "Empresa " + context.companyCode;
    cadastro.group("contato")
        .set("nmCtt", firstCharacters(trimmed(company.text("E_RNO")), 40))
        .set("cpfCtt", cpfDigits(company.text("E_RCI"), record, "CPF do responsável (E_RCI)"))
        .set("foneFixo",
             firstCharacters(trimmed(company.text("E_DDD")) + trimmed(company.text("E_TEL")), 15))
        .set("email", firstCharacters(trimmed(company.text("E_EMAIL")), 80));

    // An installation without the maker's identification sends none; the group is optional.
    const SoftwareHouse& maker = context.softwareHouse;
    if (maker.cnpj.empty() && maker.razaoSocial.empty()) return;
    cadastro.add("softwareHouse")
        .set("cnpjSoftHouse", maker.cnpj)
        .set("nmRazao", maker.razaoSocial)
        .set("nmCont", maker.contato)
        .set("telefone", maker.telefone)
        .set("email", maker.email);
}

}  // namespace

std::string withinEmployerValidity(std::string_view start) {
    // "yyyy-mm" months compare as text.
    return std::string(start < employerValidityStart ? employerValidityStart : start);
}

void MontarS1000(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto company = payroll::Query(session,
                                        "SELECT E_CO, E_NO, ESOCIAL_T21, ESOCIAL_T08, E_RNO, "
                                        "E_RCI, E_DDD, E_TEL, E_EMAIL FROM CTBEMPR2 "
                                        "WHERE E_CO = :company")
                             .bind(context.companyCode)
                             .first();
    if (!company) throw BuildRefused("Empresa não encontrada.");

    const std::string classification =
        taxClassification(*company, "Empresa " + context.companyCode);

    esocial::ValueGroup operation;
    operation.set("idePeriodo/iniValid", std::string(employerValidityStart));
    esocial::ValueGroup& cadastro = operation.group("infoCadastro");
    cadastro.set("nmRazao", firstCharacters(trimmed(company->text("E_NO")), 40))
        .set("classTrib", classification)
        .set("natJurid", firstCharacters(company->text("ESOCIAL_T21"), 5))
        .set("indCoop", std::int64_t{0})
        .set("indConstr", std::int64_t{0})
        // The relief is declared where the classification allows it; elsewhere it does not apply.
        .set("indDesFolha", std::int64_t{isAmong(reliefClassifications, classification) ? 1 : 0});
    if (isAmong(smallCompanyClassifications, classification)) cadastro.set("indPorte", "S");
    cadastro.set("indOptRegEletron", std::int64_t{0}).set("indEntEd", "N").set("indEtt", "N");
    if (!esocial::isSLayout(context.version)) {
        fillContactAndSoftwareHouse(cadastro, *company, context);
    }

    auto& event = eventos.Iniciais.S1000.Add();
    fillTableHeader(event, context);
    setOperationData(event, std::move(operation), "idePeriodo");
}

}  // namespace builders
