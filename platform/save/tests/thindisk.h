#pragma once
// Test support: a thin-provisioned disk that runs full under a file system that believes it has room,
// so that writing back what was written fails (EIO or ENOSPC at the flush) while the page cache goes on
// showing the new bytes: ext4 on a sparse image on a small tmpfs, through a loop device (root only,
// each step with the reason where this machine cannot take it).
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sys/tests/commandoutput.h"

class ThinDisk {
  public:
    // Mounts the disk on folder/disk, its image on folder/back.
    explicit ThinDisk(const std::string& folder) : back_(folder + "/back"), disk_(folder + "/disk") {
        std::filesystem::create_directories(back_);
        std::filesystem::create_directories(disk_);
        why_ = run("mount -t tmpfs -o size=8m tmpfs " + back_);
        if (!why_.empty()) {
            return;
        }
        backMounted_ = true;
        const std::string image = back_ + "/image";
        // No journal of the file system's own, and every table written now: only the file's new blocks
        // are left for the full disk to lose.
        why_ = run("truncate -s 64M " + image);
        why_ = why_.empty() ? run("mkfs.ext4 -q -F -O ^has_journal -E lazy_itable_init=0,nodiscard " + image)
                            : why_;
        if (!why_.empty()) {
            return;
        }
        int status = 0;
        loop_ = CommandOutput("timeout 20 losetup -f --show " + image + " 2>&1", &status);
        loop_.erase(loop_.find_last_not_of('\n') + 1);
        if (status != 0) {
            why_ = "no loop device can be set up here: " + loop_;
            loop_.clear();
            return;
        }
        why_ = mount();
    }
    ~ThinDisk() {
        if (filler_ >= 0) {
            ::close(filler_);
        }
        if (mounted_) {
            run("umount " + disk_);
        }
        if (!loop_.empty()) {
            run("losetup -d " + loop_);
        }
        if (backMounted_) {
            run("umount " + back_);
        }
    }
    ThinDisk(const ThinDisk&) = delete;
    ThinDisk& operator=(const ThinDisk&) = delete;

    // Empty when the disk is mounted, else why not.
    const std::string& whyNot() const { return why_; }
    const std::string& folder() const { return disk_; }

    // A file open for writing on the image's tmpfs, which fill() writes until the tmpfs is full: open
    // before the test gives up root, so that a child of another user fills it too.
    int filler() {
        if (filler_ < 0) {
            filler_ = ::open((back_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        }
        return filler_;
    }
    static void fill(int filler) {
        const std::string block(4096, 'f');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
    }

    // Whether a flush of new blocks written once the disk has run full fails here, as it does when the
    // kernel passes on the loop device's failed write-back: where it does not, nothing on this machine
    // can tell such a write lost, and a test of it proves nothing. Fills the disk: probe a disk of its
    // own.
    bool reportsALostWriteBack() {
        const std::string probe = disk_ + "/probe";
        const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || filler() < 0) {
            return false;
        }
        fill(filler_);
        const std::string bytes(2000000, 'p');
        const bool failed =
            ::pwrite(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()) || ::fsync(fd) != 0;
        ::close(fd);
        return failed;
    }

    // Takes the disk down, frees the tmpfs and mounts the disk again: the page cache is gone, and the
    // files read as the disk holds them, as after a reboot. Empty, or why not.
    std::string remount() {
        const std::string down = run("umount " + disk_);
        mounted_ = !down.empty();
        if (filler_ >= 0) {
            ::close(filler_);
            filler_ = -1;
        }
        std::filesystem::remove(back_ + "/filler");
        return down.empty() ? mount() : down;
    }

  private:
    static std::string run(const std::string& command) {
        int status = 0;
        const std::string output = CommandOutput("timeout 20 " + command + " 2>&1", &status);
        return status == 0 ? "" : command + ": " + (output.empty() ? "failed" : output);
    }
    std::string mount() {
        const std::string why = run("mount " + loop_ + " " + disk_);
        mounted_ = why.empty();
        return why;
    }

    std::string back_;
    std::string disk_;
    std::string loop_;
    std::string why_;
    bool backMounted_ = false;
    bool mounted_ = false;
    int filler_ = -1;
};
