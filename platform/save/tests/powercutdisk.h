#pragma once
// Test support: a disk whose power is cut at an instant (root only, with the reason where this machine
// cannot take a step). ext4 on an image through a loop device, mounted with the periodic commit put off
// ten minutes, so that the image holds what the programs flushed and little else; cut() copies the
// image as it stands at once, and restart() mounts that copy as the restarted computer finds its disk.
// Either disk may be seen through a view of one fixed owner (bindfs), as a share mounted with uid= is.
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/save/tests/mountedshare.h"
#include "platform/sys/tests/commandoutput.h"

class PowerCutDisk {
  public:
    // The disk on folder/disk, its image folder/disk.img.
    explicit PowerCutDisk(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        if (::geteuid() != 0) {
            why_ = "only root mounts a disk; run the suite as root";
            return;
        }
        for (const char* tool : {"mkfs.ext4", "losetup"}) {
            if (!mountedshare::haveTool(tool)) {
                why_ = std::string(tool) + " is not installed (e2fsprogs, mount)";
                return;
            }
        }
        const std::string image = folder_ + "/disk.img";
        why_ = mountedshare::run("truncate -s 16M " + image);
        why_ = why_.empty() ? mountedshare::run("mkfs.ext4 -q -F " + image) : why_;
        why_ = why_.empty() ? mountImage(image, disk(), "commit=600") : why_;
    }
    ~PowerCutDisk() {
        for (auto view = views_.rbegin(); view != views_.rend(); ++view) {
            mountedshare::run("fusermount -u " + *view);
        }
        for (auto at = mounted_.rbegin(); at != mounted_.rend(); ++at) {
            mountedshare::run("umount " + at->first);
            mountedshare::run("losetup -d " + at->second);
        }
    }
    PowerCutDisk(const PowerCutDisk&) = delete;
    PowerCutDisk& operator=(const PowerCutDisk&) = delete;

    // Empty when the disk is mounted, else why not.
    const std::string& whyNot() const { return why_; }
    // The disk as the computer sees it while it runs, and as it finds it after the restart.
    std::string disk() const { return folder_ + "/disk"; }
    std::string restarted() const { return folder_ + "/restarted"; }

    // Writes what this process has written to the disk so far: what a test lays out before the save.
    void settle() const { mountedshare::run("sync -f " + disk()); }

    // The power goes: the image as it stands now is the disk the restart finds. "" or why not.
    std::string cut() const {
        return mountedshare::run("cp --sparse=always " + folder_ + "/disk.img " + folder_ + "/cut.img");
    }
    // The computer starts again from the disk cut() kept: "" or why not.
    std::string restart() { return mountImage(folder_ + "/cut.img", restarted(), "defaults"); }

    // A view of folder in which every file is owner's, of root's group, mode 0777, as a share mounted
    // with a fixed owner shows them: its path, "" with why set where it cannot be mounted.
    std::string viewOf(const std::string& folder, uid_t owner, std::string& why) {
        if (::access("/dev/fuse", R_OK | W_OK) != 0 || !mountedshare::haveTool("bindfs")) {
            why = "no bindfs here (/dev/fuse, bindfs)";
            return "";
        }
        const std::string view = folder + ".view";
        std::filesystem::create_directory(view);
        why = mountedshare::run("bindfs --force-user=" + std::to_string(owner) +
                                " --force-group=0 --perms=0777 -o allow_other " + folder + " " + view);
        if (!why.empty()) {
            return "";
        }
        views_.push_back(view);
        return view;
    }

  private:
    std::string mountImage(const std::string& image, const std::string& at, const std::string& options) {
        std::filesystem::create_directory(at);
        int status = 0;
        std::string loop = CommandOutput("timeout 20 losetup -f --show " + image + " 2>&1", &status);
        loop.erase(loop.find_last_not_of('\n') + 1);
        if (status != 0 || loop.empty()) {
            return "no loop device can be set up here: " + loop;
        }
        if (std::string why = mountedshare::run("mount -o " + options + " " + loop + " " + at);
            !why.empty()) {
            mountedshare::run("losetup -d " + loop);
            return why;
        }
        mounted_.emplace_back(at, loop);
        return {};
    }

    std::string folder_;
    std::string why_;
    std::vector<std::pair<std::string, std::string>> mounted_;  // mount point, loop device
    std::vector<std::string> views_;
};
