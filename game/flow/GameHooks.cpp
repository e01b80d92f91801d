#include "game/flow/GameHooks.h"

#include "game/flow/Pending.h"
#include "game/flow/Profiler.h"
#include "game/player/Pending.h"
#include "game/player/TextWorkBuffer.h"
#include "game/player/Util.h"
#include "sprites/SpriteWorld.h"
#include "toolbox/Description.h"
#include "toolbox/GameRandom.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

void InstallGameHooks()
{
    SetRandomIntProc(RandomInt);
    const DescriptionTextHooks text{TextWorkBuffer, kTextWorkBufferSize, ConditionalRankRequests,
                                    ExpandConditionalText};
    SetDescriptionTextHooks(&text);
    SetStatusBarResetProc(ForgetStatusBarInterface);
    SetWorldProfileHooks(ProfileBegin, ProfileEnd);
}
