/*
 * Turns the command line into options, prepares the data directory, installs the services on the
 * one shared stage and plays the game headless or in a window. Control runs from run() through
 * parse() to runHeadless() or runInWindow(), whose result becomes the process exit code. Order
 * matters in run(): the data directory is locked before the settings and save files in it are
 * used, the stage is reset before services are set on it, and the stage is shut down while the
 * lock is still held. Errors in the options travel as text in Parsed, so parse() itself prints
 * nothing.
 */
#include "DesktopApp.h"
#include "DesktopHost.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <system_error>
#include <thread>

#include "FrameClock.h"
#include "ScriptRunner.h"
#include "WindowRun.h"
#include "engine/Http.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/curl/CurlTransport.h"
#include "app/AppDelegate.h"
#include "frame/control/GameControl.h"
#include "frame/startup/DataDirLock.h"

namespace {

// The whole text must be the number: from_chars skips no blanks and stops at the first foreign
// character, so "12x" leaves `end` short of `last` and fails. A value too big for T fails through
// `ec`, for example "4294967296" for a uint32_t, and a minus sign is refused for unsigned types.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return !text.empty() && ec == std::errc() && end == last;
}

// Writes `out` only on success, so a rejected text leaves the default size in place.
bool parseWindow(const std::string& text, eng::Size& out) {
    int w = 0, h = 0;
    if (!parseWindowSize(text, w, h)) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// Shipped data: the source tree's assets, else an "assets" folder beside the
// directory that holds the binary.
std::vector<std::string> assetRoots() {
    std::vector<std::string> roots;
    // The calls below take an error_code so that a missing or unreadable path counts as "not
    // there" instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(ZENDRA_ASSET_DIR, ec)) roots.emplace_back(ZENDRA_ASSET_DIR);
    // On Linux this link names the running binary, whatever the current directory is. For
    // /opt/z/bin/zendra the two parent steps below give /opt/z, and so /opt/z/assets.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path beside = exe.parent_path().parent_path() / "assets";
        // The text comparison keeps the same folder from being listed twice. With neither folder
        // present the list is returned empty.
        if (std::filesystem::is_directory(beside, ec) && beside.string() != ZENDRA_ASSET_DIR)
            roots.push_back(beside.string());
    }
    return roots;
}

// Options that only make sense together.
std::string checkCombination(const DesktopApp::Options& o) {
    // Help wins over conflicts between options, so the usage text is still shown for a mix that
    // could not run.
    if (o.help) return {};
    // Frames of 0 or more mean that the option was given, since the default is -1; even `--frames
    // 0` conflicts with a script.
    if (!o.script.empty() && o.frames >= 0) return "--frames and --script cannot be combined: the script sets the frames";
    if (!o.screenshot.empty()) {
        if (o.headless) return "--screenshot needs the window; leave out --headless (or use SDL_VIDEODRIVER=dummy)";
        // A free run has no last frame known beforehand, so a picture needs a counted or scripted
        // end.
        if (o.frames < 0 && o.script.empty()) return "--screenshot needs --frames N (or --script FILE)";
    }
    return {};
}

// Ctrl-C or a polite kill ends a headless game the way its close button does,
// so a loaded game is saved.
volatile std::sig_atomic_t g_stopSignal = 0;
// Only sets the flag, since little else is allowed inside a signal handler; the paced loop of
// runHeadless() polls it and does the real work.
extern "C" void onStopSignal(int) { g_stopSignal = 1; }

