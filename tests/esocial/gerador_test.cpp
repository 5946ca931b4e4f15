/*
 * Checks the XML writer on which event layouts rest: single fields, attributes, groups,
 * indentation and the alerts gathered on the way. A TGerador collects text and alerts side by
 * side, and a value that breaks a length rule is still written, so callers have to read both.
 * Groups are opened and closed through OpenGroup, and the groups open at that moment set the
 * indentation and the path shown in an alert. Field rules are tested from a table, the rest in
 * separate tests.
 */
#include "esocial/layout/gerador.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace esocial;

namespace {

// Cuts each alert down to its bare message, so that expected texts need no path, identifier or
// description.
TGeradorOpcoes messagesOnly() {
    TGeradorOpcoes opcoes;
    opcoes.FormatoAlerta = "%MSG%";
    return opcoes;
}

// One row of the field table: the arguments of a WriteField call, then the XML and the alert
// expected from it.
struct ElementCase {
    // Becomes part of the test's name, so it must be unique and hold just letters and digits.
    const char* name;
    FieldKind kind;
    // Numbers and codes are filled with leading zeros up to this length, as 5 becomes 005 for a
    // minimum of 3. Text is not filled: a shorter one raises an alert. An empty required text
    // raises one for a minimum of 1 but not for 0.
    int minLength;
    // A longer value is written in full and raises an alert. For decimals the point is not
    // counted: 12.34 fits a limit of 4, while 123.45 has five digits and does not.
    int maxLength;
    // An optional field without a value is left out, a required one is written even when empty. A
    // negative number turns off both writing and checking.
    int occurrence;
    FieldValue value;
    std::string written;
    std::string alert;  // empty: none
};

class ElementRule : public testing::TestWithParam<ElementCase> {};

// Each row gets its own generator, so the text and the alerts come from this one field. Both are
// compared in full, which means an unexpected alert fails the row as well.
TEST_P(ElementRule, WritesAndChecksOneField) {
    const ElementCase& row = GetParam();
    TGerador gerador(messagesOnly());
    gerador.WriteField(row.kind, {}, "x", row.minLength, row.maxLength, row.occurrence, row.value,
                       "descricao");
    EXPECT_EQ(gerador.ArquivoFormatoXML(), row.written);
    const std::vector<std::string> alerts =
        row.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.alert};
    EXPECT_EQ(gerador.ListaDeAlertas(), alerts);
}

constexpr int optional = occurrenceOptional;
constexpr int required = occurrenceRequired;
const Date march5{2024, 3, 5};

