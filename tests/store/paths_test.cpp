/*
 * Tests how DOS names from the start list become host paths. SetWorkspaceDirs takes the start
 * list's host path and sets the start directory to its folder and the root to that folder's
 * parent, unless a root is given. HostPath then sends names with a drive letter, backslash or
 * slash to the root and bare names to the start directory, and matches existing entries whatever
 * their case. ResolveHostDirectory followed by HostPathIn must give the same path as HostPath. The
 * last tests cover name cutting, symbol checks and the DiskFileSystem write and append calls.
 */
#include "store/paths.h"

#include <gtest/gtest.h>

#include "store/filesystem.h"
#include "workspace_fixture.h"

namespace zem {
namespace {

using testing_support::TempDir;

// With no explicit root, ROOT/ZEM2W/START.ZEM gives ZEM2W as the start directory and ROOT as the
// root. An empty name maps to an empty path, not to a directory.
TEST(Paths, DosNamesResolveAgainstRootAndStartDirectory) {
    TempDir dir;
    dir.Write("ZEM2W/START.ZEM", "");
    Store st;
    SetWorkspaceDirs(st, dir.Path("ZEM2W/START.ZEM"), "");
    EXPECT_EQ(st.startDir, dir.Path("ZEM2W"));
    EXPECT_EQ(st.rootDir, dir.Path());
    EXPECT_EQ(HostPath(st, "\\ZEM2W\\DATA\\IBM.DAT"), dir.Path("ZEM2W/DATA/IBM.DAT"));
    EXPECT_EQ(HostPath(st, "C:\\ZEM2W\\LOG.ZEM"), dir.Path("ZEM2W/LOG.ZEM"));
    EXPECT_EQ(HostPath(st, "/ZEM2W/LOG.ZEM"), dir.Path("ZEM2W/LOG.ZEM"));
    EXPECT_EQ(HostPath(st, "INDEX.DAT"), dir.Path("ZEM2W/INDEX.DAT"));
    EXPECT_EQ(HostPath(st, ""), "");
}

// A non-empty second argument replaces the root taken from the start list's parent, so rooted
// names land under it.
TEST(Paths, ExplicitRootWins) {
    TempDir dir;
    Store st;
    SetWorkspaceDirs(st, dir.Path("a/START.ZEM"), dir.Path("drive"));
    EXPECT_EQ(HostPath(st, "\\X\\Y"), dir.Path("drive/X/Y"));
}

TEST(Paths, ExistingFilesMatchIgnoringCase) {
    TempDir dir;
    dir.Write("zem2w/data/ibm.dat", "x");
    Store st;
    SetWorkspaceDirs(st, dir.Path("zem2w/start.zem"), "");
    EXPECT_EQ(HostPath(st, "\\ZEM2W\\DATA\\IBM.DAT"), dir.Path("zem2w/data/ibm.dat"));
    // A new file in an existing directory keeps its own name; the directories still match.
    EXPECT_EQ(HostPath(st, "\\ZEM2W\\DATA\\NEW.DAT"), dir.Path("zem2w/data/NEW.DAT"));
    // No part of \NONE exists on disk, so each part keeps the spelling it was given.
    EXPECT_EQ(HostPath(st, "\\NONE\\DATA\\NEW.DAT"), dir.Path("NONE/DATA/NEW.DAT"));
}

// Covers a rooted name, a drive-prefixed name in other case, a relative name, a missing directory,
// more parent steps than there are levels, the current directory, the root alone and a bare drive.
// Each directory is resolved once and must then place every name exactly where a full HostPath
// call would, including a case variant of an existing file and a name with two dots.
TEST(Paths, AFileInAResolvedDirectoryIsWhereHostPathPutsIt) {
    TempDir dir;
    dir.Write("zem2w/data/ibm.dat", "x");
    dir.Write("zem2w/start.zem", "");
    Store st;
    SetWorkspaceDirs(st, dir.Path("zem2w/start.zem"), "");
    for (const char* dosDir : {"\\ZEM2W\\DATA\\", "C:\\zem2w\\Data\\", "DATA\\", "\\NONE\\DATA\\",
                               "..\\..\\..\\ZEM2W\\DATA\\", ".\\", "\\", "C:"}) {
        const HostDirectory resolved = ResolveHostDirectory(st, dosDir);
        for (const std::string name : {"IBM.DAT", "ibm.dat", "NEW.DAT", "BRK.A.DAT"})
            EXPECT_EQ(HostPathIn(resolved, name), HostPath(st, dosDir + name))
                << dosDir << " " << name;
    }
}

// CutName keeps the text up to the first blank and at most 30 characters. DirectorySlotName adds
// the trailing backslash. SymbolStem drops trailing blanks and keeps at most 7 characters. Symbols
// that cannot name a file of their own are rejected, while inner dots, a name of three dots and
// hyphens pass.
TEST(Paths, NamesAndSymbolsAreCutAndChecked) {
    EXPECT_EQ(CutName("\\ZEM2W\\X.ZEM rest"), "\\ZEM2W\\X.ZEM");
    EXPECT_EQ(CutName(std::string(40, 'A')).size(), 30u);
    Store st;
    st.fileNames[kDataDir] = "\\D";
    EXPECT_EQ(DirectorySlotName(st, kDataDir), "\\D\\");
    EXPECT_EQ(SymbolStem("IBM    "), "IBM");
    EXPECT_EQ(SymbolStem("ABCDEFGHI"), "ABCDEFG");
    for (const char* bad : {"", ".", "..", "A/B", "A\\B", "C:", "A\x01"})
        EXPECT_FALSE(SymbolSafeForPath(bad)) << bad;
    for (const char* good : {"IBM", "BRK.A", "...", "T-X"})
        EXPECT_TRUE(SymbolSafeForPath(good)) << good;
}

// After a successful write the target is the only entry, so no temporary remains. A missing parent
// directory makes the write fail. ReadFile gives nullopt both for a missing path and for a
// directory.
TEST(FileSystem, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    dir.Write("f.txt", "old");
    DiskFileSystem disk;
    ASSERT_TRUE(disk.WriteFileAtomic(dir.Path("f.txt"), "new\r\n"));
    EXPECT_EQ(dir.Read("f.txt"), "new\r\n");
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
    EXPECT_FALSE(disk.WriteFileAtomic(dir.Path("missing/dir/f.txt"), "x"));
    EXPECT_EQ(disk.ReadFile(dir.Path("nothing"), 100), std::nullopt);
    EXPECT_EQ(disk.ReadFile(dir.Path(), 100), std::nullopt);  // a directory is not a file
}

// The first call creates the file. Passing true for the third argument empties the file before
// writing, so "a" then "b" gives "ab", and then "c" alone leaves "c".
TEST(FileSystem, AppendCreatesAppendsAndTruncates) {
    TempDir dir;
    DiskFileSystem disk;
    ASSERT_TRUE(disk.AppendFile(dir.Path("log"), "a", false));
    ASSERT_TRUE(disk.AppendFile(dir.Path("log"), "b", false));
    EXPECT_EQ(dir.Read("log"), "ab");
    ASSERT_TRUE(disk.AppendFile(dir.Path("log"), "c", true));
    EXPECT_EQ(dir.Read("log"), "c");
}

}  // namespace
}  // namespace zem
