// Runs the real pendrel program in a scratch folder with a fake java, fake viewers, a fake xdg-mime
// and desktop entries of its own.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// exitCode stays -1 when pendrel could not be started or did not end with a normal exit.
struct Result {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A missing file reads as an empty string, which javaArgs relies on when java never ran.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parent folders are created first, so callers can name deep paths such as
// data-home/applications/<id> directly.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The exact standard output expected whenever the command line is wrong.
const char* const kUsage = "Usage: pendrel.exe [-d] <Filename>\n       -d : enables debug information.\n";

class Pendrel : public ::testing::Test {
  protected:
    // The scratch root is unique per process id and test name, so tests running side by side never
    // share files. The remove_all clears anything left there by an earlier run.
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root_ = fs::temp_directory_path() / ("scorvane_pendrel_" + std::to_string(::getpid()) + "_" + test);
        fs::remove_all(root_);
        // A copy, not a link: the program finds its archive beside its own file.
        fs::create_directories(root_ / "app");
        fs::copy_file(PENDREL_PROGRAM, program());
        // An empty file is enough, because the fake java never opens it.
        writeFile(root_ / "app" / "Quillet.jar", "");
        fs::create_directories(root_ / "work");
        fs::create_directories(root_ / "home");
        // The fake java lists its arguments, one a line, and ends with a status of its own.
        addProgram("java", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                               (root_ / "java-args").string() + "'\nexit 7\n");
        // The fake xdg-mime notes that it was asked and answers what the test put in its file.
        // Shell built-ins only: PATH holds nothing but the fake programs.
        const std::string answer = (root_ / "pdf-application").string();
        addProgram("xdg-mime", ": > '" + (root_ / "xdg-mime-asked").string() + "'\nif [ -f '" + answer +
                                   "' ]; then read -r id < '" + answer + "'; printf '%s\\n' \"$id\"; fi\n");
        // The child gets exactly env_ and nothing else, so PATH holds only the fake programs. The
        // program can therefore find java, xdg-mime and the viewers only among them.
        env_["PATH"] = bin().string();
        env_["HOME"] = (root_ / "home").string();
        env_["XDG_DATA_HOME"] = dataHome().string();
        env_["XDG_DATA_DIRS"] = (root_ / "data-dirs").string();
        // Sanitizer settings of the test runner are passed on, so an instrumented pendrel behaves
        // as the runner asked.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (const char* value = std::getenv(name)) {
                env_[name] = value;
            }
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path program() const { return root_ / "app" / "pendrel"; }
    fs::path bin() const { return root_ / "bin"; }
    fs::path dataHome() const { return root_ / "data-home"; }
    std::string archive() const { return (root_ / "app" / "Quillet.jar").string(); }

    // With no folder the script goes into bin, which is on PATH. Another folder keeps it off PATH,
    // so only an absolute path reaches it. The full path is returned for building expected values.
    std::string addProgram(const std::string& name, const std::string& body, const fs::path& folder = {}) {
        const fs::path path = (folder.empty() ? bin() : folder) / name;
        writeFile(path, "#!/bin/sh\n" + body);
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
        return path.string();
    }
    // A viewer only has to exist and be executable; its body just exits 0.
    std::string addViewer(const std::string& name, const fs::path& folder = {}) {
        return addProgram(name, "exit 0\n", folder);
    }
    // Writes the id the fake xdg-mime will print. A non-empty exec also writes a desktop entry
    // under data-home/applications. An empty exec leaves the id with no desktop file behind it.
    void answerPdfApplication(const std::string& id, const std::string& exec) {
        writeFile(root_ / "pdf-application", id + "\n");
        if (!exec.empty()) {
            writeFile(dataHome() / "applications" / id,
                      "[Desktop Entry]\nType=Application\nExec=" + exec + "\n");
        }
    }

