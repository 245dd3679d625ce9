// The heap on large pages. A program's start fills its heap one fresh 4 KB
// page at a time, and each first touch is a page fault: about a thousand of
// them here, each costing the kernel far more than the few bytes written.
#pragma once

namespace vorlin::lib {

// Has the C library's heap grow in large steps that the kernel may back with
// 2 MB pages (transparent huge pages, where the system allows them when
// asked), and lets the allocations that follow begin on such a page. Call it
// once the display is open: opening it may start a helper process (SDL asks
// for a D-Bus session that way), and a large page touched before that is
// shared with the helper and falls back to 4 KB pages when next written.
// It changes nothing under the sanitizers, whose allocators are their own,
// nor where the C library is not glibc.
void UseLargeHeapPages();

} // namespace vorlin::lib
