// The start-up runs in a fixed order, each stage announced in the debug log:
// preferences before the display mode, the record tables before the data
// files, the mixer before the sounds, the window before the sprite world, the
// sprite world before the sprites, the player last and the last pilot after
// the player.
#include "game/flow/RunGame.h"

#include "game/data/DataFiles.h"
#include "game/data/GameSounds.h"
#include "game/data/ObjectInit.h"
#include "game/data/ShipSprites.h"
#include "game/data/SpriteSetup.h"
#include "game/data/RecordTables.h"
#include "game/data/ResourceErrors.h"
#include "game/data/Setup.h"
#include "game/data/SpriteLoading.h"
#include "game/data/UniverseLoading.h"
#include "game/data/WorldReset.h"
#include "game/flow/DebugLog.h"
#include "game/flow/FlowHooks.h"
#include "game/flow/GameFlags.h"
#include "game/flow/GameHooks.h"
#include "game/flow/LoadingBar.h"
#include "game/flow/MainScreen.h"
#include "game/flow/PilotSaving.h"
#include "game/flow/Preferences.h"
#include "game/flow/PrefsFile.h"
#include "game/flow/ScreenBounds.h"
#include "game/flow/StartupScreens.h"
#include "game/flow/TitleMusic.h"
#include "game/missions/MissionLoading.h"
#include "game/missions/StoryState.h"
#include "game/player/Fades.h"
#include "game/player/GameCursor.h"
#include "game/player/LegalStatus.h"
#include "game/player/SoundPlay.h"
#include "game/player/StatusBar.h"
#include "game/screens/ButtonArt.h"
#include "game/screens/ScreenHooks.h"
#include "game/screens/ScreenUtilities.h"
#include "game/ships/Geometry.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/MMMemoryManager.h"
#include "platform/Media.h"
#include "platform/PlatformCore.h"
#include "platform/StateDigestFile.h"
#include "sound/SoundMixer.h"
#include "sprites/EngineErrors.h"
#include "toolbox/Alerts.h"
#include "toolbox/Description.h"
#include "toolbox/Gamma.h"
#include "toolbox/Strings.h"

#include "platform/Forbidden.h"

uint64_t StartUpMicroseconds = 0;

