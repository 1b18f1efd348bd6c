/*
 * Takes the system clock's time since its epoch, cut to whole milliseconds.
 */
#include "server/clock.h"

#include <chrono>

namespace tabby::server {

int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace tabby::server
