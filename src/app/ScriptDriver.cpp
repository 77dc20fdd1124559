/*
 * Reads a script of one command per line, checks command names and arguments up front, then plays
 * it from the engine's input phase. parse() looks each name up in the engine's command table and
 * stores a step, so commands must be added before loading. A tick first settles a pending wait,
 * then runs steps until one yields or fails. Handlers steer the driver through their outcome and
 * the Context, which carries the error, the exit code and what to wait for. A failure stores a
 * non-zero exit code, which stops later ticks, and asks the engine to quit.
 */
#include "app/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/GamepadButtons.h"
#include "platform/Input.h"
#include "platform/KeyNames.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiCoverage.h"
#include "platform/ui/UiEvents.h"

namespace app {

namespace {

// The commands of the running engine: each engine has its own table, the built-ins first.
struct CommandTable {
    std::map<std::string, ScriptDriver::Command> commands;
    bool hasBuiltins = false;
};

void addBuiltins();

std::map<std::string, ScriptDriver::Command>& registry() {
    CommandTable& table = platform::engine().state<CommandTable>();
    // The flag goes up before the call because addBuiltins() comes back here through addCommand();
    // set afterwards, it would let the two recurse without end.
    if (!table.hasBuiltins) {
        table.hasBuiltins = true;
        addBuiltins();
    }
    return table.commands;
}

// Strips the carriage return as well, so scripts with Windows line ends parse the same; text of
// blanks only comes back empty.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Returns an empty string for a usable wait, else the message. It runs while the script loads, so
// the handlers can later convert the same text without an error path of their own.
std::string waitProblem(const std::string& text) {
    std::string why;
    std::optional<double> s = ScriptDriver::number(text, why);
    if (!s) return "wait needs a number of seconds: " + why;
    if (*s > ScriptDriver::kLongestWait)
        return "wait " + text + " is longer than a year (" +
               std::to_string(static_cast<long long>(ScriptDriver::kLongestWait)) + " seconds)";
    return {};
}

// The object a script names: the active one of that name, else any.
platform::GameObject* named(const std::string& name) {
    // The first match is kept until an active one turns up, and a later active one replaces an
    // earlier: of two active objects the last in engine order wins.
    platform::GameObject* o = nullptr;
    for (auto* obj : platform::engine().allObjects())
        if (obj->name == name && (!o || obj->activeInHierarchy())) o = obj;
    return o;
}

// Lets a misspelt state stop the script while it loads; stateProblem() would otherwise treat it
// like `inactive`.
std::string activeWord(const std::string& word, const std::string& command) {
    return word == "active" || word == "inactive"
               ? ""
               : command + " takes 'active' or 'inactive', got '" + word + "'";
}

// "" when object `name` is as `state` ("active" or "inactive") says (no such object counts as inactive), else
// what it is.
std::string stateProblem(const std::string& name, const std::string& state) {
    platform::GameObject* o = named(name);
    const bool isActive = o && o->activeInHierarchy();
    if (isActive == (state == "active")) return {};
    return o ? (isActive ? "active" : "inactive") : "no such object";
}

void addBuiltins() {
    using O = ScriptDriver::Outcome;
    ScriptDriver::addCommand("wait", {1, 1, false, "wait SECONDS",
                                      [](auto& a, auto& ctx) {
                                          std::string why;  // checked at load: a number up to a year
                                          // A wait of 0 sets no deadline, yet the yield still
                                          // moves the next command to a later tick.
                                          ctx.waitSeconds = ScriptDriver::number(a[0], why).value_or(0);
                                          return O::Yield;
                                      },
                                      [](auto& a) { return waitProblem(a[0]); }});
    ScriptDriver::addCommand("click", {1, 1, false, "click NAME", [](auto& a, auto& ctx) {
                                           if (!platform::ui::clickByName(a[0])) {
                                               ctx.error = "no active button named '" + a[0] + "' to click";
                                               // Exit code 3 sets a button that cannot be clicked
                                               // apart from unknown key names (2) and unmet
                                               // expectations (4).
                                               ctx.exitCode = 3;
                                               return O::Fail;
                                           }
                                           return O::Yield;
                                       }});
    ScriptDriver::addCommand("key", {1, 1, false, "key NAME", [](auto& a, auto& ctx) {
                                         auto key = platform::keyNamed(a[0]);
                                         if (!key) {
                                             ctx.error = "unknown key '" + a[0] + "'";
                                             ctx.exitCode = 2;
                                             return O::Fail;
                                         }
                                         platform::Input::pressKey(*key);
                                         return O::Yield;
                                     }});
    ScriptDriver::addCommand("pad", {1, 1, false, "pad BUTTON", [](auto& a, auto& ctx) {
                                         auto button = platform::padButtonNamed(a[0]);
                                         if (!button) {
                                             ctx.error = "unknown gamepad button '" + a[0] + "'";
                                             ctx.exitCode = 2;
                                             return O::Fail;
                                         }
                                         // The same table as a real controller: the key the button stands
                                         // for in menus, and the button itself for riding controls.
                                         if (auto key = platform::keyForPadButton(*button))
                                             platform::Input::pressKey(*key);
                                         platform::Input::pressPad(platform::padControlFor(*button));
                                         return O::Yield;
                                     }});
    ScriptDriver::addCommand("expect-focus",
                             {1, 1, false, "expect-focus NAME", [](auto& a, auto& ctx) {
                                  platform::ui::Button* b = platform::engine().focus().focused();
                                  // Without a focused button the name reads `nothing`, so
                                  // `expect-focus nothing` passes then.
                                  std::string name = b ? b->gameObject().name : "nothing";
                                  if (name != a[0]) {
                                      ctx.error = "expected the focus on " + a[0] + ", found " + name;
                                      return O::Fail;
                                  }
                                  return O::Continue;
                              }});
    ScriptDriver::addCommand("expect",
                             {2, 2, false, "expect NAME active|inactive",
                              [](auto& a, auto& ctx) {
                                  // The state is looked at once, in this tick; `wait-for` is the
                                  // form that gives it time.
                                  if (std::string found = stateProblem(a[0], a[1]); !found.empty()) {
                                      ctx.error = "expected " + a[0] + " " + a[1] + ", found " + found;
                                      return O::Fail;
                                  }
                                  return O::Continue;
                              },
                              [](auto& a) { return activeWord(a[1], "expect"); }});
    ScriptDriver::addCommand("wait-for",
                             {3, 3, false, "wait-for NAME active|inactive SECONDS",
                              [](auto& a, auto& ctx) {
                                  std::string why;  // checked at load
                                  // Only the limit is stored here; tick() turns it into a deadline
                                  // once this handler has returned.
                                  ctx.waitUntilLimit = ScriptDriver::number(a[2], why).value_or(0);
                                  ctx.waitUntilTimeout = "waited " + a[2] + " s for " + a[0] + " " + a[1];
                                  // Holds copies of the name and state, because the test is called
                                  // in later ticks, after this handler has returned.
                                  ctx.waitUntil = [name = a[0], state = a[1]] {
                                      return stateProblem(name, state).empty();
                                  };
                                  return O::Yield;
                              },
                              [](auto& a) {
                                  std::string problem = activeWord(a[1], "wait-for");
                                  return problem.empty() ? waitProblem(a[2]) : problem;
                              }});
    ScriptDriver::addCommand(
        "expect-text",
        {2, 2, true, "expect-text NAME TEXT", [](auto& a, auto& ctx) {
             platform::GameObject* o = nullptr;
             // Objects without a label are passed over, so a panel that shares the name does not
             // hide the label. An active label is preferred, but an inactive one is compared if
             // there is no other.
             for (auto* obj : platform::engine().allObjects())
                 if (obj->name == a[0] && obj->getComponent<platform::ui::Label>() &&
                     (!o || obj->activeInHierarchy()))
                     o = obj;
             if (!o) {
                 ctx.error = "expected label " + a[0] + " with text '" + a[1] + "', found no such label";
                 return O::Fail;
             }
             const std::string& text = o->getComponent<platform::ui::Label>()->text;
             if (text != a[1]) {
                 ctx.error = "expected label " + a[0] + " with text '" + a[1] + "', found '" + text + "'";
                 return O::Fail;
             }
             return O::Continue;
         }});
    ScriptDriver::addCommand(
        "expect-uncovered",
        {1, 1, false, "expect-uncovered NAME", [](auto& a, auto& ctx) {
             platform::GameObject* o = nullptr;
             for (auto* obj : platform::engine().allObjects())
                 if (obj->name == a[0] && (!o || obj->activeInHierarchy())) o = obj;
             std::string problem = o ? platform::ui::coverageProblem(*o) : "no such object";
             if (!problem.empty()) {
                 ctx.error = "expected " + a[0] + " uncovered, found " + (o ? "it " : "") + problem;
                 return O::Fail;
             }
             return O::Continue;
         }});
    ScriptDriver::addCommand("quit", {0, 0, false, "quit", [](auto&, auto&) {
                                          // This only asks for the end; the yield keeps the steps
                                          // after it from running in this tick.
                                          platform::engine().requestQuit();
                                          return O::Yield;
                                      }});
}

}  // namespace

ScriptDriver::ScriptDriver() = default;

void ScriptDriver::addCommand(const std::string& name, Command command) {
    // A name already in the table is replaced, so a command added later can take the place of a
    // built-in.
    registry()[name] = std::move(command);
}

const std::map<std::string, ScriptDriver::Command>& ScriptDriver::commands() {
    return registry();
}

// Converts the whole text or nothing, and writes `why` only on failure. `-5` and `0x10` get
// messages of their own, `1e999` is out of range, `5s` leaves a character over, and `inf` parses
// but is not finite.
std::optional<double> ScriptDriver::number(const std::string& text, std::string& why) {
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0;
    // from_chars takes no sign, no blanks and, in this format, no hex; "inf" and "nan" are weeded out below.
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (!text.empty() && text[0] == '-') {
        why = "'" + text + "' is negative";
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        why = "'" + text + "' is hex; write it in decimal";
    } else if (ec == std::errc::result_out_of_range) {
        why = "'" + text + "' is out of range";
    } else if (ec != std::errc() || end != last) {
        why = "'" + text + "' is not a number";
    } else if (!std::isfinite(value)) {
        why = "'" + text + "' is not a finite number";
    } else {
        return value;
    }
    return std::nullopt;
}

bool ScriptDriver::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    // One byte past the cap, never the whole of whatever the path names (/dev/zero has no end).
    std::string text(kMaxScriptBytes + 1, '\0');
    // Reaching the end early sets the stream's fail flag, which is normal here: gcount() gives the
    // bytes actually read, and only bad() counts as a read error.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        error = "cannot read the script " + path;
        return false;
    }
    if (text.size() > kMaxScriptBytes) {
        error = path + ": the script is larger than 1 MB";
        return false;
    }
    return parse(text, path, error);
}

