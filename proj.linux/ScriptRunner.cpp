/*
 * Reads an input script into commands and plays them against the shared stage. run() parses the
 * whole text before it executes anything, so a malformed line anywhere means that no command runs.
 * Execution then goes line by line and stops at the first failure; error texts are handed up as
 * strings, and only run() and runFile() write them out. Commands that look for something on screen
 * share visitShown(), while the dump walks hidden nodes as well.
 */
#include "ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/Stage.h"
#include "engine/TextBox.h"

namespace {
using Kind = ScriptCommand::Kind;

// One row of the command table, from which parseLine() checks the arguments. With `text` set the
// number fields are not looked at.
struct Syntax {
    const char* name;
    Kind kind;
    int numbers;     // numeric arguments
    bool text;       // one text argument (the rest of the line)
    bool integers;   // numbers must be whole
};
// A new command needs a row here and a case in execute(); limits beyond count and wholeness, such
// as the frames of a drag, are tested in parseLine().
const Syntax kSyntax[] = {
    {"frames", Kind::Frames, 1, false, true},
    {"seconds", Kind::Seconds, 1, false, false},
    {"tap", Kind::Tap, 2, false, false},
    {"drag", Kind::Drag, 5, false, false},
    {"back", Kind::Back, 0, false, false},
    {"screenshot", Kind::Screenshot, 0, true, false},
    {"tap-frame", Kind::TapFrame, 0, true, false},
    {"dump", Kind::Dump, 0, true, false},
    {"expect-model", Kind::ExpectModel, 1, false, true},
    {"expect-text", Kind::ExpectText, 0, true, false},
    {"type", Kind::Type, 0, true, false},
    {"key", Kind::Key, 0, true, false},
    {"expect-placeholders", Kind::ExpectPlaceholders, 1, false, true},
};

// Keys a script can press, as the window's keyboard acts on them.
enum class ScriptKey { Return, BackSpace, Escape };
// Names are case-sensitive. An unknown name returns false and leaves `out` unset.
bool keyNamed(const std::string& name, ScriptKey& out) {
    if (name == "Return") out = ScriptKey::Return;
    else if (name == "BackSpace") out = ScriptKey::BackSpace;
    else if (name == "Escape") out = ScriptKey::Escape;
    else return false;
    return true;
}

// Also strips the carriage return that getline leaves at the end of a line in a file with CRLF
// line ends.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Larger numbers are no sensible frame count, time, model or point, and would
// not fit the integers they become.
constexpr double kLargest = 1e9;

// The whole word must be a number, so "5px" fails, while "1e3" is accepted as 1000. from_chars
// also reads "inf" and "nan", which is why the result must be finite.
bool number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// Visits the running scene in draw order, skipping hidden subtrees; `fn` sees
// only nodes that show: own opacity above 0 and centre inside every clip.
void visitShown(eng::Node& n, const std::function<void(eng::Node&)>& fn) {
    // Returning here drops the children as well. An opacity of 0, tested below, hides only the
    // node itself and its children are still visited.
    if (!n.visible()) return;
    auto kids = n.sortedChildren();
    auto it = kids.begin();
    // Children with a negative z are drawn behind their parent, so they come before it. The loop
    // after the parent carries on with the same iterator, which relies on the children being
    // sorted by z.
    for (; it != kids.end() && (*it)->localZ() < 0; ++it) visitShown(**it, fn);
    eng::Rect box = n.worldBoundingBox();
    if (n.opacity() > 0 && n.insideAncestorClips({box.midX(), box.midY()})) fn(n);
    for (; it != kids.end(); ++it) visitShown(**it, fn);
}

// Starts at the running scene; with none, `fn` is not called and a search simply finds nothing.
void visitShown(const std::function<void(eng::Node&)>& fn) {
    if (eng::Scene* s = eng::Stage::get().runningScene()) visitShown(*s, fn);
}

// Writes one line per node, indented by two spaces per level, then its children in sorted order.
// Position and size are the node's own values; only the world box is scaled by `kx` and `ky`.
// Hidden nodes are listed too, with vis=0.
void dumpNode(const eng::Node& n, int depth, float kx, float ky, std::string& out) {
    eng::Rect b = n.worldBoundingBox();
    char buf[320];
    // snprintf cuts the text at the buffer's size, so a very long class name shortens the line
    // instead of overrunning it.
    std::snprintf(buf, sizeof buf, "%s tag=%d z=%d pos=(%.1f,%.1f) size=(%.1f,%.1f) box=(%.1f,%.1f,%.1f,%.1f) vis=%d op=%d",
                  n.className().c_str(), n.tag(), n.localZ(), n.position().x, n.position().y, n.contentSize().w,
                  n.contentSize().h, b.x * kx, b.y * ky, b.w * kx, b.h * ky, n.visible() ? 1 : 0, n.opacity());
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += buf;
    std::string d = n.detail();
    if (!d.empty()) {
        out += " \"";
        // Line breaks are written as a backslash and an n, so that a node with several lines of
        // text stays on one line of the dump.
        for (char c : d) out += c == '\n' ? std::string("\\n") : std::string(1, c);
        out += '"';
    }
    out += '\n';
    for (eng::Node* c : n.sortedChildren()) dumpNode(*c, depth + 1, kx, ky, out);
}
}  // namespace