// The headless run: no picture, no sound, frames as fast as they come when
// counted or scripted, else paced at the frame interval.
int runHeadless(const DesktopApp::Options& o) {
    // Picks one of three loops: script, counted frames or paced free run. None of them shuts the
    // stage down; run() does that after this function has returned and `app` is gone.
    eng::Stage& stage = eng::Stage::get();
    AppDelegate app;
    if (!app.applicationDidFinishLaunching()) {
        std::cerr << "zendra: the game did not start\n";
        return 1;
    }
    int rc = 0;
    if (!o.script.empty()) {
        // Only the model hook is filled. Without a frame hook the runner advances the stage
        // itself, and the script commands that need a window fail with a message.
        ScriptRunner runner({[] { return DesktopApp::currentModel(); }, {}, {}, {}});
        rc = runner.runFile(o.script, std::cerr);
    } else if (o.frames >= 0) {
        // With 0 frames the game is launched but not advanced. A quit by the game ends the count
        // early and still gives exit code 0.
        for (long i = 0; i < o.frames && !stage.quitRequested(); ++i) stage.advanceFrames(1);
    } else {
        using clock = std::chrono::steady_clock;
        // steady_clock counts in whole ticks, so the interval in seconds is cut to fit: with
        // nanosecond ticks, 1/60 s becomes 16666666 ns.
        const auto tick = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(stage.frameInterval()));
        auto next = clock::now();
        // Cleared before the handlers are installed, so that a signal arriving from then on is not
        // wiped out. Counted and scripted runs do not install these handlers.
        g_stopSignal = 0;
        std::signal(SIGINT, onStopSignal);
        std::signal(SIGTERM, onStopSignal);
        while (!stage.quitRequested()) {
            // Looked at once per frame, outside the handler, where calling into the stage is
            // allowed.
            if (g_stopSignal) {
                stage.requestQuit();
                break;
            }
            stage.advance(stage.frameInterval());
            // The deadline grows from the previous deadline, not from the current time, so sleep
            // errors do not add up. After a slow frame sleep_until returns at once until the loop
            // has caught up.
            next += tick;
            std::this_thread::sleep_until(next);
        }
    }
    return rc;
}

// Copies the options into the form the window loop takes and lends it the game through hooks. The
// hooks refer to `app` and `stage` by reference, so they must not be kept after this function
// returns.
int runInWindow(const DesktopApp::Options& o) {
    eng::Stage& stage = eng::Stage::get();
    AppDelegate app;
    WindowRunOptions wo;
    // The size came from whole numbers of at most 16384, which a float holds exactly, so the casts
    // lose nothing.
    wo.width = static_cast<int>(o.window.w);
    wo.height = static_cast<int>(o.window.h);
    wo.frames = o.frames;
    wo.screenshot = o.screenshot;
    wo.script = o.script;
    wo.mute = o.mute;
    WindowRunHooks hooks;
    hooks.launch = [&app] { return app.applicationDidFinishLaunching(); };
    hooks.enterBackground = [&app] { app.applicationDidEnterBackground(); };
    hooks.enterForeground = [&app] { app.applicationWillEnterForeground(); };
    hooks.currentModel = [] { return DesktopApp::currentModel(); };
    // Releasing the scene ends the controller, which saves a loaded game; the
    // sound must still be there for it.
    hooks.finish = [&stage] { stage.shutdown(); };
    return runWindowed(wo, hooks, std::cerr);
}

}  // namespace

