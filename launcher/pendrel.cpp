#include "launcher/pendrel.h"

#include <optional>

#include "launcher/lookup.h"
#include "launcher/options.h"
#include "platform/sys/debug.h"

namespace {

int usage(std::ostream& out) {
    out << "Usage: pendrel.exe [-d] <Filename>\n"
        << "       -d : enables debug information.\n";
    out.flush();
    return 1;
}

// The program that the desktop opens PDF files with, as its desktop entry's Exec= line names it;
// nothing when the desktop names none.
std::optional<std::string> desktopPdfProgram(const LauncherSystem& system, std::ostream& out) {
    const std::optional<std::string> id = system.defaultPdfApplication();
    if (!id) {
        out << "Key .pdf NOT FOUND\n";
        return std::nullopt;
    }
    DebugPrintf(".pdf = %s\n", id->c_str());
    std::optional<std::string> exec;
    if (const std::optional<std::string> file = findDesktopFile(*id, system)) {
        DebugPrintf("%s\n", file->c_str());
        if (const std::optional<std::string> text = system.readTextFile(*file)) {
            exec = desktopEntryExec(*text);
        }
    }
    if (!exec) {
        out << "KEY " << *id << " NOT FOUND\n";
        return std::nullopt;
    }
    DebugPrintf("%s\n", exec->c_str());
    std::string program = execProgram(*exec);
    DebugPrintf("szAcroHelper2 \"%s\"\n", program.c_str());
    return program;
}

// The viewer handed to the filler, in this order: the desktop's PDF program, the program PDF_VIEWER
// names, the first common viewer on PATH. Empty when there is none: the filler is started anyway.
std::string choosePdfViewer(const LauncherSystem& system, std::ostream& out) {
    if (const std::optional<std::string> program = desktopPdfProgram(system, out)) {
        DebugPrintf("Searching for file %s ...\n", program->c_str());
        if (const std::optional<std::string> path = resolveProgram(*program, system)) {
            DebugPrintf("MimeType for .pdf is valid %s ...\n", path->c_str());
            return *path;
        }
    }
    if (const std::optional<std::string> named = system.getEnv("PDF_VIEWER"); named && !named->empty()) {
        if (const std::optional<std::string> path = resolveProgram(*named, system)) {
            DebugPrintf("AcroRd32.exe is defined %s ...\n", path->c_str());
            return *path;
        }
    }
    for (const std::string& viewer : kCommonPdfViewers) {
        if (const std::optional<std::string> path = resolveProgram(viewer, system)) {
            DebugPrintf("Acrobat.exe is defined %s ...\n", path->c_str());
            return *path;
        }
    }
    return {};
}

}  // namespace

int runPendrel(const std::vector<std::string>& args, const LauncherSystem& system, std::ostream& out,
               std::ostream& err) {
    const LauncherOptions options = parseLauncherOptions(args, err);
    if (options.debug) {
        EnableDebugOutput();
        OpenDebugConsole();
        DebugPrintf("Debuggin enabled...\n");
    }
    // Exactly one argument, the form script, must follow the options.
    if (args.size() - options.firstArgument != 1) {
        return usage(out);
    }
    const std::string& script = args[options.firstArgument];
    DebugPrintf("argc %zu\n", args.size());
    DebugPrintf("optind %zu\n", options.firstArgument);
    DebugPrintf("%s\n", script.c_str());

    const std::string viewer = choosePdfViewer(system, out);

    const JavaLookup java = findJava(system);
    if (java.path) {
        DebugPrintf("java.exe is defined %s ...\n", java.path->c_str());
    } else {
        err << "JAVA.EXE 1.4.x not found!\n" << java.tried << "\n";
        return 1;
    }

    const std::string archive = fillerArchivePath(system);
    if (!system.fileExists(archive)) {
        err << "Java library " << archive << " not found!\n";
        return 1;
    }

    // The filler gets the viewer as the system property pdf.viewer and the script as its one argument.
    const std::vector<std::string> command = {*java.path, "-Dpdf.viewer=" + viewer, "-jar", archive, script};
    DebugPrintf("\"%s\" -Dpdf.viewer=\"%s\" -jar \"%s\" \"%s\"\n", java.path->c_str(), viewer.c_str(),
                archive.c_str(), script.c_str());
    out.flush();
    if (!system.runAndWait(command)) {
        err << "CreateProcess failed.";
        return 1;
    }
    return 0;
}
