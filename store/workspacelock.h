#pragma once
// One writer per workspace. Every program that may write a workspace holds an exclusive lock on
// the lock file LOCK.ZEM in the start list's directory for as long as it may write: the
// workstation for its whole run, a writing zem command for its run. The lock is an flock, so
// the kernel releases it when the holder ends, killed or not. The holder writes its program
// name and process id into the file, so that a program kept out can say who holds it.
// Programs that only read a workspace take no lock (they write nothing).
// The file's layout: docs/formats/lockfile.md.

#include <functional>
#include <string>
#include <string_view>

namespace zem {

inline constexpr const char* kLockFileName = "LOCK.ZEM";

// The seconds a writer waits for the lock before it gives up: $ZEM_LOCK_WAIT (0 to 3600), else
// kDefaultLockWaitSeconds.
inline constexpr int kDefaultLockWaitSeconds = 30;
int LockWaitSeconds();

class WorkspaceLock {
  public:
    enum class Result { kLocked, kHeld, kFailed };

    WorkspaceLock() = default;
    ~WorkspaceLock();
    WorkspaceLock(const WorkspaceLock&) = delete;
    WorkspaceLock& operator=(const WorkspaceLock&) = delete;
    WorkspaceLock(WorkspaceLock&& other) noexcept;
    WorkspaceLock& operator=(WorkspaceLock&& other) noexcept;

    // One attempt to lock the workspace whose start list lies in dir, for program (e.g.
    // "zemwin", "zem update"). kHeld: another process holds it (Holder() names it); kFailed:
    // the lock file cannot be opened or created (Problem() says why).
    Result TryLock(const std::string& dir, std::string_view program);
    // Tries until locked or waitSeconds have passed; onWait is called once, with the holder,
    // when the first attempt finds the lock held and there is time to wait.
    Result Lock(const std::string& dir, std::string_view program, int waitSeconds,
                const std::function<void(const std::string& holder)>& onWait = {});
    void Release();

    bool held() const { return fd_ >= 0; }
    // The holder as its record names it: "zemwin (process 1234)"; "another program" when the
    // record is missing or unreadable.
    const std::string& Holder() const { return holder_; }
    const std::string& Problem() const { return problem_; }

  private:
    int fd_ = -1;
    std::string holder_;
    std::string problem_;
};

// The lock file of the workspace whose start list lies in dir.
std::string LockFilePath(const std::string& dir);
// "zemwin (process 1234)" from a lock file's record "zemwin 1234"; "another program" otherwise.
std::string HolderFromRecord(std::string_view record);

}  // namespace zem
