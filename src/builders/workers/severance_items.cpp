#include "builders/workers/severance_items.h"

#include <array>
#include <string_view>

#include "builders/conversions.h"
#include "builders/rubric_factor.h"
#include "builders/workers/worker_query.h"
#include "payroll/optional_columns.h"
#include "payroll/records.h"

namespace builders {

namespace {

// Where each grid row takes its item from: the rubric code, quantity and value columns of the
// termination (FOLRESCI), or of the company's parameters (FOLPARAM) for the two items the
// termination keeps without a code: the item of the termination's own rubric (RE_ARR2) and the
// deductions of rows 26 to 29, the alimony withheld from the severance pay (RE_DV06) among them.
struct ItemSource {
    std::size_t row;
    std::string_view code;
    std::string_view quantity;  // empty: the item has no quantity
    std::string_view value;
};
constexpr std::array itemSources{
    ItemSource{1, "RE_PC01", "RE_PU01", "RE_PV01"},
    ItemSource{2, "RE_PC02", "RE_PU02", "RE_PV02"},
    ItemSource{3, "RE_PC41", "RE_PU41", "RE_PV41"},
    ItemSource{4, "RE_PC03", "RE_PU03", "RE_PV03"},
    ItemSource{5, "RE_PC04", "RE_PU04", "RE_PV04"},
    ItemSource{6, "RE_PC05", "RE_PU05", "RE_PV05"},
    ItemSource{7, "RE_PC06", "RE_PU06", "RE_PV06"},
    ItemSource{8, "RE_PC07", "RE_PU07", "RE_PV07"},
    ItemSource{9, "RE_PC08", "RE_PU08", "RE_PV08"},
    ItemSource{10, "RE_PC09", "RE_PU09", "RE_PV09"},
    ItemSource{11, "RE_PC09X", "RE_PU09X", "RE_PV09X"},
    ItemSource{12, "RE_PC10", "RE_PU10", "RE_PV10"},
    ItemSource{13, "RE_PC11", "RE_PU11", "RE_PV11"},
    ItemSource{14, "RE_PC12", "", "RE_PV12"},
    ItemSource{15, "RE_PC13", "", "RE_PV13"},
    ItemSource{16, "P_RES_EVE", "", "RE_ARR2"},
    ItemSource{17, "RE_PC14", "", "RE_PV14"},
    ItemSource{18, "RE_PC15", "", "RE_PV15"},
    ItemSource{19, "RE_PC16", "", "RE_PV16"},
    ItemSource{20, "RE_PC17", "", "RE_PV17"},
    ItemSource{21, "RE_PC18", "", "RE_PV18"},
    ItemSource{22, "RE_PC19", "", "RE_PV19"},
    ItemSource{23, "RE_DC01", "", "RE_DV01"},
    ItemSource{24, "RE_DC02", "", "RE_DV02"},
    ItemSource{25, "RE_DC03", "", "RE_DV03"},
    ItemSource{26, "P_RES_DV04", "", "RE_DV04"},
    ItemSource{27, "P_RES_DV05", "", "RE_DV05"},
    ItemSource{28, "P_RES_DV06", "", "RE_DV06"},
    ItemSource{29, "P_EVE39", "", "RE_DV07"},
    ItemSource{30, "RE_VC01", "", "RE_VV01"},
    ItemSource{31, "RE_VC02", "", "RE_VV02"},
    ItemSource{32, "RE_VC03", "", "RE_VV03"},
    ItemSource{33, "RE_VC04", "", "RE_VV04"},
    ItemSource{34, "RE_VC05", "", "RE_VV05"},
    ItemSource{35, "RE_VC06", "", "RE_VV06"},
    ItemSource{36, "RE_VC07", "", "RE_VV07"},
    ItemSource{37, "RE_VC08", "", "RE_VV08"},
    ItemSource{38, "RE_VC09", "", "RE_VV09"},
    ItemSource{39, "RE_VC10", "", "RE_VV10"},
    ItemSource{40, "RE_VC11", "", "RE_VV11"},
    ItemSource{41, "RE_VC12", "", "RE_VV12"},
    ItemSource{42, "RE_VC13", "", "RE_VV13"},
    ItemSource{43, "RE_VC14", "", "RE_VV14"},
    ItemSource{44, "RE_VC15", "", "RE_VV15"},
    ItemSource{45, "RE_VC16", "", "RE_VV16"},
    ItemSource{46, "RE_VC17", "", "RE_VV17"},
    ItemSource{47, "RE_VC18", "", "RE_VV18"},
    ItemSource{48, "RE_VC19", "", "RE_VV19"},
    ItemSource{49, "RE_VC20", "", "RE_VV20"},
};

constexpr int numberPlaces = 4;
// Items totalling 1.00 (in units of four places) or less send no severance pay.
constexpr std::int64_t largestUnsentTotal = 10000;

// The deductions whose rubric the company's parameters name: a value without its rubric could
// not be sent, and the worker would be paid as if it had not been withheld.
bool isParameterDeduction(const ItemSource& source) { return source.code.starts_with("P_RES_DV"); }

std::string itemsQuery(payroll::PayrollSession& session) {
    std::string columns;
    for (const ItemSource& source : itemSources) {
        for (const std::string_view column : {source.code, source.quantity, source.value}) {
            if (column.empty()) continue;
            if (!columns.empty()) columns += ", ";
            columns += isParameterDeduction(source) && column == source.code
                           ? payroll::optionalColumn(session, "FOLPARAM", column)
                           : std::string(column);
        }
    }
    return "SELECT RE_EMP, " + columns + " FROM FOLRESCI INNER JOIN FOLPARAM ON P_EMP = RE_EMP";
}

// A quantity or value column as grid text; NULL leaves the cell empty.
std::string numberText(const std::string& column) {
    return column.empty() ? std::string() : decimalOfColumn(column, 2).toText();
}

}  // namespace

payroll::Query terminationQuery(payroll::PayrollSession& session, const BuildContext& context,
                                std::string_view select) {
    return workerQuery(session, context, context.recordKey, select, "RE_FUN", "RE_EMP",
                       " AND RE_ESOCIAL_STA = 0", "RE_AFA DESC, RE_EMP");
}

esocial::Decimal severanceNumber(const std::string& cell) {
    return decimalOfColumn(cell, numberPlaces);
}

void CarregarVerbasRescisao(BuildContext& context, payroll::PayrollSession& session) {
    SeveranceItemsGrid& grid = context.severanceItems;
    for (std::size_t row = 1; row < grid.rows.size(); ++row) grid.rows[row] = {};
    grid.tag = 0;

    const auto items = terminationQuery(session, context, itemsQuery(session)).first();
    if (!items) return;
    for (const ItemSource& source : itemSources) {
        SeveranceItemsGrid::Row& row = grid.rows[source.row];
        row[itemCode] = items->text(source.code);
        if (!source.quantity.empty()) {
            row[itemQuantity] = numberText(items->text(source.quantity));
        }
        row[itemValue] = numberText(items->text(source.value));
        if (isParameterDeduction(source) && trimmed(row[itemCode]).empty() &&
            severanceNumber(row[itemValue]).units() > 0) {
            refuseMissingValue("Parâmetros da empresa " + items->text("RE_EMP"),
                               "rubrica do desconto " + std::string(source.value) +
                                   " da rescisão (" + std::string(source.code) + ")");
        }
        if (!trimmed(row[itemCode]).empty()) {
            row[itemFactor] = GetFatorRubrica(session, row[itemCode], "S-2299").toText();
        }
    }

    std::int64_t total = 0;
    for (std::size_t row = 1; row < grid.rows.size(); ++row) {
        total += severanceNumber(grid.rows[row][itemValue]).units();
    }
    grid.tag = total > largestUnsentTotal ? 1 : 0;
}

}  // namespace builders
