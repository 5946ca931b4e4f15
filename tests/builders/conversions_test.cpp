/*
 * Pins down how text from payroll columns and grids becomes the numbers, dates, document digits
 * and amounts of the events. The plain conversions come first, then the reads by column name,
 * which add the column to the error message. The tests hold the line between values that have a
 * default, such as an empty amount, and values that must be refused so that no wrong figure gets
 * into an event.
 */
#include "builders/conversions.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "builders/build_context.h"
#include "builders/builder.h"
#include "payroll/records.h"

namespace {

using builders::BuildRefused;

// The two functions part ways on empty text: with a zero put in front it still reads as 0, while
// wholeNumber refuses it. The prefix does not make the number octal, so "0042" is 42. A leading
// space is refused as well, since it would then stand inside the number.
TEST(IntegerConversions, EmptyIsZeroOnlyWithTheZeroPrefixAndNonNumbersReachTheCaller) {
    EXPECT_EQ(builders::zeroPrefixedInteger(""), 0);
    EXPECT_EQ(builders::zeroPrefixedInteger("7"), 7);
    EXPECT_EQ(builders::zeroPrefixedInteger("0042"), 42);
    EXPECT_THROW(builders::zeroPrefixedInteger("4A"), std::invalid_argument);
    EXPECT_THROW(builders::zeroPrefixedInteger(" 4"), std::invalid_argument);
    EXPECT_EQ(builders::wholeNumber("3550308"), 3550308);
    EXPECT_THROW(builders::wholeNumber(""), std::invalid_argument);
}

struct DocumentCase {
    const char* stored;
    const char* digits;  // nullptr: refused
};

// A registration number gives its digits whatever the mask the payroll stored it with.
TEST(DocumentDigits, SameDigitsWithOrWithoutMask) {
    // What counts is the number of digits, eleven for a CPF, and not where the separators stand.
    // Ten digits and thirteen are both refused; nothing is padded or cut to fit.
    const DocumentCase cpfs[] = {
        {"529.982.247-25", "52998224725"}, {"52998224725", "52998224725"},
        {"529982247-25", "52998224725"},   {" 529 982 247 25 ", "52998224725"},
        {"529.982.247-2", nullptr},        {"", nullptr},
        {"5299822472599", nullptr},
    };
    for (const auto& [stored, digits] : cpfs) {
        SCOPED_TRACE(stored);
        // The branch is needed because a refused case has a null pointer, which must not be
        // compared with a string.
        if (digits) {
            EXPECT_EQ(builders::cpfDigits(stored, "Empresa 001", "CPF do responsável (E_RCI)"),
                      digits);
        } else {
            EXPECT_THROW(builders::cpfDigits(stored, "Empresa 001", "CPF do responsável (E_RCI)"),
                         BuildRefused);
        }
    }
    // A CNPJ needs fourteen digits; the last row stops after twelve, without the check digits.
    const DocumentCase cnpjs[] = {
        {"11.222.333/0001-81", "11222333000181"},
        {"11222333000181", "11222333000181"},
        {"11.222.333/000181", "11222333000181"},
        {"11.222.333/0001", nullptr},
    };
    for (const auto& [stored, digits] : cnpjs) {
        SCOPED_TRACE(stored);
        if (digits) {
            EXPECT_EQ(builders::cnpjDigits(stored, "Funcionário 000001", "CNPJ (X)"), digits);
        } else {
            EXPECT_THROW(builders::cnpjDigits(stored, "Funcionário 000001", "CNPJ (X)"),
                         BuildRefused);
        }
    }
    // A CEP needs eight digits. "1311000" has seven, as when a leading zero is lost, and is
    // refused rather than filled up.
    const DocumentCase ceps[] = {
        {"01.311-000", "01311000"},
        {"01311-000", "01311000"},
        {"01311000", "01311000"},
        {"1311000", nullptr},
    };
    for (const auto& [stored, digits] : ceps) {
        SCOPED_TRACE(stored);
        if (digits) {
            EXPECT_EQ(builders::cepDigits(stored, "Funcionário 000001", "CEP (FP_CEP)"), digits);
        } else {
            EXPECT_THROW(builders::cepDigits(stored, "Funcionário 000001", "CEP (FP_CEP)"),
                         BuildRefused);
        }
    }
}

TEST(DocumentDigits, TheRefusalNamesRecordFieldAndValue) {
    try {
        builders::cpfDigits("529.982.247", "Empresa 001", "CPF do responsável (E_RCI)");
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // below and also fails the test.
        FAIL() << "a CPF of nine digits was taken";
    } catch (const BuildRefused& refusal) {
        EXPECT_STREQ(refusal.what(),
                     "Empresa 001: o CPF do responsável (E_RCI) \"529.982.247\" não tem 11 "
                     "dígitos.");
    }
}

// Only the exact text "S" is a yes; nothing is trimmed or changed in case first, so " S" is a no.
TEST(TextConversions, YesOnlyForCapitalSAndCutsCountCharacters) {
    EXPECT_EQ(builders::yesNo("S"), "S");
    for (const char* other : {"s", "", "N", "SIM", " S"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(builders::yesNo(other), "N");
    }
    EXPECT_EQ(builders::trimmed("  ACME LTDA \t"), "ACME LTDA");
    // "AÇÚCAR" has six characters but eight bytes in UTF-8; a cut after six bytes would leave
    // "AÇÚC".
    EXPECT_EQ(builders::firstCharacters("AÇÚCAR UNIÃO", 6), "AÇÚCAR");
    EXPECT_EQ(builders::firstCharacters("ABC", 10), "ABC");
    // Positions count from 1: the day "05" starts at the fifth character, after "[A] ". A start
    // past the end gives empty text and no error.
    EXPECT_EQ(builders::characterRange("[A] 05/03/2024 - JOÃO", 5, 2), "05");
    EXPECT_EQ(builders::characterRange("ÇÃO (CAMPO)", 2, 3), "ÃO ");
    EXPECT_EQ(builders::characterRange("ABC", 5, 2), "");
}

// Columns hold dates with the year first. An empty column gives a date that is not set, while a
// date in the order of the grid is refused.
TEST(DateConversions, ColumnDatesAndYearMonth) {
    EXPECT_EQ(builders::yearMonth(builders::dateOfColumn("2014-01-01")), "2014-01");
    EXPECT_FALSE(builders::dateOfColumn("").isSet());
    EXPECT_THROW(builders::dateOfColumn("01/01/2014"), std::invalid_argument);
}

// A grid cell may carry more text after its date, which is ignored. The date itself needs
// two-digit days and months and must exist: 29/02 is taken in 2024, a leap year, and refused in
// 2023. Unlike an empty column, an empty cell is an error.
TEST(DateConversions, GridDatesOnlyOfDaysOnTheCalendar) {
    EXPECT_EQ(builders::gridDate("29/02/2024 - FULANO"), (esocial::Date{2024, 2, 29}));
    EXPECT_EQ(builders::gridDate("31/12/2023"), (esocial::Date{2023, 12, 31}));
    for (const char* text : {"31/02/2024", "29/02/2023", "31/04/2024", "00/01/2024", "01/13/2024",
                             "5/3/2024 - FULANO", "2024-03-05", ""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(builders::gridDate(text), std::invalid_argument);
    }
}

TEST(DecimalConversions, AnAmountWithAFloatingPointResidueIsRoundedToItsPlaces) {
    // Halves are rounded away from zero, so -329.465 becomes -329.47. Rounding happens once, from
    // the full text: 0.004999999999999 brought to three places first would be 0.005 and then 0.01.
    // Missing places are filled with zeros.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"329.4666666666667", 2, "329.47"},  // a payroll's division kept in floating point
        {"329.46999999999997", 2, "329.47"},
        {"-329.465", 2, "-329.47"},
        {"0.004999999999999", 2, "0.00"},  // no rounding twice: never 0.01
        {"12.5", 2, "12.50"},
        {"7", 4, "7.0000"},
        {" 10.10 ", 2, "10.10"},
        {"", 2, "0.00"},
    };
    for (const auto& [stored, places, expected] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(builders::decimalOfColumn(stored, places).toText(), expected);
    }
    // The point is the only decimal separator, so an amount written the Brazilian way is refused
    // and not misread.
    for (const char* notANumber : {"1,50", "1.2.3", "-", "R$ 10"}) {
        SCOPED_TRACE(notANumber);
        EXPECT_THROW(builders::decimalOfColumn(notANumber, 2), builders::ConversionError);
    }
}

// Columns of fixed width come back filled with spaces, which would spoil comparisons and
// conversions. integerOf also takes a leading space, as in " 5", which zeroPrefixedInteger
// refuses.
TEST(ColumnReads, CharPaddingIsDroppedFromWhatIsRead) {
    payroll::Record record;
    record.add("E_COD", "001  ");
    record.add("E_QTD", "12   ");
    record.add("E_PAR", " 5");
    record.add("E_ATIVA", "S ");
    record.add("E_DAT", "2024-01-31  ");
    record.add("E_VAL", "329.4666666666667");
    EXPECT_EQ(builders::textOf(record, "E_COD"), "001");
    EXPECT_EQ(builders::integerOf(record, "E_QTD"), 12);
    EXPECT_EQ(builders::integerOf(record, "E_PAR"), 5);
    EXPECT_EQ(builders::zeroPrefixedInteger(record.text("E_QTD")), 12);
    EXPECT_TRUE(builders::isYes(record.text("E_ATIVA")));
    EXPECT_EQ(builders::dateOf(record, "E_DAT"), (esocial::Date{2024, 1, 31}));
    EXPECT_EQ(builders::decimalOf(record, "E_VAL", 2).toText(), "329.47");
}

// Each bad value is told with the column it came from, so that the clerk can find and mend it.
TEST(ColumnReads, AValueThatCannotBeReadNamesItsColumn) {
    // The row mixes values of the wrong form with two empty ones: FP_NAS is null and FP_NOM holds
    // only spaces. Both count as empty where the event requires a value.
    payroll::Record worker;
    worker.add("FP_NUM", "1O1");
    worker.add("FP_SAT", "1.500,00");
    worker.add("FP_ADM", "31/01/2024");
    worker.add("FP_NAS", std::nullopt);
    worker.add("FP_NOM", "   ");
    // The reads are wrapped in functions so that they run inside the try block below, not while
    // the table is built.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { builders::integerOf(worker, "FP_NUM"); },
         "coluna FP_NUM: '1O1' não é um valor inteiro válido."},
        {[&] { builders::decimalOf(worker, "FP_SAT", 2); },
         "coluna FP_SAT: '1.500,00' não é um valor decimal válido."},
        {[&] { builders::dateOf(worker, "FP_ADM"); },
         "coluna FP_ADM: '31/01/2024' não é uma data válida."},
        {[&] { builders::requiredDateOf(worker, "FP_NAS"); },
         "coluna FP_NAS: vazia, mas o evento exige um valor."},
        {[&] { builders::requiredTextOf(worker, "FP_NOM"); },
         "coluna FP_NOM: vazia, mas o evento exige um valor."},
        {[&] { builders::requiredIntegerOf(worker, "FP_NAS"); },
         "coluna FP_NAS: vazia, mas o evento exige um valor."},
    };
    for (const auto& [read, message] : cases) {
        SCOPED_TRACE(message);
        try {
            read();
            ADD_FAILURE() << "the value was read";
        } catch (const builders::ConversionError& error) {
            EXPECT_EQ(error.what(), std::string(message));
        }
    }
    // The same null column is no error for the reads that do not require a value: they give a date
    // not set and 0.
    EXPECT_FALSE(builders::dateOf(worker, "FP_NAS").isSet());
    EXPECT_EQ(builders::integerOf(worker, "FP_NAS"), 0);
    // The table above has already shown that this read throws; here only the text with the
    // record's name in front is checked.
    try {
        builders::integerOf(worker, "FP_NUM");
    } catch (const builders::ConversionError& error) {
        EXPECT_EQ(error.forRecord("Registro 000123"),
                  "Registro 000123, coluna FP_NUM: '1O1' não é um valor inteiro válido.");
    }
}

// Item numbers outside the list, -1 and 3 here, fall back to inclusion and raise no error.
TEST(GetTipoOperacao, ItemOneAltersItemTwoExcludesAnythingElseIncludes) {
    using esocial::TModoLancamento;
    const std::pair<int, TModoLancamento> cases[] = {
        {0, TModoLancamento::mlInclusao}, {1, TModoLancamento::mlAlteracao},
        {2, TModoLancamento::mlExclusao}, {-1, TModoLancamento::mlInclusao},
        {3, TModoLancamento::mlInclusao},
    };
    for (const auto& [item, operation] : cases) {
        SCOPED_TRACE(item);
        builders::BuildContext context;
        context.operationItem = item;
        EXPECT_EQ(builders::GetTipoOperacao(context), operation);
    }
}

}  // namespace
