// Watches one folder for changes (inotify) on a worker thread of its own and
// reports each burst of changes through a delivery function, which runs the
// report on the user-interface thread and returns when it has run there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace vorlin::shell {

// What counts as a change, as bits.
enum NotifyFilter : uint32_t {
    nfFileNameChange = 0x1, nfDirNameChange = 0x2, nfAttributeChange = 0x4, nfSizeChange = 0x8,
    nfWriteChange = 0x10, nfSecurityChange = 0x100
};

// Runs a call where it belongs and returns when it has run (false: dropped).
using Deliver = std::function<bool(std::function<void()>)>;

class ChangeNotifier {
public:
    // Starts watching at once; a folder that cannot be watched reports nothing.
    ChangeNotifier(std::filesystem::path folder, uint32_t filters, std::function<void()> onChange, Deliver deliver);
    // Stops the worker; a report already on its way is not run any more.
    ~ChangeNotifier();
    ChangeNotifier(const ChangeNotifier&) = delete;
    ChangeNotifier& operator=(const ChangeNotifier&) = delete;

    // Watches another folder (or with other filters) from the next wake-up on.
    void SetFolder(std::filesystem::path folder, uint32_t filters);
    bool Watching() const;

    struct Shared;

private:
    std::shared_ptr<Shared> fShared;
};

} // namespace vorlin::shell