    // Runs the copied program in the work folder with exactly the fixture's environment.
    Result run(const std::vector<std::string>& args) {
        // argv[0] is the absolute path of the copy, which is also the prefix expected in the
        // program's option complaints.
        std::vector<std::string> argv = {program().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> envText;
        for (const auto& [name, value] : env_) {
            envText.push_back(name + "=" + value);
        }
        // argp and envp point into the strings of argv and envText, so those vectors must stay
        // unchanged until posix_spawn returns. Both lists end with a null pointer, as the exec
        // family requires.
        std::vector<char*> argp, envp;
        for (std::string& a : argv) {
            argp.push_back(a.data());
        }
        for (std::string& e : envText) {
            envp.push_back(e.data());
        }
        argp.push_back(nullptr);
        envp.push_back(nullptr);

        const std::string outPath = (root_ / "stdout").string(), errPath = (root_ / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Both streams go to files that are truncated on each spawn, so a Result holds only this
        // run's output.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The child starts in the work folder, so a relative script name and a Quillet.jar placed
        // in the current folder are seen from there.
        posix_spawn_file_actions_addchdir_np(&actions, (root_ / "work").c_str());
        pid_t pid = 0;
        // posix_spawn does no PATH search, and none is needed here because argp[0] is absolute. A
        // non-zero rc is an error number.
        const int rc = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        Result result;
        if (rc != 0) {
            ADD_FAILURE() << "pendrel could not be started: " << rc;
            return result;
        }
        int status = 0;
        // This blocks until pendrel exits; pendrel in turn waits for the fake java.
        waitpid(pid, &status, 0);
        // A child ended by a signal reports -1 rather than a status.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readFile(outPath);
        result.err = readFile(errPath);
        return result;
    }

    // The arguments the fake java received; empty when it never ran.
    std::vector<std::string> javaArgs() const {
        // The fake java writes one argument per line, so an argument containing a newline would
        // come back as two entries.
        std::vector<std::string> args;
        std::istringstream in(readFile(root_ / "java-args"));
        for (std::string line; std::getline(in, line);) {
            args.push_back(line);
        }
        return args;
    }
    // java-args is not removed between runs within one test. Once the fake java has run, this
    // stays true for the rest of that test.
    bool javaRan() const { return fs::exists(root_ / "java-args"); }
    bool pdfApplicationAsked() const { return fs::exists(root_ / "xdg-mime-asked"); }

    fs::path root_;
    std::map<std::string, std::string> env_;
};

// Each command line here is wrong: no script, two scripts, an option after the script, or an
// option alone. Each one must print the usage, exit 1, and neither ask xdg-mime nor start java.
TEST_F(Pendrel, AWrongCommandLineShowsTheUsageAndLooksNothingUp) {
    addViewer("evince");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"a.sod", "b.sod"}, {"a.sod", "-d"}, {"-d"}}) {
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, kUsage);
        // Only the lone "-d" is read as an option. In "a.sod -d" the options have already ended at
        // "a.sod", so no debug line appears.
        EXPECT_EQ(r.err, args == std::vector<std::string>{"-d"} ? "Debuggin enabled...\n" : "");
    }
    EXPECT_FALSE(pdfApplicationAsked());
    EXPECT_FALSE(javaRan());
}

// No xdg-mime answer exists, so "Key .pdf NOT FOUND" goes to standard output and evince on PATH is
// chosen. The fake java exits 7, yet pendrel exits 0.
TEST_F(Pendrel, StartsTheFillerWithTheScriptAsOneArgumentAndWaitsForIt) {
    const std::string evince = addViewer("evince");
    // Blanks, quotes and shell syntax stay part of the one argument.
    const std::string script = (root_ / "champ 1" / "it's \"roller\"; $(touch x).sod").string();
    const Result r = run({script});
    EXPECT_EQ(r.exitCode, 0);  // the filler's own exit status is not passed on
    EXPECT_EQ(r.out, "Key .pdf NOT FOUND\n");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(pdfApplicationAsked());
    EXPECT_EQ(javaArgs(), (std::vector<std::string>{"-Dpdf.viewer=" + evince, "-jar", archive(), script}));
    // Had a shell expanded the script name, $(touch x) would have created x in the child's work
    // folder.
    EXPECT_FALSE(fs::exists(root_ / "work" / "x"));
}

