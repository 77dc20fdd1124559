// HttpClient: GET requests for text and images, answered on the main thread between frames.
// The full interface and the libcurl implementation live with the network code (platform/net).
#pragma once

namespace platform {

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Called once per frame by the engine: hands finished transfers to their waiters.
    virtual void poll() {}
};

}  // namespace platform
