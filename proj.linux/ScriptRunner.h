#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {
class Node;
class Stage;
}  // namespace eng

// One line of an input script.
struct ScriptCommand {
    enum class Kind { Frames, Seconds, Tap, Drag, Back, Screenshot, TapFrame, Dump, ExpectModel, ExpectText, Type, Key,
                      ExpectPlaceholders };
    Kind kind = Kind::Frames;
    int line = 0;
    std::vector<double> numbers;
    std::string text;  // path, frame name or expected text
};

// Drives the running game from a script, one command a line:
//   frames N | seconds S | tap X Y | drag X1 Y1 X2 Y2 FRAMES | back
//   screenshot PATH | tap-frame NAME | dump PATH | expect-model N | expect-text TEXT
//   type TEXT | key NAME | expect-placeholders N
// Coordinates are design coordinates (800 x 480); '#' starts a comment line.
// A text argument is the rest of the line without its outer blanks. `type`
// types it into the text box that has the focus (tap the box first), as the
// keyboard would; it fails when no box has the focus. `key` presses Return
// (ends editing), BackSpace (erases the last character of the focused box, or
// is the back key when no box has the focus) or Escape (the back key).
// `expect-placeholders` fails unless the renderer has drawn exactly N
// placeholder boxes so far.
class ScriptRunner {
public:
    struct Hooks {
        std::function<int()> currentModel;                       // for expect-model
        std::function<bool(const std::string& path)> screenshot;  // empty when there is no window
        std::function<void()> frame;                              // one frame; empty: the stage advances
        std::function<long()> placeholders;                       // boxes drawn so far; empty when headless
    };
    explicit ScriptRunner(Hooks hooks = {});

    // A blank or comment line gives no command. False with a reason for a bad line.
    static bool parseLine(const std::string& line, std::optional<ScriptCommand>& out, std::string& error);
    // Every line at once; false with "line N: reason" for the first bad one.
    static bool parse(std::istream& in, std::vector<ScriptCommand>& out, std::string& error);

    bool execute(const ScriptCommand& command, std::string& error);
    // 0 when every command ran; 1 on the first bad line or failed command,
    // reported to `err` as "NAME:LINE: reason".
    int run(std::istream& in, const std::string& name, std::ostream& err);
    int runFile(const std::string& path, std::ostream& err);

    // The running scene as text, one node a line, indented by depth; boxes in
    // design coordinates.
    static std::string dumpTree();
    // The front-most visible node showing that frame: a sprite, or the menu
    // item whose shown image that sprite is. Null when there is none.
    static eng::Node* findFrame(const std::string& frameName);
    static bool visibleText(const std::string& text);

private:
    bool frame();  // false, and no frame, once the game has quit
    Hooks hooks_;
};