// The viewer's path contains a blank and lies off PATH. Only the quoting in the desktop entry's
// Exec= keeps it whole.
TEST_F(Pendrel, DebugOptionTracesEveryStep) {
    const std::string viewer = addViewer("my view", root_ / "opt");
    answerPdfApplication("view.desktop", "\"" + viewer + "\" %U");
    const std::string java = (bin() / "java").string();
    const Result r = run({"-d", "roller.sod"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    // argc 3 counts the program plus two arguments, and optind 2 is the index of the script. Each
    // later line traces one step: the xdg-mime answer, the desktop file, its Exec= line, the
    // chosen viewer, and the final java command line.
    EXPECT_EQ(r.err,
              "Debuggin enabled...\n"
              "argc 3\n"
              "optind 2\n"
              "roller.sod\n"
              ".pdf = view.desktop\n" +
                  (dataHome() / "applications" / "view.desktop").string() + "\n\"" + viewer +
                  "\" %U\n"
                  "szAcroHelper2 \"" +
                  viewer + "\"\nSearching for file " + viewer + " ...\nMimeType for .pdf is valid " + viewer +
                  " ...\njava.exe is defined " + java + " ...\n\"" + java + "\" -Dpdf.viewer=\"" + viewer +
                  "\" -jar \"" + archive() + "\" \"roller.sod\"\n");
    EXPECT_EQ(javaArgs(),
              (std::vector<std::string>{"-Dpdf.viewer=" + viewer, "-jar", archive(), "roller.sod"}));
}

// The cases show the order of preference: the desktop entry's program, then PDF_VIEWER, then a
// fixed list of common viewers. In that list okular comes before qpdfview, and mupdf and atril
// come before xdg-open. A choice that does not exist falls through to the next source. With
// nothing found, java still starts, with an empty viewer.
TEST_F(Pendrel, ChoosesTheViewerInItsOrderOfPreference) {
    struct Case {
        const char* name;
        const char* pdfApplication;  // xdg-mime's answer, "" for none
        const char* exec;            // the desktop entry's Exec=, "" for no desktop file
        const char* pdfViewer;       // PDF_VIEWER, nullptr for unset
        std::vector<const char*> onPath;
        const char* chosen;  // relative to the scratch folder, "" for none
        const char* out;
    };
    const Case cases[] = {
        {"desktop first",
         "view.desktop",
         "viewer %U",
         "okular",
         {"viewer", "okular", "evince"},
         "bin/viewer",
         ""},
        {"desktop path", "view.desktop", "@/opt/viewer --single %f", "okular", {"okular"}, "opt/viewer", ""},
        {"desktop program missing",
         "view.desktop",
         "gone %U",
         "okular",
         {"okular", "evince"},
         "bin/okular",
         ""},
        {"unquoted blank cuts the path",
         "view.desktop",
         "@/opt/my view %U",
         nullptr,
         {"atril", "xdg-open"},
         "bin/atril",
         ""},
        {"no desktop file",
         "none.desktop",
         "",
         nullptr,
         {"evince"},
         "bin/evince",
         "KEY none.desktop NOT FOUND\n"},
        {"PDF_VIEWER as a path", "", "", "@/opt/viewer", {"evince"}, "opt/viewer", "Key .pdf NOT FOUND\n"},
        {"PDF_VIEWER missing", "", "", "gone", {"mupdf", "xdg-open"}, "bin/mupdf", "Key .pdf NOT FOUND\n"},
        {"common viewers in order",
         "",
         "",
         "",
         {"xdg-open", "qpdfview", "okular"},
         "bin/okular",
         "Key .pdf NOT FOUND\n"},
        {"no viewer at all", "", "", nullptr, {}, "", "Key .pdf NOT FOUND\n"},
    };
    const std::string root = root_.string();
    // A leading '@' is replaced by the scratch root: "@/opt/viewer" becomes root + "/opt/viewer".
    // rfind('@', 0) == 0 tests only the first character.
    const auto expand = [&](const char* text) {
        std::string s(text);
        return s.rfind('@', 0) == 0 ? root + s.substr(1) : s;
    };
    // Both viewers in opt stay for every case and are never on PATH.
    addViewer("viewer", root_ / "opt");
    addViewer("my view", root_ / "opt");  // there, but the unquoted Exec= names "/.../opt/my"
    // Each case first removes the previous case's viewers, desktop files, xdg-mime answer and
    // PDF_VIEWER, so no case sees another's setup. java and xdg-mime stay in bin throughout.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* viewer : {"viewer", "okular", "evince", "atril", "qpdfview", "mupdf", "xdg-open"}) {
            fs::remove(bin() / viewer);
        }
        fs::remove_all(dataHome());
        fs::remove(root_ / "pdf-application");
        for (const char* viewer : c.onPath) {
            addViewer(viewer);
        }
        // An empty id writes no answer file, so the fake xdg-mime prints nothing.
        if (*c.pdfApplication != '\0') {
            answerPdfApplication(c.pdfApplication, expand(c.exec));
        }
        env_.erase("PDF_VIEWER");
        if (c.pdfViewer != nullptr) {
            env_["PDF_VIEWER"] = expand(c.pdfViewer);
        }
        const Result r = run({"x.sod"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
        // No choice expects "-Dpdf.viewer=" with nothing after the equals sign.
        const std::string chosen = *c.chosen != '\0' ? (root_ / c.chosen).string() : "";
        EXPECT_EQ(javaArgs(),
                  (std::vector<std::string>{"-Dpdf.viewer=" + chosen, "-jar", archive(), "x.sod"}));
    }
}

TEST_F(Pendrel, PrefersJavaHomeAndStopsWithoutAJavaRuntime) {
    const fs::path jre = root_ / "jre";
    fs::create_directories(jre / "bin");
    // The fake java is moved out of PATH but kept at the root, so later steps can copy it back.
    fs::rename(bin() / "java", root_ / "java");

    Result r = run({"x.sod"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "JAVA.EXE 1.4.x not found!\njava\n");
    EXPECT_FALSE(javaRan());

    env_["JAVA_HOME"] = jre.string();
    r = run({"x.sod"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "JAVA.EXE 1.4.x not found!\n" + (jre / "bin" / "java").string() + "\n");

    // A JAVA_HOME without a runtime falls back to java on PATH; one with a runtime wins over it.
    fs::copy_file(root_ / "java", bin() / "java");
    // The "-d" trace names the java that was picked, which is how these two runs tell the two
    // runtimes apart.
    r = run({"-d", "x.sod"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("java.exe is defined " + (bin() / "java").string() + " ...\n"), std::string::npos);

    fs::copy_file(root_ / "java", jre / "bin" / "java");
    r = run({"-d", "x.sod"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("java.exe is defined " + (jre / "bin" / "java").string() + " ...\n"),
              std::string::npos);
}

TEST_F(Pendrel, StopsWithoutTheArchiveBesideTheProgram) {
    // One in the current folder does not count: the program's own folder is known.
    fs::rename(archive(), root_ / "work" / "Quillet.jar");
    const Result r = run({"x.sod"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Java library " + archive() + " not found!\n");
    EXPECT_FALSE(javaRan());
}

TEST_F(Pendrel, ReportsAFillerThatCannotStart) {
    // The script's interpreter does not exist, so the filler cannot be started. The expected
    // message has no trailing newline.
    writeFile(bin() / "java", "#!/nonexistent/interpreter\n");
    const Result r = run({"x.sod"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "CreateProcess failed.");
}

// An unknown option is reported with the program's path as prefix, and the run still goes on to
// start java with the script.
TEST_F(Pendrel, ReportsAnUnknownOptionAndGoesOn) {
    const Result r = run({"-x", "x.sod"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, program().string() + ": invalid option -- 'x'\n");
    EXPECT_EQ(javaArgs().back(), "x.sod");
}

}  // namespace