ScriptRunner::ScriptRunner(Hooks hooks) : hooks_(std::move(hooks)) {}

// Returns true with `out` empty for blank and comment lines, so callers must test both. `out` is
// filled only after all checks have passed.
bool ScriptRunner::parseLine(const std::string& raw, std::optional<ScriptCommand>& out, std::string& error) {
    out.reset();
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') return true;
    size_t sp = line.find_first_of(" \t");
    // For a line of one word `sp` is npos, and substr then takes the whole line.
    std::string word = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? std::string() : trim(line.substr(sp));
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax)
        if (word == s.name) syntax = &s;
    if (!syntax) {
        error = "unknown command \"" + word + "\"";
        return false;
    }
    ScriptCommand c;
    c.kind = syntax->kind;
    if (syntax->text) {
        if (rest.empty()) {
            error = word + " needs an argument";
            return false;
        }
        // Text is the rest of the line as written: inner spaces are kept and quotes have no
        // special meaning.
        c.text = rest;
    } else if (syntax->numbers == 0 && !rest.empty()) {
        error = word + " takes no arguments";
        return false;
    } else {
        // A command without arguments, such as `back`, also comes through here: the loop reads
        // nothing and 0 numbers match the 0 expected.
        std::istringstream in(rest);
        std::string arg;
        while (in >> arg) {
            double v = 0;
            if (!number(arg, v)) {
                error = word + ": \"" + arg + "\" is not a number";
                return false;
            }
            // Tested by absolute value, as points may be negative. It keeps the later casts to int
            // and long within range.
            if (std::fabs(v) > kLargest) {
                error = word + ": \"" + arg + "\" is out of range";
                return false;
            }
            if (syntax->integers && v != std::floor(v)) {
                error = word + ": \"" + arg + "\" is not a whole number";
                return false;
            }
            c.numbers.push_back(v);
        }
        // After this check the fixed indexes into `numbers`, below and in execute(), are known to
        // exist.
        if (static_cast<int>(c.numbers.size()) != syntax->numbers) {
            error = word + " takes " + std::to_string(syntax->numbers) + " number" + (syntax->numbers == 1 ? "" : "s");
            return false;
        }
    }
    bool negative = (c.kind == Kind::Frames || c.kind == Kind::Seconds) && c.numbers[0] < 0;
    if (negative) {
        error = word + " cannot go back in time";
        return false;
    }
    // execute() divides by this count, so 0 must not get through. The table cannot ask for a whole
    // number here, because its flag would cover the four coordinates too.
    if (c.kind == Kind::Drag && (c.numbers[4] < 1 || c.numbers[4] != std::floor(c.numbers[4]))) {
        error = "drag needs a whole number of frames, at least 1";
        return false;
    }
    ScriptKey key;
    if (c.kind == Kind::Key && !keyNamed(c.text, key)) {
        error = "key: unknown key \"" + c.text + "\" (Return, BackSpace or Escape)";
        return false;
    }
    out = std::move(c);
    return true;
}