// The kinds differ most at zero. An optional integer or decimal of 0 counts as no value and is
// left out, but a code of 0 is a real choice and is written, so an absent code has to be an unset
// FieldValue. Text that is no integer counts as 0. Decimals are rounded half away from zero,
// -2.345 to -2.35. Text is trimmed, loses its accents and is measured in characters: "São" takes
// four bytes in UTF-8 but fits a limit of 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementRule,
    testing::Values(ElementCase{"OptionalIntegerZeroIsOmitted", FieldKind::integer(), 3, 3,
                                optional, std::int64_t{0}, "", ""},
                    ElementCase{"RequiredIntegerZeroIsPadded", FieldKind::integer(), 3, 3, required,
                                std::int64_t{0}, "<x>000</x>", ""},
                    ElementCase{"IntegerPaddedToItsMinimum", FieldKind::integer(), 3, 3, optional,
                                std::int64_t{5}, "<x>005</x>", ""},
                    ElementCase{"TextThatIsNoIntegerCountsAsZero", FieldKind::integer(), 1, 1,
                                required, std::string("abc"), "<x>0</x>", ""},
                    ElementCase{"OptionalCodeZeroIsWritten", FieldKind::code(), 0, noLengthLimit,
                                optional, std::int64_t{0}, "<x>0</x>", ""},
                    ElementCase{"CodeNumberPaddedToItsMinimum", FieldKind::code(), 2, 2, optional,
                                std::int64_t{3}, "<x>03</x>", ""},
                    ElementCase{"CodeGivenAsText", FieldKind::code(), 0, noLengthLimit, optional,
                                std::string(" 0 "), "<x>0</x>", ""},
                    ElementCase{"UnsetOptionalCodeIsOmitted", FieldKind::code(), 0, noLengthLimit,
                                optional, FieldValue{}, "", ""},
                    ElementCase{"OptionalDecimalZeroIsOmitted", FieldKind::decimal(2), 0, 14,
                                optional, Decimal(), "", ""},
                    ElementCase{"RequiredDecimalZero", FieldKind::decimal(2), 0, 14, required,
                                Decimal(), "<x>0.00</x>", ""},
                    ElementCase{"DecimalGetsItsPlaces", FieldKind::decimal(2), 0, 14, required,
                                Decimal::fromText("1234.5"), "<x>1234.50</x>", ""},
                    ElementCase{"DecimalRoundsHalfAwayFromZero", FieldKind::decimal(2), 0, 14,
                                required, Decimal::fromText("-2.345"), "<x>-2.35</x>", ""},
                    ElementCase{"DecimalLengthsCountTheirPoint", FieldKind::decimal(2), 0, 4,
                                required, Decimal::fromText("12.34"), "<x>12.34</x>", ""},
                    ElementCase{"DecimalLongerThanItsDigits", FieldKind::decimal(2), 0, 4, required,
                                Decimal::fromText("123.45"), "<x>123.45</x>",
                                "Tamanho maior que o máximo permitido [123.45]"},
                    ElementCase{"RequiredEmptyText", FieldKind::text(), 1, 30, required,
                                std::string("  "), "<x/>", "Nenhum valor informado"},
                    ElementCase{"RequiredEmptyTextWithoutMinimum", FieldKind::text(), 0, 30,
                                required, FieldValue{}, "<x/>", ""},
                    ElementCase{"OptionalEmptyTextIsOmitted", FieldKind::text(), 1, 30, optional,
                                std::string(), "", ""},
                    ElementCase{"TooLongIsWrittenInFull", FieldKind::text(), 1, 3, required,
                                std::string("ABCD"), "<x>ABCD</x>",
                                "Tamanho maior que o máximo permitido [ABCD]"},
                    ElementCase{"TooShort", FieldKind::text(), 11, 11, required, std::string("123"),
                                "<x>123</x>", "Tamanho menor que o mínimo permitido [123]"},
                    ElementCase{"LengthCountsCharactersNotBytes", FieldKind::text(), 3, 3, required,
                                std::string("São"), "<x>Sao</x>", ""},
                    ElementCase{"AmpersandIsEscaped", FieldKind::text(), 1, 30, required,
                                std::string("A & B"), "<x>A &amp; B</x>", ""},
                    ElementCase{"UnsetOptionalDateIsOmitted", FieldKind::date(), 0, 10, optional,
                                Date{}, "", ""},
                    ElementCase{"Date", FieldKind::date(), 0, 10, required, march5,
                                "<x>2024-03-05</x>", ""},
                    ElementCase{"DateTime", FieldKind::dateTime(), 0, noLengthLimit, required,
                                DateTime{march5, 14, 7, 9}, "<x>2024-03-05T14:07:09</x>", ""},
                    ElementCase{"NegativeOccurrenceWritesAndChecksNothing", FieldKind::text(), 1, 3,
                                -1, std::string("ABCD"), "", ""}),
    [](const testing::TestParamInfo<ElementCase>& info) { return info.param.name; });

TEST(ElementRule, LongFormOfARequiredEmptyElement) {
    TGeradorOpcoes opcoes;
    // The short form, a single self-closed tag, is what the table above expects from the default
    // options.
    opcoes.TagVaziaNoFormatoResumido = false;
    TGerador gerador(opcoes);
    gerador.WriteField(FieldKind::text(), {}, "nmTrab", 1, 70, required, FieldValue{});
    EXPECT_EQ(gerador.ArquivoFormatoXML(), "<nmTrab></nmTrab>");
}

