// Fuzzes the promo catalogue text the way the service reads a server's answer: cut into records, each read by
// key name, the kept ones turned into store pages. Checks what must hold for any answer, beyond not crashing
// (ASan, UBSan): one record per closing brace, and a store page whose "id" is exactly the record's bundle_id.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/net/Url.h"
#include "promo/PromoCatalogue.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "catalogue_fuzz: broken: %s\n", what);
    std::abort();
}

const std::string kStore = "https://play.google.com";
const std::string kPagePrefix = kStore + "/store/apps/details?id=";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::net;
    const std::string body(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> records = PromoCatalogue::records(body);
    check(records.size() == static_cast<size_t>(std::count(body.begin(), body.end(), '}')),
          "one record per closing brace");

    bool failed = false;
    for (const std::string& text : records) {
        check(text.empty() || text.back() == '}', "a record ends with its brace");
        std::optional<IconAd> ad = PromoCatalogue::parseRecord(text);
        if (!ad) {
            failed = true;  // the service stops here; the rest is still read for coverage
            continue;
        }
        if (failed || !ad->active) continue;
        std::string page = PromoCatalogue::storePageUrl(kStore, ad->bundle_id);
        check(page.compare(0, kPagePrefix.size(), kPagePrefix) == 0, "the store page keeps its address");
        check(page.find('#') == std::string::npos, "no fragment in the store page");
        check(page.find('?') == page.rfind('?'), "one query in the store page");
        check(page.find('&') == std::string::npos, "one query key in the store page");
        check(queryValue(page, "id") == ad->bundle_id, "the id decodes to the bundle_id");
        (void)isHttpUrl(ad->image_link);
    }

    check(percentDecode(percentEncode(body)) == body, "percent encoding round-trips");
    (void)queryValue(body, "id");
    return 0;
}
