// JsonReader: reads JSON from outside (a settings file, a server's catalogue) with a limit on nesting, so a
// hostile file can neither exhaust the stack of code that walks the result nor make memory for thousands of
// empty containers. Two shapes: one whole document, or a top-level array handed over one element at a time
// (only the element being read is held in memory, and the reader may stop early).
//
// The value type is nlohmann::json, a template parameter here only so that this header pulls in no library:
// callers include <nlohmann/json.hpp> themselves, and JsonReader.cpp instantiates the functions for it.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace platform {

class JsonReader {
public:
    // Containers open at once (an object holding an array is depth 2); one more is refused.
    static constexpr int kMaxDepth = 64;

    struct Result {
        enum class Failure { None, Syntax, TooDeep, NotAnArray };
        Failure failure = Failure::None;
        std::string message;  // one line for a person: "nested too deep (more than 64 levels)" ...
        bool ok() const { return failure == Failure::None; }
    };

    // One JSON document (nothing but blanks after it) into `out`.
    template <typename Json>
    static Result parse(std::string_view text, Json& out, int maxDepth = kMaxDepth);
    template <typename Json>
    static Result parse(std::istream& in, Json& out, int maxDepth = kMaxDepth);

    // A JSON array, element by element in order (call it as forEachElement<nlohmann::json>). `onElement` may
    // take the element's value; returning false stops the reading there (a success: what follows is not read,
    // nor checked). A failure can come after some elements were handed over: callers that want all or nothing
    // keep them aside until it returns.
    template <typename Json>
    using ElementHandler = std::function<bool(Json& element)>;
    template <typename Json>
    static Result forEachElement(std::string_view text, const ElementHandler<Json>& onElement,
                                 int maxDepth = kMaxDepth);
};

}  // namespace platform
