#pragma once
// The floor of every screen change: the watcher's own window, a whole frame of it put with one
// XShmPutImage from shared memory, the cheapest way a client can change that many pixels.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>

#include "connection.h"

namespace watch {

class FramePush {
public:
    // A window of width x height device pixels at (x, y) of `screen_number`, with two frames
    // of different pixels in shared memory; nullptr when shared memory is refused.
    static std::unique_ptr<FramePush> Create(Connection& screen, int screen_number, int x, int y,
                                             int width, int height);
    ~FramePush();
    FramePush(const FramePush&) = delete;
    FramePush& operator=(const FramePush&) = delete;

    // Puts the other frame on the window: the time just before the request.
    Clock::time_point Push();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    FramePush(Connection& screen, int width, int height)
        : screen_(screen), width_(width), height_(height) {}

    Connection& screen_;
    int width_;
    int height_;
    Window window_ = 0;
    GC gc_ = nullptr;
    XShmSegmentInfo segments_[2]{};
    XImage* images_[2]{};
    int next_ = 0;
};

}  // namespace watch
