/*
 * Stores the registration check's results of one company in ESOQUALIFICACAO and reads them back as
 * grid cells. Both directions build their SQL from the same field-to-column mapping, so the order
 * of the fields ties the column list, the placeholders and the binds together. Storing checks the
 * birth dates first, then deletes and inserts in one write; a date goes in as a std::tm and is
 * turned back into the grid's form when read.
 */
#include "screens/qualification_table.h"

#include <ctime>
#include <stdexcept>

#include "payroll/records.h"

namespace screens {

namespace {

// The list starts with a comma, so it has to follow a first column: both statements put Q_EMP
// there.
std::string columnList() {
    std::string columns;
    for (std::size_t field = 0; field < qualificationFieldCount; ++field) {
        columns += ", " + qualificationColumn(field);
    }
    return columns;
}

// Needs text that isGridDate accepts, since std::stoi throws where it finds no number. std::tm
// counts months from 0 and years from 1900: "05/03/1990" gives day 5, month 2, year 90.
std::tm gridDate(const std::string& text) {
    std::tm date{};
    date.tm_mday = std::stoi(text.substr(0, 2));
    date.tm_mon = std::stoi(text.substr(3, 2)) - 1;
    date.tm_year = std::stoi(text.substr(6, 4)) - 1900;
    return date;
}

void checkBirthDates(const std::vector<QualificationRow>& rows) {
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const QualificationRow& row = rows[index];
        // A row without a CPF is not stored, so its date does not matter.
        if (row.cells[Cpf].empty() || isGridDate(row.cells[DtNasc])) continue;
        // A row that carries no line number is named by its position, counted from 1.
        const std::size_t line = row.line != 0 ? row.line : index + 1;
        throw std::runtime_error(
            "Linha " + std::to_string(line) + " do arquivo de retorno: data de nascimento \"" +
            row.cells[DtNasc] + "\" inválida. Os resultados gravados não foram alterados.");
    }
}

}  // namespace

std::string qualificationColumn(std::size_t field) {
    switch (field) {
        case Cpf:
            return "Q_CPF";
        case Nis:
            return "Q_NIS";
        case Nome:
            return "Q_NOM";
        case DtNasc:
            return "Q_NAS";
        default:
            return "Q_" + std::string(qualificationCaptions().at(field));
    }
}

std::size_t storeQualification(payroll::PayrollSession& session, const std::string& companyCode,
                               const std::vector<QualificationRow>& rows) {
    // Has to come before the write: gridDate relies on this check, and a bad date must stop the
    // run before the delete.
    checkBirthDates(rows);
    std::string insert = "INSERT INTO ESOQUALIFICACAO (Q_EMP" + columnList() + ") VALUES (:emp";
    for (std::size_t field = 0; field < qualificationFieldCount; ++field) {
        // Gives :f0 to :f20, the order in which the fields are bound below.
        insert += ", :f" + std::to_string(field);
    }
    insert += ")";
    std::size_t stored = 0;
    // With no rows to store, the delete still clears the company's results and the count is 0.
    session.runWrite([&](soci::session&) {
        payroll::Query(session, "DELETE FROM ESOQUALIFICACAO WHERE Q_EMP = :emp")
            .bind(companyCode)
            .execute();
        for (const QualificationRow& row : rows) {
            if (row.cells[Cpf].empty()) continue;
            payroll::Query query(session, insert);
            query.bind(companyCode);
            for (std::size_t field = 0; field < qualificationFieldCount; ++field) {
                if (field == DtNasc) {
                    query.bind(gridDate(row.cells[field]));
                } else {
                    query.bind(row.cells[field]);
                }
            }
            query.execute();
            ++stored;
        }
    });
    return stored;
}

std::vector<QualificationCells> storedQualification(payroll::PayrollSession& session,
                                                    const std::string& companyCode) {
    payroll::Query query(session, "SELECT Q_EMP" + columnList() +
                                      " FROM ESOQUALIFICACAO WHERE Q_EMP = :emp"
                                      " ORDER BY Q_EMP, Q_CPF");
    query.bind(companyCode);
    std::vector<QualificationCells> stored;
    for (const payroll::Record& record : query.records()) {
        QualificationCells cells;
        for (std::size_t field = 0; field < qualificationFieldCount; ++field) {
            cells[field] = record.text(qualificationColumn(field));
        }
        const std::string iso = cells[DtNasc];
        // The stored date is read as text beginning "yyyy-mm-dd": "1990-03-05" becomes
        // "05/03/1990". Shorter text, such as an empty one, stays as it came.
        if (iso.size() >= 10) {
            cells[DtNasc] = iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
        }
        stored.push_back(std::move(cells));
    }
    return stored;
}

}  // namespace screens
