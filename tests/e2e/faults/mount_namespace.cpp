/*
 * Changes what paths show to this process and its children by laying Linux mounts over them.
 * EnterPrivateMountNamespace has to succeed first: it sets the flag without which MakeReadOnly and
 * MountSmallDisk refuse. Release detaches the topmost mount on a path, even one in use, and
 * reports no failure.
 */
#include "mount_namespace.h"

#include <sched.h>
#include <sys/mount.h>

#include <fstream>
#include <string>

namespace nb::test {
namespace {
bool ready = false;
} // namespace

bool EnterPrivateMountNamespace() {
    // Private propagation keeps our mounts from leaking to the machine.
    ready = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ready;
}

bool MountNamespaceReady() { return ready; }

bool MakeReadOnly(const std::string& path) {
    if (!ready) return false;
    if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    // Linux ignores the read-only flag when a bind mount is first made, so it takes this second
    // call. If that fails, the writable bind is removed again.
    if (mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0) return true;
    umount2(path.c_str(), MNT_DETACH);
    return false;
}

void Release(const std::string& path) { umount2(path.c_str(), MNT_DETACH); }

bool MountSmallDisk(const std::string& path, long long bytes) {
    if (!ready) return false;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    return mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

void FillUp(const std::string& folder) {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string chunk(64 * 1024, 'x');
    // Stops after 4096 x 64 KiB = 256 MiB at the latest. Flushing each chunk makes a full disk
    // show at once.
    for (int k = 0; k < 4096 && filler.write(chunk.data(), chunk.size()); ++k) filler.flush();
}

} // namespace nb::test
