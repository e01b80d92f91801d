// The fixed string tables filled once at start-up.
#include "platform/Text.h"
#include "toolbox/Description.h"
#include "platform/Forbidden.h"

StartupString CommodityNames[256];
StartupString FurtherCommodityNames[6];
StartupString CargoNames[256];
StartupString StringTable5003[20];
StartupString LegalStatusNames[18];
StartupString CombatRatingNames[11];
StartupString StringTable9200[256];
StartupString TonLabel;
StartupString TonsLabel;
StartupString Label32;
StartupString Label33;
char Label32Text[kStringSize];
char Label33Text[kStringSize];
StartupString Labels3To10[8];
StartupString Labels11To16[6];
StartupString Labels16To18[3];
StartupString Labels22To31[10];

namespace {

constexpr int16_t kLabelList = 2002;

// Entries k = 1..count: STR strBase + k - 1 when it exists, else entry k of
// the list (strBase 0: the list alone).
template <size_t N>
void FillTable(StartupString (&table)[N], int16_t strBase, int16_t listID)
{
    for (size_t k = 1; k <= N; ++k) {
        const auto index = static_cast<int16_t>(k);
        if (strBase != 0 && GetString(static_cast<int16_t>(strBase + index - 1), table[k - 1])) continue;
        GetIndString(table[k - 1], listID, index);
    }
}

// Entries first, first + 1, ... of the label list.
template <size_t N>
void FillLabels(StartupString (&table)[N], int16_t first)
{
    for (size_t k = 0; k < N; ++k) GetIndString(table[k], kLabelList, static_cast<int16_t>(first + k));
}

}  // namespace

void LoadStartupStrings()
{
    FillTable(CommodityNames, 9000, 4000);
    FillTable(FurtherCommodityNames, 9400, 4003);
    FillTable(CargoNames, 9100, 4001);
    FillTable(StringTable5003, 0, 5003);
    FillTable(LegalStatusNames, 0, 134);
    FillTable(CombatRatingNames, 0, 138);
    FillTable(StringTable9200, 9200, 4002);
    GetIndString(TonLabel, kLabelList, 1);
    GetIndString(TonsLabel, kLabelList, 2);
    GetIndString(Label32, kLabelList, 32);
    GetIndString(Label33, kLabelList, 33);
    PascalToCString(Label32Text, Label32);
    PascalToCString(Label33Text, Label33);
    FillLabels(Labels3To10, 3);
    FillLabels(Labels11To16, 11);
    FillLabels(Labels16To18, 16);
    FillLabels(Labels22To31, 22);
}
