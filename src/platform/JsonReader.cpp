#include "platform/JsonReader.h"

#include <istream>
#include <memory>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

using nlohmann::json;
using Failure = JsonReader::Result::Failure;

// SAX events counted by depth. Values that begin at `valueDepth` are built with the library's own DOM builder
// and handed over when complete: depth 0 is the whole document, depth 1 each element of a top-level array.
class LimitedSax {
public:
    LimitedSax(int maxDepth, int valueDepth, const JsonReader::ElementHandler<json>& deliver)
        : maxDepth(maxDepth), valueDepth(valueDepth), deliver(deliver) {}

    JsonReader::Result result;
    bool stopped = false;  // the handler asked to stop: not a failure

    bool null() { return inValue() ? builder->null() : scalar(nullptr); }
    bool boolean(bool v) { return inValue() ? builder->boolean(v) : scalar(v); }
    bool number_integer(json::number_integer_t v) {
        return inValue() ? builder->number_integer(v) : scalar(v);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return inValue() ? builder->number_unsigned(v) : scalar(v);
    }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return inValue() ? builder->number_float(v, s) : scalar(v);
    }
    bool string(json::string_t& v) { return inValue() ? builder->string(v) : scalar(std::move(v)); }
    bool binary(json::binary_t& v) { return inValue() ? builder->binary(v) : scalar(std::move(v)); }

    bool start_object(std::size_t n) {
        return open(false, [&] { return builder->start_object(n); });
    }
    bool start_array(std::size_t n) {
        return open(true, [&] { return builder->start_array(n); });
    }
    bool key(json::string_t& k) { return builder ? builder->key(k) : true; }
    bool end_object() {
        return close([&] { return builder->end_object(); });
    }
    bool end_array() {
        return close([&] { return builder->end_array(); });
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." -> from "parse error" on.
        if (size_t cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
        fail(Failure::Syntax, what);
        return false;
    }

private:
    // Inside a value that is being built: the builder takes the event.
    bool inValue() const { return depth > valueDepth; }

    // A value with no containers, at the depth where values are handed over (or above it: no array).
    bool scalar(json v) {
        if (depth < valueDepth) return notAnArray();
        return hand(v);
    }

    template <typename Start>
    bool open(bool isArray, Start start) {
        if (depth < valueDepth && !isArray) return notAnArray();
        if (++depth > maxDepth) {
            fail(Failure::TooDeep, "nested too deep (more than " + std::to_string(maxDepth) + " levels)");
            return false;
        }
        if (depth - 1 < valueDepth) return true;  // the top-level array itself
        if (depth - 1 == valueDepth) {
            value = json();
            builder = std::make_unique<Builder>(value, false);
        }
        return start();
    }

    template <typename End>
    bool close(End end) {
        --depth;
        if (depth < valueDepth) return true;  // the top-level array ends
        if (!end()) return false;
        if (depth > valueDepth) return true;
        builder.reset();
        return hand(value);
    }

    bool hand(json& v) {
        if (!deliver(v)) {
            stopped = true;
            return false;
        }
        return true;
    }

    bool notAnArray() {
        fail(Failure::NotAnArray, "not a JSON array");
        return false;
    }
    void fail(Failure f, std::string message) {
        if (!result.ok()) return;
        result.failure = f;
        result.message = std::move(message);
    }

    using Builder = nlohmann::detail::json_sax_dom_parser<json>;

    const int maxDepth;
    const int valueDepth;
    const JsonReader::ElementHandler<json>& deliver;
    int depth = 0;
    json value;
    std::unique_ptr<Builder> builder;
};

template <typename Input>
JsonReader::Result run(Input&& input, int maxDepth, int valueDepth,
                       const JsonReader::ElementHandler<json>& deliver) {
    LimitedSax sax(maxDepth, valueDepth, deliver);
    bool finished = json::sax_parse(std::forward<Input>(input), &sax);
    if (!finished && sax.result.ok() && !sax.stopped) {
        sax.result.failure = Failure::Syntax;
        sax.result.message = "not JSON";
    }
    return sax.result;
}

JsonReader::Result parseInto(auto&& input, json& out, int maxDepth) {
    JsonReader::ElementHandler<json> take = [&out](json& v) {
        out = std::move(v);
        return true;
    };
    JsonReader::Result r = run(std::forward<decltype(input)>(input), maxDepth, 0, take);
    if (!r.ok()) out = json();
    return r;
}

}  // namespace

// The JSON library reads a NUL byte as the end of the text, so "{}" followed by a NUL and anything at all
// would read as "{}". A NUL has no place in JSON text (inside a string it must be escaped): refuse it.
static bool refusedNul(std::string_view text, JsonReader::Result& r) {
    size_t at = text.find('\0');
    if (at == std::string_view::npos) return false;
    r.failure = JsonReader::Result::Failure::Syntax;
    r.message = "parse error: a NUL byte at offset " + std::to_string(at);
    return true;
}

template <typename Json>
JsonReader::Result JsonReader::parse(std::string_view text, Json& out, int maxDepth) {
    if (Result r; refusedNul(text, r)) {
        out = Json();
        return r;
    }
    return parseInto(text, out, maxDepth);
}

template <typename Json>
JsonReader::Result JsonReader::parse(std::istream& in, Json& out, int maxDepth) {
    return parseInto(in, out, maxDepth);
}

template <typename Json>
JsonReader::Result JsonReader::forEachElement(std::string_view text, const ElementHandler<Json>& onElement,
                                              int maxDepth) {
    if (Result r; refusedNul(text, r)) return r;
    return run(text, maxDepth, 1, onElement);
}

template JsonReader::Result JsonReader::parse<json>(std::string_view, json&, int);
template JsonReader::Result JsonReader::parse<json>(std::istream&, json&, int);
template JsonReader::Result JsonReader::forEachElement<json>(std::string_view, const ElementHandler<json>&,
                                                             int);

}  // namespace platform