// Counts blank and comment lines as well, so the numbers match those in an editor. On failure
// `out` keeps the commands read so far. The error must start with "line ", which run() cuts off by
// length.
bool ScriptRunner::parse(std::istream& in, std::vector<ScriptCommand>& out, std::string& error) {
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::optional<ScriptCommand> c;
        std::string why;
        if (!parseLine(line, c, why)) {
            error = "line " + std::to_string(n) + ": " + why;
            return false;
        }
        if (c) {
            c->line = n;
            out.push_back(std::move(*c));
        }
    }
    return true;
}

// Once the game has quit no more frames run; the next line reports it.
bool ScriptRunner::frame() {
    // The false result ends the frame loops in execute(); the command itself still counts as done.
    if (eng::Stage::get().quitRequested()) return false;
    // With a hook, the owner of the window runs the frame; without one the stage is advanced
    // directly by one interval.
    if (hooks_.frame) hooks_.frame();
    else eng::Stage::get().advance(eng::Stage::get().frameInterval());
    return true;
}

// Carries out one parsed command and relies on the checks of parseLine(). Returns false with a
// reason in `error` when it fails.
bool ScriptRunner::execute(const ScriptCommand& c, std::string& error) {
    eng::Stage& stage = eng::Stage::get();
    // Scripts give points in the design layout, but the stage takes touches in window coordinates.
    // `i` is the index of x, with y right after it.
    auto design = [&](size_t i) {
        return stage.designToWindow({static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1])});
    };
    switch (c.kind) {
        case Kind::Frames:
            for (long i = 0; i < static_cast<long>(c.numbers[0]) && frame(); ++i) {}
            return true;
        case Kind::Seconds: {
            // Rounds up, so 0.01 s at 1/60 s a frame is 0.6 and runs 1 frame. The small amount
            // taken off keeps 0.5 s at 30 frames when the division lands a hair above 30.
            long n = static_cast<long>(std::ceil(c.numbers[0] / stage.frameInterval() - 1e-6));
            for (long i = 0; i < n && frame(); ++i) {}
            return true;
        }
        case Kind::Tap:
            stage.tap(design(0), 0);
            return true;
        case Kind::Drag: {
            eng::Vec2 a = design(0), b = design(2);
            int n = static_cast<int>(c.numbers[4]);
            stage.touchesBegan({{0, a}});
            // A frame runs before each move, so the game sees the touch at rest first. From x 0 to
            // 100 over 4 frames the moves land on 25, 50, 75 and 100. The result of frame() is
            // ignored, so the touch is still ended if the game quits on the way.
            for (int i = 1; i <= n; ++i) {
                frame();
                float k = static_cast<float>(i) / static_cast<float>(n);
                stage.touchesMoved({{0, a + (b - a) * k}});
            }
            stage.touchesEnded({{0, b}});
            return true;
        }
        case Kind::Back:
            stage.keyReleased(6);
            return true;
        case Kind::Screenshot:
            if (!hooks_.screenshot) {
                error = "screenshot needs a window (this run is headless)";
                return false;
            }
            if (!hooks_.screenshot(c.text)) {
                error = "could not write the screenshot " + c.text;
                return false;
            }
            return true;
        case Kind::TapFrame: {
            eng::Node* n = findFrame(c.text);
            if (!n) {
                error = "no visible node shows the frame " + c.text;
                return false;
            }
            // The node may be the menu item that owns the image; see findFrame().
            stage.tapNode(n, 0);
            return true;
        }
        case Kind::Dump: {
            std::ofstream f(c.text, std::ios::binary | std::ios::trunc);
            f << dumpTree();
            // Closed before the test, because buffered output may fail only when it is flushed.
            // Without a running scene the file is written empty.
            f.close();
            if (!f) {
                error = "could not write " + c.text;
                return false;
            }
            return true;
        }
        case Kind::ExpectPlaceholders: {
            if (!hooks_.placeholders) {
                error = "expect-placeholders needs a window (this run is headless)";
                return false;
            }
            const long want = static_cast<long>(c.numbers[0]), got = hooks_.placeholders();
            if (got != want) {
                error = "expected " + std::to_string(want) + " placeholder boxes drawn, the renderer drew " +
                        std::to_string(got) + " (see the log for their frames)";
                return false;
            }
            return true;
        }
        case Kind::ExpectModel: {
            if (!hooks_.currentModel) {
                error = "expect-model: the game reports no model";
                return false;
            }
            int want = static_cast<int>(c.numbers[0]), got = hooks_.currentModel();
            if (got != want) {
                error = "expected model " + std::to_string(want) + ", the current model is " + std::to_string(got);
                return false;
            }
            return true;
        }
        case Kind::ExpectText:
            if (!visibleText(c.text)) {
                error = "no visible label shows \"" + c.text + "\"";
                return false;
            }
            return true;
        case Kind::Type:
            if (!eng::TextBox::typeIntoFocused(c.text)) {
                error = "type: no text box has the focus";
                return false;
            }
            return true;
        case Kind::Key: {
            // As in the window: Return ends editing; BackSpace erases in the
            // focused box and is the back key when no box has the focus.
            ScriptKey key = ScriptKey::Escape;
            // The result can be ignored, as parseLine() has already refused unknown names.
            keyNamed(c.text, key);
            if (key == ScriptKey::Return) eng::TextBox::returnInFocused();
            else if (key == ScriptKey::BackSpace && eng::TextBox::eraseInFocused()) {}
            else stage.keyReleased(6);
            return true;
        }
    }
    // Reached only by a kind without a case above, since the cases all return.
    error = "unknown command";
    return false;
}

