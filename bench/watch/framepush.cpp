/*
 * Keeps two painted frames in memory shared with the X server and puts them on a window of its own
 * by turns. Create makes the window and, for each frame, an image, a segment and the attachment on
 * both sides; Push then only sends one request, with no pixels passing through the socket. The
 * Connection is held by reference and must outlive the object, since the destructor still talks to
 * the server.
 */
#include "framepush.h"

#include <X11/Xutil.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdint>

namespace watch {
namespace {

// A map-like frame: light ground with a grid of dark lines, shifted by `phase` so that two
// frames differ in every row.
void Paint(XImage& image, int phase) {
    // Create paints with phases 3 and 10. Phase 3 puts vertical lines at x = 37, 77 and so on,
    // phase 10 at 30, 70. The ground differs as well, 0xF0F0E3 against 0xF0F0EA.
    for (int y = 0; y < image.height; ++y) {
        // Rows are found by bytes_per_line, which may include padding. Writing 32-bit values
        // relies on Create having checked bits_per_pixel.
        auto* row = reinterpret_cast<std::uint32_t*>(image.data + y * image.bytes_per_line);
        for (int x = 0; x < image.width; ++x) {
            const bool line = (x + phase) % 40 == 0 || (y + phase) % 40 == 0;
            row[x] = line ? 0x303030u : (0xF0F0E0u ^ static_cast<std::uint32_t>(phase));
        }
    }
}

}  // namespace

std::unique_ptr<FramePush> FramePush::Create(Connection& screen, int screen_number, int x, int y,
                                             int width, int height) {
    Display* d = screen.display();
    std::unique_ptr<FramePush> push(new FramePush(screen, width, height));
    XSetWindowAttributes attributes{};
    // Keeps a window manager, if there is one, from moving or framing the window.
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(d, screen_number);
    push->window_ = XCreateWindow(d, screen.root(screen_number), x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    push->gc_ = XCreateGC(d, push->window_, 0, nullptr);
    Visual* visual = DefaultVisual(d, screen_number);
    const auto depth = static_cast<unsigned>(DefaultDepth(d, screen_number));
    for (int i = 0; i < 2; ++i) {
        XShmSegmentInfo& segment = push->segments_[i];
        XImage* image =
            XShmCreateImage(d, visual, depth, ZPixmap, nullptr, &segment,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image || image->bits_per_pixel != 32)
            return nullptr;
        // Stored before the segment exists, so that the destructor frees the image if a later step
        // fails.
        push->images_[i] = image;
        segment.shmid = shmget(
            IPC_PRIVATE,
            static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height),
            IPC_CREAT | 0600);
        if (segment.shmid < 0)
            return nullptr;
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        // Removed now, it goes when both sides have detached, however the watcher ends.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (segment.shmaddr == reinterpret_cast<char*>(-1))
            return nullptr;
        segment.readOnly = False;
        // The server attaches by id to a segment already marked for removal. Linux allows this as
        // long as the segment is still attached somewhere, here by the shmat above.
        if (!XShmAttach(d, &segment))
            return nullptr;
        Paint(*image, i * 7 + 3);
    }
    XMapRaised(d, push->window_);
    // The round trip makes sure the server has handled the attachments and the mapping before the
    // first Push is timed.
    XSync(d, False);
    return push;
}

// Also runs on a half-built object when Create gives up, so each resource is tested first; a
// shmaddr of -1 is the mark of a failed shmat.
FramePush::~FramePush() {
    Display* d = screen_.display();
    for (int i = 0; i < 2; ++i) {
        if (!images_[i])
            continue;
        if (segments_[i].shmaddr && segments_[i].shmaddr != reinterpret_cast<char*>(-1)) {
            XShmDetach(d, &segments_[i]);
            shmdt(segments_[i].shmaddr);
        }
        // The pixels lay in the shared segment, not on the heap; with the pointer cleared,
        // destroying the image cannot touch them.
        images_[i]->data = nullptr;
        XDestroyImage(images_[i]);
    }
    if (gc_)
        XFreeGC(d, gc_);
    if (window_)
        XDestroyWindow(d, window_);
    XSync(d, False);
}

// The frames alternate 0, 1, 0, so each put really changes the window's pixels. The False asks for
// no completion event.
Clock::time_point FramePush::Push() {
    const Clock::time_point start = Clock::now();
    XShmPutImage(screen_.display(), window_, gc_, images_[next_], 0, 0, 0, 0,
                 static_cast<unsigned>(width_), static_cast<unsigned>(height_), False);
    XFlush(screen_.display());
    next_ = 1 - next_;
    return start;
}

}  // namespace watch
