/*
 * Tells the player where a shared picture was saved and offers one action on it. Share records the
 * file, fills the dialog and opens it; OpenFolder then acts on the recorded file. On the desktop
 * that starts the file manager, while in a browser build the picture goes to the page's share
 * function or is downloaded.
 */
#include "services/desktop_share_sheet.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

#include "common/ui_palette.h"
#include "platform/world.h"
#include "services/overlay_widgets.h"
#include "services/localized_text.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// POSIX leaves this declaration to the program; it is passed on so that the opener inherits the
// game's environment.
extern char** environ;

namespace qv {

namespace {

#ifdef __EMSCRIPTEN__
// A page has no folder to open: the browser's own share sheet takes the picture where there is
// one (phones), and elsewhere the picture is downloaded.
EM_JS(void, SharePictureInBrowser, (const char* file, const char* text), {
    const path = UTF8ToString(file);
    let bytes;
    try {
        // Reads from Emscripten's in-memory file system, which throws when the file is missing.
        bytes = FS.readFile(path);
    } catch (error) {
        console.warn('quorvane: no picture to share at ' + path);
        return;
    }
    const picture = new File([bytes], path.split('/').pop(), {type : 'image/png'});
    const shared = {files : [picture], title : 'Quorvane', text : UTF8ToString(text)};
    if (navigator.canShare && navigator.canShare(shared)) {
        // The promise also rejects when the player dismisses the browser's sheet, so the rejection
        // is swallowed.
        navigator.share(shared).catch(function() {});
        return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(picture);
    link.download = picture.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
});
// The button's label and text id follow the build, because OpenFolder does something different in
// each.
constexpr const char* kOpenLabel = "Share";
constexpr const char* kOpenTextId = "ShareID";
#else
constexpr const char* kOpenLabel = "Open folder";
constexpr const char* kOpenTextId = "OpenFolderID";
#endif

}  // namespace

void DesktopShareSheet::OnCreate() {
    ShareSheet::OnCreate();
    GameObject& overlay = MakeOverlay(gameObject(), "ShareOverlay", Color{0, 0, 0, 0.6f}, [this] { Close(); });
    GameObject& box = AddPanel(overlay, "Dialog", {0.5f, 0.5f}, {1000, 600}, palette::kRowColour);
    message_ = AddLabel(box, "Message", "", {0.5f, 0.82f}, {940, 90}, 44);
    Localize(AddLabel(box, "Saved", "Your picture was saved here:", {0.5f, 0.64f}, {940, 70}, 40), "PictureSavedID");
    where_ = AddLabel(box, "Path", "", {0.5f, 0.5f}, {960, 80}, 28);
    Localize(AddButton(box, "OpenFolder", kOpenLabel, {0.28f, 0.18f}, {400, 120}, palette::kGreen, [this] { OpenFolder(); }), kOpenTextId);
    Localize(AddButton(box, "Close", "Close", {0.72f, 0.18f}, {400, 120}, Color::Hex(0x6B6B6B), [this] { Close(); }), "CloseID");
    dialog_ = overlay;
}

void DesktopShareSheet::Share(const std::string& file, const std::string& subject, const std::string& text) {
    // Must be worked out before file_ is overwritten, or the comparison would always hold.
    const bool samePicture = open() && file == file_;
    file_ = file;
    if (Text* path = where_.get()) path->text = file;
    // A second request for the same picture keeps the first message: "This is my score - ..."
    // stays when the store page request follows. The log line below records both.
    if (Text* message = message_.get()) message->text = samePicture ? message->text : subject + " - " + text;
    if (dialog_) dialog_->SetActive(true);
    world().log().Line("Share: " + subject + " | " + text + " | " + file);
}

void DesktopShareSheet::OpenFolder() {
    // The folder is the game's own; it goes to the opener as one argument, with no shell.
    std::string program = "xdg-open";
    std::string folder = std::filesystem::path(file_).parent_path().string();
    // When the world does not open things for the player, the folder is only logged and no process
    // starts.
    if (!world().opensForPlayer()) {
        world().log().Line("Open folder: " + folder);
        return;
    }
#ifdef __EMSCRIPTEN__
    const Text* message = message_.get();
    // The strings are converted during this call, so the pointers need not outlive it.
    SharePictureInBrowser(file_.c_str(), message ? message->text.c_str() : "");
#else
    // The argument list needs writable characters and a closing null pointer, hence the local
    // strings instead of literals.
    char* argv[] = {program.data(), folder.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns an error number directly, so anything but 0 means that no opener was
    // started.
    if (folder.empty() || posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        world().log().Warning("Could not open the folder " + folder);
        return;
    }
    // Waiting for the child keeps it from staying behind as a zombie; a detached thread does it so
    // that the game does not stall. pid is captured by value because this function returns first.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
#endif
}

void DesktopShareSheet::Close() {
    if (dialog_) dialog_->SetActive(false);
}

}  // namespace qv
