// The ship information sheet of a class offered in the shipyard: its name,
// performance words, defences, mounts, free mass, cargo, range, default
// armament and further figures. A class whose description has a picture of
// its own gets the larger layout with that picture. Game thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/Dialogs.h"
#include "toolbox/Pictures.h"

constexpr int16_t kShipInfoDialogID = 1005;
constexpr int16_t kShipInfoPictureDialogID = 1019;
constexpr int16_t kShipInfoBackground = 8506;
constexpr int16_t kShipInfoPictureBackground = 8507;

enum : int16_t {
    kShipInfoDoneItem = 1,
    kShipInfoPlayerInfoItem = 2,
    kShipInfoTitleItem = 3,
    kShipInfoMapItem = 4,
    kShipInfoFiguresItem = 5,
    kShipInfoMissionsItem = 6,
    kShipInfoPictureItem = 7,
    kShipInfoArmamentItem = 8,  // the picture layout's running text
};

struct ShipInfoState {
    DialogRecord* dialog;  // ShipInfoDialog: null when closed
    int16_t shipClass;
    DecodedImage* background;
    DecodedImage* picture;  // the description's picture, or null
};
extern ShipInfoState ShipInfo;

// The sheet's layout for the picture ID of the class's description: the
// picture loads only for an ID of 128 or more, the dialog follows whether it
// loaded, the background follows the ID.
struct ShipInfoLayout {
    int16_t dialogID;
    int16_t backgroundID;
    DecodedImage* picture;  // the caller frees it
};
ShipInfoLayout ChooseShipInfoLayout(int16_t pictureID);

// Runs the sheet for the class until Done; pictureID is the one its shipyard
// description named.
void ShowShipInfo(int16_t shipClass, int16_t pictureID);
bool ShipInfoFilter(DialogRecord* dialog, EventRecord* event, int16_t* itemHit);
void DrawShipInfo();

// STR# 2002 entries of the performance words.
int16_t AccelerationWord(float acceleration);
int16_t TurnWord(float turnRate);
// The class's outfit space less its default weapons, ammunition and outfits,
// never below 0.
int32_t ShipInfoFreeMass(int16_t shipClass);
// The range: whole jumps and their word, or the none word without fuel.
std::string ShipInfoFuelText(int16_t shipClass);
// The default armament, one entry per weapon with a default count, in type
// order; empty without one.
std::vector<std::string> ShipInfoArmament(int16_t shipClass);