// Reads the arguments from left to right and stops at the first error, because r.ok() is part of
// the loop condition. Values come as `--name value` or `--name=value`, and a repeated option
// overwrites the earlier one. `--help` does not end the loop, so a bad option after it is still
// reported.
DesktopApp::Parsed DesktopApp::parse(const std::vector<std::string>& args) {
    Parsed r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size() && r.ok(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first equals sign only, so `--data-dir=/a=b` gives the value "/a=b".
        // Arguments without the leading dashes are left whole and end up as unknown options.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Leaves the value in `value`, stepping `i` past the next argument when none was given
        // inline. That argument is taken as it stands: in `--script --mute` the file name is
        // "--mute". On false the error is already set.
        auto takesValue = [&](const char* name) {
            if (inlineValue) return true;
            if (i + 1 >= args.size()) {
                r.error = std::string(name) + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // An inline value is refused, so `--mute=0` is an error instead of silently switching the
        // sound off.
        auto flag = [&](bool& target) {
            if (inlineValue) r.error = arg + " takes no value";
            else target = true;
        };
        // An empty name, as in `--script=`, is refused because an empty string stands for "not
        // given" in Options. The r.ok() test keeps the target untouched when takesValue() has
        // already failed.
        auto file = [&](const char* name, std::string& target) {
            if (takesValue(name) && value.empty()) r.error = std::string(name) + " needs a file name";
            else if (r.ok()) target = value;
        };

        if (arg == "--help") {
            flag(o.help);
        } else if (arg == "--headless") {
            flag(o.headless);
        } else if (arg == "--mute") {
            flag(o.mute);
        } else if (arg == "--frames") {
            // The sign needs its own test: `frames` is signed, so "-1" parses, and it would
            // otherwise pass for the mark of an unlimited run.
            if (takesValue("--frames") && (!parseNumber(value, o.frames) || o.frames < 0))
                r.error = "--frames needs a whole number of 0 or more, not '" + value + "'";
        } else if (arg == "--data-dir") {
            if (takesValue("--data-dir") && value.empty()) r.error = "--data-dir needs a directory";
            else if (r.ok()) o.dataDir = value;
        } else if (arg == "--window") {
            if (takesValue("--window") && !parseWindow(value, o.window))
                r.error = "--window needs WIDTHxHEIGHT (1 to 16384 each), not '" + value + "'";
        } else if (arg == "--seed") {
            if (takesValue("--seed")) {
                // A separate flag records that a seed was given, because 0 is itself a valid seed.
                // The clock below works the same way.
                if (parseNumber(value, o.seed)) o.hasSeed = true;
                else r.error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
            }
        } else if (arg == "--clock") {
            if (takesValue("--clock")) {
                if (parseNumber(value, o.clockStart)) o.hasClock = true;
                else r.error = "--clock needs a Unix time in seconds from 0 to 4294967295, not '" + value + "'";
            }
        } else if (arg == "--screenshot") {
            file("--screenshot", o.screenshot);
        } else if (arg == "--script") {
            file("--script", o.script);
        } else {
            r.error = "unknown option '" + arg + "'";
        }
    }
    // Checked only after the loop, when the order of the options no longer matters, and only
    // without an earlier error, which would be overwritten.
    if (r.ok()) r.error = checkCombination(o);
    return r;
}

// Plain text kept by hand: a changed default in Options, or a command added to the script table in
// ScriptRunner.cpp, has to be repeated here.
std::string DesktopApp::usage() {
    return "Usage: zendra [options]\n"
           "\n"
           "Opens the game in an 800x480 window. The left mouse button touches, Escape\n"
           "or Backspace is the back key; closing the window leaves the game the way its\n"
           "close button does (a loaded game is saved).\n"
           "\n"
           "Options:\n"
           "  --help             show this help and exit\n"
           "  --headless         run without a window (no picture, no sound)\n"
           "  --window WxH       window size in pixels, default 800x480; the game scales\n"
           "                     its 800 x 480 layout to it, also when headless\n"
           "  --frames N         run N frames of 1/60 s, then exit; without it the game\n"
           "                     runs until it is left\n"
           "  --screenshot FILE  after the frames (or the script), write the last frame\n"
           "                     to FILE as a PNG picture; needs --frames N or --script\n"
           "                     FILE, and the window\n"
           "  --mute             no sound (the game still plays, silently)\n"
           "  --script FILE      drive the game from an input script (commands below),\n"
           "                     then exit; exit code 1 and the line number on the first\n"
           "                     line that is bad or fails; works with --headless too\n"
           "  --clock UNIX       the game's clock starts at this Unix time (seconds) and\n"
           "                     follows the frames, 1/60 s each, not the wall clock\n"
           "  --seed N           seed of the random numbers (default: a fresh seed)\n"
           "  --data-dir DIR     directory for save files and settings (created when\n"
           "                     missing); default $XDG_DATA_HOME/zendra/, else\n"
           "                     ~/.local/share/zendra/\n"
           "\n"
           "Script commands, one a line; points are in the 800 x 480 layout, origin at\n"
           "the lower left; lines starting with # are comments:\n"
           "  frames N                  run N frames\n"
           "  seconds S                 run the frames of S seconds\n"
           "  tap X Y                   touch and release at (X, Y)\n"
           "  drag X1 Y1 X2 Y2 FRAMES   touch at (X1, Y1), move to (X2, Y2) over FRAMES\n"
           "                            frames, release\n"
           "  back                      the back key\n"
           "  tap-frame NAME            tap the front-most visible image NAME\n"
           "  expect-model N            fail unless the current screen is model N\n"
           "  expect-text TEXT          fail unless a visible label shows TEXT\n"
           "  dump FILE                 write the node tree to FILE as text\n"
           "  screenshot FILE           write the current frame as a PNG (window only)\n"
           "  type TEXT                 type TEXT into the text box that has the focus\n"
           "  key NAME                  press Return, BackSpace or Escape\n"
           "  expect-placeholders N     fail unless N placeholder boxes (frames without a\n"
           "                            picture) were drawn so far (window only)\n"
           "\n"
           "Exit codes: 0 done; 1 the game did not start, a script line failed or a\n"
           "file could not be written; 2 a bad command line, or no display (then run\n"
           "`zendra --headless`).\n";
}

// Takes the values of the environment variables as arguments and treats null and empty alike. A
// missing end slash is added first, so "/home/u" and "/home/u/" both give
// "/home/u/.local/share/zendra/".
std::string DesktopApp::defaultDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome) {
        std::string dir = xdgDataHome;
        if (dir.back() != '/') dir += '/';
        return dir + "zendra/";
    }
    if (home && *home) {
        std::string dir = home;
        if (dir.back() != '/') dir += '/';
        return dir + ".local/share/zendra/";
    }
    return {};
}

