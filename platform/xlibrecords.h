#pragma once
// Inside the layer only: the records libX11 keeps of the requests sent through its connection.

namespace platform::detail {

// On X11, one round trip through Xlib's connection, after which libX11 lets go of its records
// of the requests sent before it; nothing on other window systems.
void ReleaseXlibRecords();

}  // namespace platform::detail