TEST(ElementRule, AttributesFollowTheSameRule) {
    TGerador gerador(messagesOnly());
    // The returned text starts with a blank, so it can be appended directly to an element name. An
    // omitted attribute gives an empty string, without a stray blank.
    EXPECT_EQ(gerador.AttributeText(FieldKind::decimal(2), "vrCR", 0, 14, required,
                                    Decimal::fromText("10.5")),
              R"( vrCR="10.50")");
    // Both kinds of quote are escaped in attribute values, since either could end the attribute.
    EXPECT_EQ(gerador.AttributeText(FieldKind::text(), "obs", 1, 10, optional, std::string()), "");
    EXPECT_EQ(gerador.AttributeText(FieldKind::text(), "nome", 1, 10, required,
                                    std::string("\"D'Ávila\"")),
              R"( nome="&quot;D&#39;Avila&quot;")");
    // An unset integer counts as 0 and is filled to six digits, so no alert arises for the missing
    // value.
    EXPECT_EQ(gerador.AttributeText(FieldKind::integer(), "tpCR", 6, 6, required, FieldValue{}),
              R"( tpCR="000000")");
    EXPECT_TRUE(gerador.ListaDeAlertas().empty());
}

// Uses the default format. The path shows the groups open when the field is written, with the
// attributes they were opened with, and the description is trimmed.
TEST(Alerts, FormatNamesTheOpenGroupsTagIdentifierAndDescription) {
    TGerador gerador;
    gerador.OpenGroup(R"(evtAdmissao Id="ID1")");
    gerador.OpenGroup("trabalhador");
    gerador.WriteField(FieldKind::text(), "id7", "cpfTrab", 11, 11, required, std::string("123"),
                       "  CPF do trabalhador ");
    // A name that starts with a slash closes the group.
    gerador.OpenGroup("/trabalhador");
    gerador.AddAlert({}, "evtAdmissao", "", "   ");  // a blank message adds nothing
    EXPECT_EQ(gerador.ListaDeAlertas(),
              std::vector<std::string>{
                  R"(TAG:<evtAdmissao Id="ID1"><trabalhador> ID:id7/cpfTrab(CPF do trabalhador))"
                  " - Tamanho menor que o mínimo permitido [123]."});
}

TEST(Alerts, PlaceholdersInsideValuesAreNotReplacedAgain) {
    TGeradorOpcoes opcoes;
    opcoes.FormatoAlerta = "%TAG%:%MSG%";
    TGerador gerador(opcoes);
    // The message itself contains a placeholder. Replacing in several passes would turn it into
    // "x:x", so the format has to be filled in a single pass.
    gerador.AddAlert({}, "x", {}, "%TAG%");
    EXPECT_EQ(gerador.ListaDeAlertas(), std::vector<std::string>{"x:%TAG%"});
}

TEST(Alerts, ListLongerThanItsLimit) {
    TGerador gerador(messagesOnly());
    // The limit is inclusive: 99 entries out of 99 are fine, and 100 raise the alert, which states
    // the limit and not the actual count.
    gerador.CheckOccurrences("dependente", 99, 99, "Lista de Dependentes");
    EXPECT_TRUE(gerador.ListaDeAlertas().empty());
    gerador.CheckOccurrences("dependente", 100, 99, "Lista de Dependentes");
    EXPECT_EQ(
        gerador.ListaDeAlertas(),
        std::vector<std::string>{"Número de ocorrências maior que o máximo permitido - Máximo 99"});
}

TEST(Indentation, ThreeBlanksPerOpenGroupAndALineBreakAfterEachElement) {
    TGeradorOpcoes opcoes;
    opcoes.IdentarXML = true;
    TGerador gerador(opcoes);
    gerador.OpenGroup("a");
    gerador.WriteField(FieldKind::integer(), {}, "b", 1, 1, required, std::int64_t{1});
    gerador.OpenGroup("c");
    gerador.WriteField(FieldKind::text(), {}, "d", 0, 5, required, std::string("x"));
    // Closing tags are indented like their opening tags, so the level has to drop before the tag
    // is written: "d" stands at six blanks, and the end of "c" at three.
    gerador.OpenGroup("/c");
    gerador.OpenGroup("/a");
    EXPECT_EQ(gerador.ArquivoFormatoXML(),
              "<a>\r\n   <b>1</b>\r\n   <c>\r\n      <d>x</d>\r\n   </c>\r\n</a>\r\n");
    // The count returns to zero when each opened group has been closed, which shows that openings
    // and closings balance.
    EXPECT_EQ(gerador.OpenGroupCount(), 0);
}

TEST(Indentation, NothingBetweenElementsWhenOff) {
    TGerador gerador;
    // The declaration is written by a separate call, so text built without it, as in the tests
    // above, starts directly with an element.
    gerador.WriteDeclaration();
    gerador.OpenGroup("a");
    gerador.WriteField(FieldKind::integer(), {}, "b", 1, 1, required, std::int64_t{1});
    gerador.OpenGroup("/a");
    EXPECT_EQ(gerador.ArquivoFormatoXML(),
              R"(<?xml version="1.0" encoding="UTF-8"?><a><b>1</b></a>)");
}

}  // namespace
