// Whole-program runs: the real Halcyra binary started headless from a program
// folder of its own (a copy of the binary and, unless asked otherwise, of the
// sample universe), with its XDG folders inside that folder, on the test clock
// and a fixed random seed. A run gives back its exit code, its output, its
// debug log, the frames its script named and its state digest.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/StateDigest.h"
#include "tests/support/UniqueTag.h"

namespace gamerun {

namespace fs = std::filesystem;

// "q" typed at once: it waits in the key queue until the main screen reads
// it, so a run without a script of its own ends there.
inline constexpr const char kQuitAtMainScreen[] = "0 down Q\n0 text q\n30 up Q\n";

struct Options {
    // A "debuglog.txt" made before the start, so that the game writes it.
    bool debugLog = true;
    // The sample universe beside the binary.
    bool universe = true;
    std::string seed = "1234";
    std::string clock = "2006-06-24T12:00:00";
    // Lines of an input script (docs/testing.md); none when empty.
    std::string inputScript = kQuitAtMainScreen;
    // When set, the sound goes to SDL's "disk" driver, which writes the raw
    // samples to this file in the program folder, instead of nowhere.
    std::string audioFile;
    // A folder's mode binds the run even when it runs as the superuser: it is
    // started without the power to write past a mode (ReadOnlyRunsPossible
    // tells whether it can be).
    bool modesBind = false;
    // The program folder is read-only to the run, as an installed game's is:
    // its mode bars writes, and it binds the run. The files the harness itself
    // writes there are made beforehand.
    bool readOnly = false;
    // A real window on the X server the test runs on (DISPLAY), instead of
    // none.
    bool xDisplay = false;
    // Every presented frame that differs from the one before, in Result's
    // frames, besides the frames the script names. Costly: only for a test
    // that needs a sequence.
    bool allFrames = false;
    // The state digest: the records the script's "digest" lines ask for and
    // the one at the end, in Result's digest.
    bool digest = false;
};

// setpriv takes the superuser's power to write past a folder's mode away
// from the program it starts.
inline constexpr const char kSetpriv[] = "/usr/bin/setpriv";

inline bool ReadOnlyRunsPossible() { return geteuid() != 0 || std::filesystem::exists(kSetpriv); }

struct Result {
    int exitCode = -1;  // -1 when the run did not end by itself
    int signal = 0;     // the signal that ended the run, 0 when it ended by itself
    std::string out;
    std::string err;
    bool logExists = false;
    std::string log;
    // The frames the script's "frame" lines named, by name.
    std::map<std::string, fs::path> namedFrames;
    // With Options::allFrames, every frame in order.
    std::vector<fs::path> frames;
    StateDigest digest;
};

// Whether the log holds each line whole, in this order.
inline bool LinesInOrder(const std::string& log, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t next = log.find("\n" + line + "\n", at);
        if (next == std::string::npos) return false;
        at = next + 1;
    }
    return true;
}

inline std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    return all.str();
}