// Turns the text into steps and stops at the first error, naming source and line. Steps parsed
// before the error stay in the list, so after a false result the script must not be attached.
bool ScriptDriver::parse(const std::string& text, const std::string& sourceName, std::string& error) {
    source = sourceName;
    steps.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (raw.size() > kMaxLineBytes) {
            error = source + ":" + std::to_string(lineNo) + ": the line is longer than 4 KB";
            return false;
        }
        std::string line = trim(raw);
        // Skipped lines are counted too, so the numbers in messages match the file. A `#` starts a
        // comment only at the beginning of a line; further on it is read as part of the arguments.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        auto it = registry().find(name);
        if (it == registry().end()) {
            error = source + ":" + std::to_string(lineNo) + ": unknown command '" + name + "'";
            return false;
        }
        const Command& cmd = it->second;
        std::vector<std::string> args;
        std::string w;
        // The count is tested before reading, so a text command's last argument is left for the
        // block below: `expect-text Title Level 3 done` takes `Title` here and `Level 3 done`
        // there. For other commands the bound is far above what they accept, so surplus words are
        // collected and then rejected by the count check.
        while (static_cast<int>(args.size()) < (cmd.restIsText ? cmd.maxArgs - 1 : 1 << 20) && words >> w)
            args.push_back(w);
        if (cmd.restIsText) {
            std::string rest;
            std::getline(words, rest);
            rest = trim(rest);
            if (!rest.empty()) args.push_back(rest);
        }
        if (static_cast<int>(args.size()) < cmd.minArgs || static_cast<int>(args.size()) > cmd.maxArgs) {
            error = source + ":" + std::to_string(lineNo) + ": wrong arguments, usage: " + cmd.usage;
            return false;
        }
        if (cmd.check) {
            if (std::string problem = cmd.check(args); !problem.empty()) {
                error = source + ":" + std::to_string(lineNo) + ": " + problem;
                return false;
            }
        }
        steps.push_back({lineNo, name, std::move(args)});
    }
    return true;
}

