#include "services/desktop_share_sheet.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

#include "common/ui_palette.h"
#include "platform/world.h"
#include "services/overlay_widgets.h"
#include "services/localized_text.h"

extern char** environ;

namespace qv {

void DesktopShareSheet::OnCreate() {
    ShareSheet::OnCreate();
    GameObject& overlay = MakeOverlay(gameObject(), "ShareOverlay", Color{0, 0, 0, 0.6f}, [this] { Close(); });
    GameObject& box = AddPanel(overlay, "Dialog", {0.5f, 0.5f}, {1000, 600}, palette::kRowColour);
    message_ = AddLabel(box, "Message", "", {0.5f, 0.82f}, {940, 90}, 44);
    Localize(AddLabel(box, "Saved", "Your picture was saved here:", {0.5f, 0.64f}, {940, 70}, 40), "PictureSavedID");
    where_ = AddLabel(box, "Path", "", {0.5f, 0.5f}, {960, 80}, 28);
    Localize(AddButton(box, "OpenFolder", "Open folder", {0.28f, 0.18f}, {400, 120}, palette::kGreen, [this] { OpenFolder(); }), "OpenFolderID");
    Localize(AddButton(box, "Close", "Close", {0.72f, 0.18f}, {400, 120}, Color::Hex(0x6B6B6B), [this] { Close(); }), "CloseID");
    dialog_ = overlay;
}

void DesktopShareSheet::Share(const std::string& file, const std::string& subject, const std::string& text) {
    const bool samePicture = open() && file == file_;
    file_ = file;
    if (Text* path = where_.get()) path->text = file;
    if (Text* message = message_.get()) message->text = samePicture ? message->text : subject + " - " + text;
    if (dialog_) dialog_->SetActive(true);
    world().log().Line("Share: " + subject + " | " + text + " | " + file);
}

void DesktopShareSheet::OpenFolder() {
    // The folder is the game's own; it goes to the opener as one argument, with no shell.
    std::string program = "xdg-open";
    std::string folder = std::filesystem::path(file_).parent_path().string();
    if (!world().opensForPlayer()) {
        world().log().Line("Open folder: " + folder);
        return;
    }
    char* argv[] = {program.data(), folder.data(), nullptr};
    pid_t pid = 0;
    if (folder.empty() || posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        world().log().Warning("Could not open the folder " + folder);
        return;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

void DesktopShareSheet::Close() {
    if (dialog_) dialog_->SetActive(false);
}

}  // namespace qv