// A program folder under the temporary folder, removed with the object.
class ProgramFolder {
public:
    explicit ProgramFolder(const Options& options = {}) : options_(options)
    {
        root_ = fs::temp_directory_path() / ("gamerun-" + UniqueTag());
        fs::create_directories(root_);
        fs::copy_file(HALCYRA_PROGRAM, Program());
        if (options.universe) {
            const fs::path built(HALCYRA_BINARY_DIR);
            fs::copy_file(built / "Halcyra.rez", root_ / "Halcyra.rez");
            fs::copy_file(built / "Halcyra.ini", root_ / "Halcyra.ini");
            fs::copy(built / "Halcyra Files", root_ / "Halcyra Files", fs::copy_options::recursive);
        }
        for (const char* folder : {"xdg-data", "xdg-config", "xdg-runtime", "frames"}) {
            fs::create_directories(root_ / folder);
        }
        if (options.debugLog) std::ofstream(root_ / "debuglog.txt");
    }
    // HALCYRA_KEEP_RUNS set keeps the folder (frames, logs) for a look after
    // the test.
    ~ProgramFolder()
    {
        std::error_code ignored;
        if (options_.readOnly) fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        if (std::getenv("HALCYRA_KEEP_RUNS") != nullptr) return;
        fs::remove_all(root_, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const fs::path& Root() const { return root_; }
    fs::path Program() const { return root_ / "Halcyra"; }
    // The single-instance lock's file, as the program names it.
    fs::path LockFile() const { return root_ / "xdg-runtime" / "Lock for Halcyra"; }

    // The script of the next run: one folder can be started again, as a
    // player starts the game again.
    void SetInputScript(const std::string& script) { options_.inputScript = script; }

    // Starts the program from another folder (it must find its own) and
    // does not wait.
    pid_t Start() const
    {
        if (!options_.inputScript.empty()) std::ofstream(root_ / "input.txt") << options_.inputScript;
        // The game appends: a run started again from the folder gives back its own records only.
        std::error_code ignored;
        fs::remove(root_ / "digest.txt", ignored);
        std::vector<std::string> settings{
            options_.xDisplay ? "SDL_VIDEODRIVER=x11" : "SDL_VIDEODRIVER=dummy",
            options_.audioFile.empty() ? "SDL_AUDIODRIVER=dummy" : "SDL_AUDIODRIVER=disk",
            "HOME=" + root_.string(),
            "PATH=/usr/bin:/bin",
            "XDG_DATA_HOME=" + (root_ / "xdg-data").string(),
            "XDG_CONFIG_HOME=" + (root_ / "xdg-config").string(),
            "XDG_RUNTIME_DIR=" + (root_ / "xdg-runtime").string(),
            "HALCYRA_RANDOM_SEED=" + options_.seed,
            "HALCYRA_TEST_CLOCK=" + options_.clock,
            "HALCYRA_FRAME_DUMP=" + (root_ / "frames").string(),
        };
        if (options_.allFrames) settings.push_back("HALCYRA_FRAME_DUMP_ALL=1");
        if (options_.digest) settings.push_back("HALCYRA_STATE_DIGEST=" + (root_ / "digest.txt").string());
        if (!options_.inputScript.empty()) settings.push_back("HALCYRA_INPUT_SCRIPT=" + (root_ / "input.txt").string());
        if (!options_.audioFile.empty()) {
            settings.push_back("SDL_DISKAUDIOFILE=" + (root_ / options_.audioFile).string());
            // A block a millisecond instead of a block's length of real time:
            // a run on the test clock is over in less than a block's length.
            settings.push_back("SDL_DISKAUDIODELAY=1");
        }
        std::vector<const char*> passed{"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"};
        if (options_.xDisplay) passed.insert(passed.end(), {"DISPLAY", "XAUTHORITY"});
        for (const char* name : passed) {
            if (const char* value = std::getenv(name)) settings.push_back(std::string(name) + "=" + value);
        }
        std::vector<char*> environment;
        for (std::string& setting : settings) environment.push_back(setting.data());
        environment.push_back(nullptr);
        std::vector<std::string> command{Program().string()};
        if (options_.readOnly) {
            for (const char* made : {"stdout.txt", "stderr.txt"}) std::ofstream(root_ / made, std::ios::app);
            fs::permissions(root_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        if ((options_.readOnly || options_.modesBind) && geteuid() == 0) {
            command.insert(command.begin(), {kSetpriv, "--bounding-set", "-dac_override,-fowner"});
        }
        std::vector<char*> arguments;
        for (std::string& word : command) arguments.push_back(word.data());
        arguments.push_back(nullptr);
        const std::string& program = command.front();

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (root_ / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, (root_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addchdir_np(&actions, "/");
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(failed, 0) << "cannot start " << program;
        return failed == 0 ? pid : -1;
    }

    // Waits for the run's end (killing it after a generous deadline, which
    // only a hung run reaches) and collects what it left.
    Result Finish(pid_t pid) const
    {
        Result result;
        if (pid > 0) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(600);
            int status = 0;
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    ADD_FAILURE() << "the run did not end within the deadline";
                    status = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
            if (status != -1 && WIFSIGNALED(status)) result.signal = WTERMSIG(status);
        }
        result.out = ReadAll(root_ / "stdout.txt");
        result.err = ReadAll(root_ / "stderr.txt");
        result.logExists = fs::exists(root_ / "debuglog.txt");
        if (result.logExists) result.log = ReadAll(root_ / "debuglog.txt");
        for (const auto& entry : fs::directory_iterator(root_ / "frames")) {
            if (options_.allFrames && IsNumberedFrame(entry.path())) {
                result.frames.push_back(entry.path());
            } else {
                result.namedFrames[entry.path().stem().string()] = entry.path();
            }
        }
        std::sort(result.frames.begin(), result.frames.end());
        if (options_.digest) result.digest = ParseStateDigest(ReadAll(root_ / "digest.txt"));
        return result;
    }

    Result Run() const { return Finish(Start()); }

private:
    // "frame-00001.png" and on: the sequence of every frame.
    static bool IsNumberedFrame(const fs::path& path)
    {
        const std::string name = path.filename().string();
        return name.size() == 15 && name.rfind("frame-", 0) == 0 && path.extension() == ".png" &&
               std::all_of(name.begin() + 6, name.begin() + 11, [](char c) { return c >= '0' && c <= '9'; });
    }

    Options options_;
    fs::path root_;
};

}  // namespace gamerun