// Returns 0 when all commands were carried out, else 1 after one line in `err` that names the
// script and the line.
int ScriptRunner::run(std::istream& in, const std::string& name, std::ostream& err) {
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parse(in, commands, error)) {
        err << name << ":" << error.substr(5) << "\n";  // "line N: ..." -> "NAME:N: ..."
        return 1;
    }
    eng::Stage& stage = eng::Stage::get();
    for (size_t i = 0; i < commands.size(); ++i) {
        const ScriptCommand& c = commands[i];
        // Tested before each command, not after, so a script whose last command makes the game
        // quit still succeeds.
        if (stage.quitRequested()) {
            err << name << ":" << c.line << ": the game has quit; this line was not run\n";
            return 1;
        }
        if (!execute(c, error)) {
            err << name << ":" << c.line << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}

int ScriptRunner::runFile(const std::string& path, std::ostream& err) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        err << path << ": cannot read the script\n";
        return 1;
    }
    return run(f, path, err);
}

std::string ScriptRunner::dumpTree() {
    eng::Stage& stage = eng::Stage::get();
    std::string out;
    eng::Scene* s = stage.runningScene();
    if (!s) return out;
    eng::Size w = stage.windowSize(), d = stage.designSize();
    // Factors from window to design units: in a 1600x960 window with an 800x480 design both are
    // 0.5, and a box at x 400 is printed at 200. A window without width or height falls back to 1
    // instead of dividing by zero.
    float kx = w.w > 0 ? d.w / w.w : 1, ky = w.h > 0 ? d.h / w.h : 1;
    dumpNode(*s, 0, kx, ky, out);
    return out;
}

eng::Node* ScriptRunner::findFrame(const std::string& frameName) {
    eng::Node* found = nullptr;
    // The visit follows the draw order and later matches overwrite earlier ones, so the front-most
    // node remains.
    visitShown([&](eng::Node& n) {
        auto* s = dynamic_cast<eng::Sprite*>(&n);
        if (!s || s->frameName() != frameName) return;
        auto* item = dynamic_cast<eng::MenuItem*>(s->parent());
        // When the sprite is the image its menu item currently shows, the item is returned in its
        // place, so that a tap is aimed at the item.
        found = item && item->shownImage() == s ? static_cast<eng::Node*>(item) : s;
    });
    return found;
}

bool ScriptRunner::visibleText(const std::string& text) {
    bool found = false;
    visitShown([&](eng::Node& n) {
        auto* l = dynamic_cast<eng::Label*>(&n);
        // The whole text must be equal, including case; a part of a label does not match.
        if (l && l->text() == text) found = true;
    });
    return found;
}
