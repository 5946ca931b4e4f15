/*
 * Checks the tree of named values that stands behind an event's body. Values are written and read
 * by slash-separated paths, groups appear as paths are written, and repeated groups hold ordered
 * items. The tests also cover when a group counts as filled, when the text read from a document
 * survives a later write, and how the paths of the tree are listed.
 */
#include "esocial/model/value_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "esocial/esocial_exception.h"

using namespace esocial;

namespace {

TEST(ValueTree, PathsGoThroughGroupsCreatingThem) {
    ValueGroup body;
    body.set("trabalhador/nascimento/dtNascto", Date{1990, 1, 31})
        .set("trabalhador/nmTrab", "MARIA");
    body.group("vinculo/infoContrato").set("nmCargo", "AUXILIAR");

    // Full paths and step-by-step groups reach the same values. Reading a missing value gives an
    // empty FieldValue, and findGroup gives null instead of creating the group.
    EXPECT_EQ(body.value("trabalhador/nascimento/dtNascto"), FieldValue(Date{1990, 1, 31}));
    EXPECT_EQ(body.group("trabalhador").value("nmTrab"), FieldValue(std::string("MARIA")));
    EXPECT_EQ(body.value("vinculo/infoContrato/nmCargo"), FieldValue(std::string("AUXILIAR")));
    EXPECT_EQ(body.value("vinculo/nada"), FieldValue());
    EXPECT_EQ(body.findGroup("ausente"), nullptr);
}

TEST(ValueTree, RepeatedGroupsKeepTheirItemsInOrder) {
    ValueGroup body;
    auto& dmDev = body.group("dmDev");
    dmDev.add("itensRemun").set("codRubr", "1000").set("vrRubr", Decimal::fromText("1234.50"));
    dmDev.add("itensRemun").set("codRubr", "2000");

    const auto& items = body.items("dmDev/itensRemun");
    ASSERT_EQ(items.size(), 2u);
    // Decimals compare by unscaled number and scale: 1234.50 is 123450 with two places.
    EXPECT_EQ(items[0].value("vrRubr"), FieldValue(Decimal(123450, 2)));
    EXPECT_EQ(items[1].value("codRubr"), FieldValue(std::string("2000")));
    // A path that crosses a repeated group without naming an item reads the first one, here 1000
    // and not 2000.
    EXPECT_EQ(body.value("dmDev/itensRemun/codRubr"), FieldValue(std::string("1000")));
}

TEST(ValueTree, HoldsAValueOnlyWhenSomethingIsSaid) {
    ValueGroup body;
    // Blank text, a default date and an empty value leave the group unfilled, although their names
    // were set.
    body.group("vazio").set("texto", "   ").set("data", Date{}).set("nada", FieldValue{});
    EXPECT_FALSE(body.holdsValue());
    // Zero is a stated value, and one inside a list item is enough to fill the outermost group.
    body.group("vazio").add("lista").set("numero", std::int64_t{0});
    EXPECT_TRUE(body.holdsValue());
}

TEST(ValueTree, AValueReadFromADocumentKeepsItsTextUntilItIsChanged) {
    ValueGroup body;
    body.setRead("ideEvento/verProc", std::string("Folha  1.0"), "Folha  1.0")
        .setRead("vrBcCp13", Decimal(), "0");
    // An empty element that was there is still there.
    ValueGroup empty;
    empty.setRead("vazio", std::string(), "");
    EXPECT_TRUE(empty.holdsValue());

    // Writing an equal value keeps the stored text, double blank included. The next write changes
    // 0 to 12.5, so the old text is dropped and documentText returns null.
    body.set("ideEvento/verProc", std::string("Folha  1.0"));
    body.set("vrBcCp13", Decimal::fromText("12.5"));

    ASSERT_NE(body.documentText("ideEvento/verProc"), nullptr);
    EXPECT_EQ(*body.documentText("ideEvento/verProc"), "Folha  1.0");
    EXPECT_EQ(body.documentText("vrBcCp13"), nullptr);
    EXPECT_EQ(body.value("vrBcCp13"), FieldValue(Decimal::fromText("12.5")));
    EXPECT_EQ(body.documentText("ausente"), nullptr);
}

// The rule holds in both directions: a name first used for a value cannot become a group, nor a
// group a value.
TEST(ValueTree, ATagIsEitherAGroupOrAValue) {
    ValueGroup body;
    body.set("cpfTrab", "12345678901");
    EXPECT_THROW(body.group("cpfTrab"), EeSocialException);
    body.group("trabalhador");
    EXPECT_THROW(body.set("trabalhador", "x"), EeSocialException);
}

TEST(ValueTree, ListsEveryValuePath) {
    ValueGroup body;
    body.set("a", "1");
    body.add("b").set("c", "2");
    body.add("b").set("c", "3").set("d/e", "4");
    std::vector<std::string> paths;
    body.forEachValuePath([&](const std::string& path) { paths.push_back(path); });
    // Paths come in the order of writing, once per value: two items of b give "b/c" twice, with no
    // item number.
    EXPECT_EQ(paths, (std::vector<std::string>{"a", "b/c", "b/c", "b/d/e"}));
}

}  // namespace
