#include "builders/conversions.h"
#include "builders/employer_tables/employer_tables.h"
#include "builders/header_groups.h"
#include "payroll/records.h"

namespace builders {

namespace {

constexpr const char* validityStart = "2018-08";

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

void MontarS1000(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto company = payroll::Query(session,
                                        "SELECT E_CO, E_NO, ESOCIAL_T21, ESOCIAL_T08, E_RNO, "
                                        "E_RCI, E_DDD, E_TEL, E_EMAIL FROM CTBEMPR2 "
                                        "WHERE E_CO = :company")
                             .bind(context.companyCode)
                             .first();
    if (!company) throw BuildRefused("Empresa não encontrada.");

    esocial::ValueGroup operation;
    operation.set("idePeriodo/iniValid", validityStart);
    esocial::ValueGroup& cadastro = operation.group("infoCadastro");
    cadastro.set("nmRazao", firstCharacters(trimmed(company->text("E_NO")), 40))
        .set("classTrib", "99")
        .set("natJurid", firstCharacters(company->text("ESOCIAL_T21"), 5))
        .set("indCoop", std::int64_t{0})
        .set("indConstr", std::int64_t{0})
        .set("indDesFolha", std::int64_t{1})
        .set("indPorte", "S")
        .set("indOptRegEletron", std::int64_t{0})
        .set("indEntEd", "N")
        .set("indEtt", "N");
    if (!esocial::isSLayout(context.version)) {
        fillContactAndSoftwareHouse(cadastro, *company, context);
    }

    auto& event = eventos.Iniciais.S1000.Add();
    fillTableHeader(event, context);
    setOperationData(event, std::move(operation), "idePeriodo");
}

}  // namespace builders
