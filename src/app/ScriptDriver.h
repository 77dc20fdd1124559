// ScriptDriver: plays a script of commands against the running game, one command after another, from the
// input phase of each frame. Used by tests and for reproducible runs (--script FILE).
//
//   wait S               let S seconds of the frame clock pass (it runs on while the game is paused)
//   click NAME           press the button on the active object NAME (no such object: error, exit 3)
//   key NAME             press a key this frame (escape, enter, space, ...)
//   expect NAME active|inactive     check an object (not found counts as inactive); failure: exit 4
//   wait-for NAME active|inactive S wait until the object is so, at most S seconds; failure: exit 4
//   expect-text NAME TEXT           check a label's text (the rest of the line); failure: exit 4
//   expect-uncovered NAME           check that UI element NAME is shown and nothing drawn after it, nor an
//                                   ad, lies over its centre or its corners inset by 10 %; failure: exit 4
//   quit                 quit the game (exit 0)
// Lines starting with # are comments. Other modules add commands with addCommand (autopilot, warp, shot ...).
// A script with an unknown command or wrong arguments is rejected before it runs (exit 2), as is a file over
// 1 MB or a line over 4 KB. Numbers are plain decimals (ScriptDriver::number): never negative, infinite,
// NaN, hex or followed by other characters; a wait is at most a year.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ScriptDriver {
public:
    enum class Outcome { Continue, Yield, Fail };
    struct Context {
        int line;                         // line number in the script, for messages
        std::string error;                // set by a failing handler
        int exitCode = 4;                 // exit code for a failure
        double waitSeconds = 0;           // set by a handler that wants the driver to wait (frame clock)
        std::function<bool()> waitUntil;  // or to wait for a condition (checked once per frame)
        double waitUntilLimit = 0;     // seconds of the frame clock the condition is waited for (0: no end)
        std::string waitUntilTimeout;  // the error when it does not hold by then (exit 4)
    };
    using Handler = std::function<Outcome(const std::vector<std::string>& args, Context& ctx)>;
    struct Command {
        int minArgs = 0;
        int maxArgs = 0;
        bool restIsText = false;  // the last argument takes the rest of the line
        std::string usage;
        Handler run;
        // Checks the arguments when the script is loaded: the reason they are wrong, or "" when they are
        // fine.
        std::function<std::string(const std::vector<std::string>& args)> check = nullptr;
    };

    static constexpr std::size_t kMaxScriptBytes = 1u << 20;
    static constexpr std::size_t kMaxLineBytes = 4u << 10;
    // A measuring run waits for longer than a day (the peer benchmark rides for 100000 s and is stopped).
    static constexpr double kLongestWait = 365 * 24 * 60 * 60;  // seconds

    // Reads a script argument as a finite decimal number of at least 0; nothing, with `why` set, otherwise.
    static std::optional<double> number(const std::string& text, std::string& why);

    ScriptDriver();
    // Adds or replaces a command of the running engine's table (each engine has its own).
    static void addCommand(const std::string& name, Command command);
    static const std::map<std::string, Command>& commands();

    // Parses a script; on error returns false with `error` naming the line.
    bool load(const std::string& path, std::string& error);
    bool parse(const std::string& text, const std::string& sourceName, std::string& error);

    // Installs the driver as an input system of the running engine.
    void attach();
    bool finished() const { return next >= steps.size() && waitDue < 0 && !waitCondition; }
    bool failed() const { return exitCode != 0; }
    int exitStatus() const { return exitCode; }

private:
    struct Step {
        int line;
        std::string name;
        std::vector<std::string> args;
    };
    void tick();
    void fail(int line, const std::string& error, int code);

    std::vector<Step> steps;
    std::string source;
    size_t next = 0;
    double waitDue = -1;
    std::function<bool()> waitCondition;
    double waitConditionDue = -1;  // when the condition is given up, or -1
    std::string waitConditionTimeout;
    int waitConditionLine = 0;
    int exitCode = 0;
};

}  // namespace app
