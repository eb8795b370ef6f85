/*
 * Checks the look-ups against a FakeMachine, and the two text parsers against literal inputs. Most
 * tests change the machine after taking its system and expect the next call to see the change.
 */
#include "launcher/lookup.h"

#include <gtest/gtest.h>

#include "fake_system.h"

TEST(ExecProgram, TakesTheFirstWordWithoutQuotesEscapesOrFieldCodes) {
    struct Case {
        const char* exec;
        const char* program;
    };
    // Each case pairs an Exec value, written with C++ escapes, with the program expected from it.
    const Case cases[] = {
        {"evince %U", "evince"},
        {"/usr/bin/okular %U", "/usr/bin/okular"},
        {"\"/opt/My Viewer/bin/view\" --fullscreen %f", "/opt/My Viewer/bin/view"},
        {"\"/opt/say \\\"hi\\\"/view\" %f", "/opt/say \"hi\"/view"},  // escapes inside quotes
        {"\"/opt/unclosed quote", "/opt/unclosed quote"},
        {"/opt/My Viewer/bin/view %f", "/opt/My"},                // unquoted: cut at the first blank
        {"\"/opt/My\\sViewer/view\" %f", "/opt/My Viewer/view"},  // \s of the file's string escapes
        {"  atril", "atril"},
        {"view%U", "view"},
        {"100%%view", "100%view"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(execProgram(c.exec), c.program) << c.exec;
    }
}

TEST(DesktopEntryExec, ReadsTheExecKeyOfTheMainGroupOnly) {
    EXPECT_EQ(desktopEntryExec("[Desktop Entry]\nName=Viewer\nExec = view %U\n"), "view %U");
    // CRLF line ends are trimmed, and TryExec is not taken for Exec.
    EXPECT_EQ(desktopEntryExec("[Desktop Entry]\r\nTryExec=try\r\nExec=view %U\r\n"), "view %U");
    // An action's Exec is not the program that opens the file.
    EXPECT_EQ(desktopEntryExec("[Desktop Action New]\nExec=other\n[Desktop Entry]\nExec=view\n"), "view");
    // The Exec under a later action group is ignored because that header leaves the main group.
    EXPECT_EQ(desktopEntryExec("[Desktop Entry]\nName=Viewer\n[Desktop Action New]\nExec=other\n"),
              std::nullopt);
    EXPECT_EQ(desktopEntryExec("[Desktop Entry]\n# Exec=commented\nExecutable=x\n"), std::nullopt);
    EXPECT_EQ(desktopEntryExec(""), std::nullopt);
}

TEST(ResolveProgram, SearchesPathInOrderForExecutablesOnly) {
    FakeMachine m;
    // "/second/" checks that joinPath adds no second slash.
    m.env["PATH"] = "/first:/second/:/third";
    m.executables = {"/second/view", "/third/view", "/third/other"};
    // A file that exists but is not executable is skipped, so the search goes on to /second.
    m.files["/first/view"] = "not executable";
    const LauncherSystem s = m.system();
    EXPECT_EQ(resolveProgram("view", s), "/second/view");
    EXPECT_EQ(resolveProgram("other", s), "/third/other");
    EXPECT_EQ(resolveProgram("missing", s), std::nullopt);
    EXPECT_EQ(resolveProgram("", s), std::nullopt);
    // A path is taken as it stands, never searched.
    EXPECT_EQ(resolveProgram("/third/view", s), "/third/view");
    // With a '/' the name is not searched, so a non-executable path gives nothing.
    EXPECT_EQ(resolveProgram("/first/view", s), std::nullopt);

    // m.system() is not called again: the lambdas read the machine's current tables.
    m.env["PATH"] = "/first::/third";  // an empty entry is the current folder
    m.executables.insert("./here");
    EXPECT_EQ(resolveProgram("here", s), "./here");

    // Without PATH, the fallback /usr/bin:/bin is searched.
    m.env.erase("PATH");
    m.executables.insert("/bin/view");
    EXPECT_EQ(resolveProgram("view", s), "/bin/view");
}

TEST(FindDesktopFile, LooksInDataHomeThenDataDirs) {
    FakeMachine m;
    m.env["HOME"] = "/home/judge";
    m.files["/home/judge/.local/share/applications/view.desktop"] = "";
    m.files["/usr/share/applications/view.desktop"] = "";
    m.files["/usr/share/applications/sys.desktop"] = "";
    m.files["/data/b/applications/sys.desktop"] = "";
    const LauncherSystem s = m.system();
    // Defaults: ~/.local/share, then /usr/local/share and /usr/share.
    EXPECT_EQ(findDesktopFile("view.desktop", s), "/home/judge/.local/share/applications/view.desktop");
    // sys.desktop lies only under /usr/share, and /usr/local/share holds no such file.
    EXPECT_EQ(findDesktopFile("sys.desktop", s), "/usr/share/applications/sys.desktop");

    m.env["XDG_DATA_HOME"] = "/data/home";
    // The empty entry is dropped, and the trailing slash of /data/b/ is not doubled.
    m.env["XDG_DATA_DIRS"] = "/data/a::/data/b/";
    m.files["/data/home/applications/view.desktop"] = "";
    // XDG_DATA_HOME replaces the ~/.local/share default, which still holds view.desktop.
    EXPECT_EQ(findDesktopFile("view.desktop", s), "/data/home/applications/view.desktop");
    EXPECT_EQ(findDesktopFile("sys.desktop", s), "/data/b/applications/sys.desktop");
    EXPECT_EQ(findDesktopFile("none.desktop", s), std::nullopt);
    // An id is a file name, never a path out of the applications folders.
    m.files["/data/b/secret"] = "";
    // A file does exist at /data/b/secret, which the id could reach from /data/b/applications.
    EXPECT_EQ(findDesktopFile("../secret", s), std::nullopt);
    EXPECT_EQ(findDesktopFile("", s), std::nullopt);
}

TEST(FindJava, PrefersAnExecutableJavaHomeThenPath) {
    FakeMachine m;
    m.env["PATH"] = "/usr/bin";
    const LauncherSystem s = m.system();

    // With neither JAVA_HOME nor java on PATH, the result names plain java.
    JavaLookup java = findJava(s);
    EXPECT_EQ(java.path, std::nullopt);
    EXPECT_EQ(java.tried, "java");

    m.executables.insert("/usr/bin/java");
    java = findJava(s);
    EXPECT_EQ(java.path, "/usr/bin/java");
    EXPECT_FALSE(java.fromJavaHome);

    m.env["JAVA_HOME"] = "/opt/jre/";
    // JAVA_HOME's java exists but cannot run, so PATH's java is used.
    m.files["/opt/jre/bin/java"] = "not executable";
    java = findJava(s);
    EXPECT_EQ(java.path, "/usr/bin/java");

    m.executables.insert("/opt/jre/bin/java");
    java = findJava(s);
    EXPECT_EQ(java.path, "/opt/jre/bin/java");
    EXPECT_TRUE(java.fromJavaHome);

    m.executables.clear();
    java = findJava(s);
    EXPECT_EQ(java.path, std::nullopt);
    EXPECT_EQ(java.tried, "/opt/jre/bin/java");  // the runtime that JAVA_HOME promised
}

TEST(FillerArchivePath, BesideTheProgramElseTheCurrentFolderElseTheBareName) {
    FakeMachine m;
    const LauncherSystem s = m.system();
    // The default program path has a folder, so the archive sits beside the program.
    EXPECT_EQ(fillerArchivePath(s), "/opt/scorvane/Quillet.jar");
    m.programPath = "/pendrel";
    EXPECT_EQ(fillerArchivePath(s), "/Quillet.jar");
    m.programPath = "pendrel";
    // A program path without '/' falls back to the current folder.
    EXPECT_EQ(fillerArchivePath(s), "/home/judge/Quillet.jar");
    m.programPath.clear();
    m.currentFolder = "/";
    // An empty program path also falls back, and joinPath adds no slash after "/".
    EXPECT_EQ(fillerArchivePath(s), "/Quillet.jar");
    m.currentFolder.reset();
    // With no folder known either, only the bare archive name remains.
    EXPECT_EQ(fillerArchivePath(s), "Quillet.jar");
}