// The system keeps `this`, so the driver must not be moved or destroyed while the engine still
// ticks.
void ScriptDriver::attach() {
    platform::engine().addSystem(platform::Engine::Phase::Input, [this] { tick(); });
}

// `code` must not be 0, since tick() may be called again after the quit request and stops only on
// a non-zero exitCode.
void ScriptDriver::fail(int line, const std::string& error, int code) {
    exitCode = code;
    std::string message = source + ":" + std::to_string(line) + ": " + error;
    std::fprintf(stderr, "script error: %s\n", message.c_str());
    platform::log::error("script " + message);
    platform::engine().requestQuit();
}

void ScriptDriver::tick() {
    if (exitCode != 0) return;
    auto& clock = platform::engine().time();
    // A negative value means no wait. Waits run on unscaled time, so slowing or pausing the game
    // clock does not stretch them. `wait 2` run at 10.0 is due at 12.0, with 1e-9 allowed for
    // rounding.
    if (waitDue >= 0) {
        if (clock.unscaledTime + 1e-9 < waitDue) return;
        waitDue = -1;
    }
    if (waitCondition) {
        // The condition is tried before the deadline, so one that comes true on the last tick
        // still passes. With a negative deadline the wait lasts until the condition is met.
        if (!waitCondition()) {
            if (waitConditionDue < 0 || clock.unscaledTime + 1e-9 < waitConditionDue) return;
            fail(waitConditionLine, waitConditionTimeout, 4);
            return;
        }
        waitCondition = nullptr;
        waitConditionDue = -1;
    }
    while (next < steps.size()) {
        // `next` moves on before the step runs, so a step that yields is not run again.
        const Step& step = steps[next++];
        // The 4 is the exit code of a failure unless the handler sets another.
        Context ctx{step.line, {}, 4, 0, nullptr, 0, {}};
        // Looked up by name again, so a command replaced after parsing runs in its new form.
        Outcome outcome = registry().at(step.name).run(step.args, ctx);
        if (outcome == Outcome::Fail) {
            fail(step.line, ctx.error, ctx.exitCode);
            return;
        }
        if (ctx.waitSeconds > 0) waitDue = clock.unscaledTime + ctx.waitSeconds;
        if (ctx.waitUntil) {
            waitCondition = std::move(ctx.waitUntil);
            waitConditionDue = ctx.waitUntilLimit > 0 ? clock.unscaledTime + ctx.waitUntilLimit : -1;
            waitConditionTimeout = ctx.waitUntilTimeout;
            waitConditionLine = step.line;
        }
        // After `Continue` the loop goes on in the same tick, so a row of expectations sees one
        // state of the game.
        if (outcome == Outcome::Yield) return;
    }
}

}  // namespace app