int DesktopApp::currentModel() {
    eng::Node* n = eng::Stage::get().find([](eng::Node* node) { return dynamic_cast<GameControl*>(node) != nullptr; });
    // dynamic_cast of a null pointer gives null, so a search without a result needs no test of its
    // own.
    auto* control = dynamic_cast<GameControl*>(n);
    return control ? control->currentModel : -1;
}

// Returns 2 for a bad command line and 1 when the data directory cannot be used; after that the
// chosen run decides the code.
int DesktopApp::run(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    Parsed parsed = parse(args);
    if (!parsed.ok()) {
        std::cerr << "zendra: " << parsed.error << "\nTry 'zendra --help'.\n";
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << usage();
        return 0;
    }

    std::string dataDir = o.dataDir.empty() ? defaultDataDir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                                            : o.dataDir;
    if (dataDir.empty()) {
        std::cerr << "zendra: no data directory: set HOME or XDG_DATA_HOME, or use --data-dir\n";
        return 1;
    }
    // The end slash is needed because file names are simply appended, as with settings.xml below.
    if (dataDir.back() != '/') dataDir += '/';
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // A directory that already exists is no error to create_directories, so later starts pass here
    // too.
    if (ec || !std::filesystem::is_directory(dataDir, ec)) {
        std::cerr << "zendra: cannot create the data directory " << dataDir << "\n";
        return 1;
    }
    // Held to the end, past the final saves of the shutdown.
    const DataDirLock lock(dataDir);
    if (lock.state() == DataDirLock::State::Taken) {
        std::cerr << DataDirLock::takenMessage(dataDir);
        return 1;
    }
    // Unlike a lock held by another game, this only warns and the run goes on.
    if (lock.state() == DataDirLock::State::Unavailable)
        std::cerr << "zendra: no lock file can be opened in " << dataDir << "; another game there is not noticed\n";

    eng::Stage& stage = eng::Stage::get();
    // Comes before the services, and in particular before FrameClock, which reads the stage's
    // frame count when it is built.
    stage.reset(o.window);
    stage.log().setEcho(true);
    stage.setFiles(std::make_unique<eng::Files>(assetRoots(), dataDir));
    stage.setSettings(std::make_unique<eng::XmlFileSettings>(dataDir + "settings.xml"));
    // random_device is asked only when no seed was given, so a seeded run does not depend on it.
    stage.setRandom(std::make_unique<eng::SeededRandom>(o.hasSeed ? o.seed : std::random_device{}()));
    if (o.hasClock) stage.setClock(std::make_unique<FrameClock>(o.clockStart));
    else stage.setClock(std::make_unique<eng::SystemClock>());
    stage.setAudio(std::make_unique<eng::RecordingAudio>());
    stage.setHost(std::make_unique<DesktopHost>());
    eng::http().setTransport(std::make_unique<eng::CurlTransport>());

    int rc = o.headless ? runHeadless(o) : runInWindow(o);
    // The headless run leaves its scene standing, so it ends here, before `lock` goes out of
    // scope.
    stage.shutdown();
    return rc;
}
