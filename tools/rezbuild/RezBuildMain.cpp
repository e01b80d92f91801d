/*
 * Builds one resource file from the text sources named on a command line. The sources all go into
 * a single in-memory ResourceWriter, errors are gathered and printed at the end, and the output is
 * saved only when no source failed, so bad input leaves the output path untouched. Messages carry
 * the host path as typed, while file access goes through its colon form.
 */
#include "platform/Files.h"
#include "tools/rezbuild/RezBuild.h"
#include "platform/Forbidden.h"

namespace {

// A host path in colon form, naming the file itself.
std::string MacPathOf(const char* hostPath)
{
    char* mac = WindowsPathToMac(hostPath);
    if (mac == nullptr) return {};
    std::string path = mac;
    DisposePtr(mac);
    if (!path.empty() && path.back() == ':') path.pop_back();
    return path;
}

bool AddSourceFile(ResourceWriter* writer, const char* hostPath, std::vector<std::string>* errors)
{
    const std::string mac = MacPathOf(hostPath);
    int32_t size = 0;
    char* text = mac.empty() ? nullptr : LoadFileToPtr(mac.c_str(), &size);
    if (text == nullptr && size == 0 && PrefixedFileExists(mac.c_str())) return true;  // an empty source
    if (text == nullptr) {
        errors->push_back(std::string(hostPath) + ": cannot be read");
        return false;
    }
    const bool ok = RezBuild_AddText(writer, std::string_view(text, static_cast<size_t>(size)), hostPath, errors);
    DisposePtr(text);
    return ok;
}

}  // namespace

int32_t RezBuildMain(int argc, char** argv, RezBuildPrint print)
{
    if (argc < 3) {
        print("usage: rezbuild OUTPUT.rez SOURCE...");
        return 1;
    }
    ResourceWriter writer;
    std::vector<std::string> errors;
    bool ok = true;
    // The call stands left of && so that a failed source does not keep the later ones from being
    // read and reported.
    for (int i = 2; i < argc; ++i) ok = AddSourceFile(&writer, argv[i], &errors) && ok;
    const std::string output = MacPathOf(argv[1]);
    if (ok && (output.empty() || ResourceWriter_Save(&writer, output.c_str()) != 0)) {
        errors.push_back(std::string(argv[1]) + ": cannot be written");
        ok = false;
    }
    for (const std::string& e : errors) print(e.c_str());
    return ok ? 0 : 1;
}
