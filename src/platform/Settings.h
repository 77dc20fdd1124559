// Settings: values the scenes give their components (ad unit identifiers, catalogue address, store address,
// network simulation), overridable by a JSON settings file (--settings) and then by command-line flags.
// Keys are dotted paths into the JSON object ("promo.url"); defaults live at the call site.
#pragma once

#include <map>
#include <string>

namespace platform::settings {

// Loads a JSON object file; nested objects flatten to dotted keys. On error nothing is loaded, one line is
// logged and the reason comes back ("nested too deep (more than 64 levels)" ...); empty on success.
std::string loadFile(const std::string& path);
void set(const std::string& key, const std::string& value);
bool has(const std::string& key);
std::string getString(const std::string& key, const std::string& fallback);
int getInt(const std::string& key, int fallback);
double getDouble(const std::string& key, double fallback);
bool getBool(const std::string& key, bool fallback);
void clear();

}  // namespace platform::settings
