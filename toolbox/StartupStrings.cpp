// The fixed string tables filled once at start-up.
#include "platform/Text.h"
#include "toolbox/Description.h"
#include "platform/Forbidden.h"

StartupString CommodityNames[256];
StartupString FurtherCommodityNames[6];
StartupString CargoNames[256];
StartupString DistressTexts[20];
StartupString LegalStatusNames[18];
StartupString CombatRatingNames[11];
StartupString StringTable9200[256];
StartupString TonLabel;
StartupString TonsLabel;
StartupString CreditLabel;
StartupString CreditsLabel;
char CreditLabelText[kStringSize];
char CreditsLabelText[kStringSize];
StartupString StatusLabels[8];
StartupString ShieldLabels[6];
StartupString ArmourAndCrewLabels[3];
StartupString InfoTabAndJumpLabels[10];

namespace {

constexpr int16_t kLabelList = 2002;

// Entries k = 1..count: STR strBase + k - 1 when it exists, else entry k of
// the list (strBase 0: the list alone).
template <size_t N>
void FillTable(StartupString (&table)[N], int16_t strBase, int16_t listID)
{
    // The table's length sets how many entries are read. FurtherCommodityNames has six, so it
    // tries strings 9400 to 9405 and falls back to entries 1 to 6 of list 4003, each entry on its
    // own.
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
    // List entries count from 1 while the table counts from 0: StatusLabels, with first 3 and
    // eight places, takes entries 3 to 10.
    for (size_t k = 0; k < N; ++k) GetIndString(table[k], kLabelList, static_cast<int16_t>(first + k));
}

}  // namespace

// The resource files must be open by now. The overrides must be too, because GetIndString asks
// GetStringOverride first and that finds nothing until they are loaded; strings copied here are
// not looked up again.
void LoadStartupStrings()
{
    FillTable(CommodityNames, 9000, 4000);
    FillTable(FurtherCommodityNames, 9400, 4003);
    FillTable(CargoNames, 9100, 4001);
    FillTable(DistressTexts, 0, 5003);
    FillTable(LegalStatusNames, 0, 134);
    FillTable(CombatRatingNames, 0, 138);
    FillTable(StringTable9200, 9200, 4002);
    GetIndString(TonLabel, kLabelList, 1);
    GetIndString(TonsLabel, kLabelList, 2);
    GetIndString(CreditLabel, kLabelList, 32);
    GetIndString(CreditsLabel, kLabelList, 33);
    // The C copies are made from the length-prefixed labels, so those must be filled first.
    PascalToCString(CreditLabelText, CreditLabel);
    PascalToCString(CreditsLabelText, CreditsLabel);
    FillLabels(StatusLabels, 3);
    FillLabels(ShieldLabels, 11);
    FillLabels(ArmourAndCrewLabels, 16);
    FillLabels(InfoTabAndJumpLabels, 22);
}