namespace {

constexpr uint32_t kRequiredMediaVersion = 0x05000000;  // 5.0
constexpr int16_t kMediaStartMessage = 21;
constexpr int16_t kPlatformOpenMessage = 22;
constexpr int16_t kIdlePasses = 10;
constexpr uint16_t kMaxVoices = 8;

void IdlePass() { IdleScreen(kIdlePasses); }

// Nothing of the game exists yet.
void ClearGameState()
{
    PilotLoaded = false;
    GameReady = false;
    MainWindow = nullptr;
    GameWorld = nullptr;
    ScreenFaded = false;
}

void StartPlatform()
{
    InitRandomSeed();
    Platform_Open();
    InitEvents();
    InitInput();
    MM_Start();
    InitPathPrefixes();
    OpenStringOverrides();
}

// The media layer reports what the game needs whenever it has started; a
// layer that could not start ends the game here with an explanation.
[[noreturn]] void MediaLayerMissing(const char* caption, const char* text)
{
    ShowGameCursor();
    ShowAlert(caption, text);
    ExitToShell();
}

void CheckMediaLayer()
{
    if (Platform_MediaVersion() < kRequiredMediaVersion) {
        MediaLayerMissing("QuickTime v5.0 or Newer Required",
                          "Halcyra requires QuickTime v5.0 or newer.  You can get the latest version of QuickTime from "
                          "your system's package manager (libmpg123).");
    }
    if (!Platform_MediaHasInternetExtras()) {
        MediaLayerMissing("QuickTime requires Internet Extras",
                          "Halcyra requires QuickTime v5.0 or newer with the Internet Extras component.  You can "
                          "install the component from the QuickTime settings panel, under Update Check.");
    }
}

// A gamma word outside 0..6 becomes 3 (100 %), and the file gets it back at
// once through the SavePrefs that follows.
void ApplyGamma() { SetGamma(GammaPercentage()); }

void OpenPlatformTool()
{
    DebugLogLine("opening platform tool");
    const int32_t result = Platform_Open();
    if (result == 0) return;
    DebugLogString("Platform_Open returned ");
    DebugLogNumber(result);
    DebugLogString("\n");
    FatalResourceError(kPlatformOpenMessage);
}

void OpenGameDataFiles()
{
    DebugLogLine("opening data files");
    StartupHook();
    IdlePass();
    InitColorConstants();
    InstallDialogHooks();
    ResetScreenGlobals();
    PlugInCount = CountPlugInFiles(nullptr);
    OpenDataFiles();
    PlugInCount = CountPlugInFiles(nullptr);
    FadeOut();
}

// The preferences, the media layer, the display and the platform.
void StartDisplay()
{
    DebugLogLine("opening data files & loading prefs");
    InitFolderPaths();
    LoadPrefs();
    StartUpMicroseconds = Platform_Microseconds();
    CheckMediaLayer();
    DebugLogLine("initializing monitor");
    InitMonitor();
    SetScreenBounds();
    DebugLogLine("initializing QuickTime");
    if (Platform_StartMedia() != 0) FatalResourceError(kMediaStartMessage);
    DebugLogLine("building trig table");
    MakeTrigTables();
    ApplyGamma();
    MainWindow = nullptr;
    SavePrefs();
    OpenPlatformTool();
}

// The record tables, the data files, sound, the window and the sprite
// world.
void StartWorld()
{
    DebugLogLine("initializing arrays");
    InitArrays();
    IdlePass();
    OpenGameDataFiles();
    GameCursorHidden = 0;
    if (!Prefs.windowed) HideGameCursor();
    MainScreenHook();
    Sound_Open(kMaxVoices, 0);
    DebugLogLine("loading sounds");
    LoadSounds();
    ClearSpriteError();
    DebugLogLine("creating window");
    CreateMainWindow();
    DebugLogLine("initializing sprite world");
    InitSpriteWorld();
    GameInBackground = false;
    UpdateSoundVolume();
    DebugLogLine("creating offscreen buffers");
    CreateOffscreenBuffers();
}

// The title, the strings, the status bar and the universe.
void LoadUniverse()
{
    DebugLogLine("starting music");
    StartTitleMusic();
    DrawTitlePicture();
    IdlePass();
    DebugLogLine("initializing strings");
    LoadStartupStrings();
    IdlePass();
    DebugLogLine("initializing status bar");
    InitStatusBar();
    IdlePass();
    DebugLogLine("initializing objects");
    InitObjects();
    IdlePass();
    DebugLogLine("initializing buttons");
    LoadButtonArt();
    DebugLogLine("loading object data");
    LoadObjectData();
    IdlePass();
    DebugLogLine("loading mission data");
    ValidateMissionData();
    IdlePass();
    DebugLogLine("propagating mission bit effects");
    EnsureActiveSystem();
    IdlePass();
}

// The splash screen, the sprites, the player and the last pilot.
void LoadPlayer()
{
    ClearToBlack();
    DebugLogLine("showing splash screen");
    DrawSplashScreen();
    IdleTitleMusic(true);
    FadeIn();
    IdlePass();
    IdlePass();
    ShowLoadingBar();
    DebugLogLine("loading sprites");
    LoadSprites();
    DebugLogLine("checking memory");
    DebugLogLine("loading ship sprites");
    LoadShipSprites();
    DebugLogLine("configuring sprites");
    ConfigureSprites();
    DebugLogLine("initializing player");
    InitPlayer(true);
    InitLegalStatus(true);
    PilotLoaded = false;
    GameReady = false;
    IdlePass();
    DebugLogLine("initializing main screen");
    IdleTitleMusic(true);
    FadeOut();
    DisposeLoadingBar();
    ResetMainScreenState();
    DebugLogLine("opening last pilot file");
    OpenLastPilot();
    IdlePass();
    DebugLogLine("propagating mission bit effects");
    EnsureActiveSystem();
}

void CleanUp()
{
    DebugLogLine("main screen disposed");
    FadeOut();
    ShowGameCursor();
    EmptyExitStepA();
    EmptyExitStepB();
    DoCleanup();
    CloseStringOverrides();
}

}  // namespace

void LogEngineVersion()
{
    DebugLogString("game engine was compiled ");
    DebugLogString(__DATE__);
    DebugLogString("\n");
    DebugLogString("game engine version is ");
    DebugLogString("1.0.A");
    DebugLogString(" Linux");
    DebugLogString("\n\n");
}

void RunGame()
{
    ClearGameState();
    StartPlatform();
    OpenDebugLog("debuglog.txt");
    LogEngineVersion();
    StartDisplay();
    StartWorld();
    LoadUniverse();
    LoadPlayer();
    GameReady = true;
    DebugLogLine("---");
    FlightEnded = true;
    IdleTitleMusic(true);
    MainScreen();
    // The last record, while the game's tables still stand.
    WriteStateDigest("exit");
    CleanUp();
}
