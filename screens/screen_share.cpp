/*
 * Waits for the end of the frame, captures the screen as a PNG, writes it to the private share
 * folder and hands its path to the share sheet. A failure along the way is logged and ends the
 * routine before a request goes out.
 */
#include "screens/screen_share.h"

#include <vector>

#include "platform/screen_capture.h"
#include "platform/world.h"
#include "services/private_folder.h"
#include "services/share_sheet.h"

namespace qv {

Routine TakeScreenShotAndShare(World& world, std::string storePage) {
    co_await EndOfFrame{};
    ScreenCapture* capture = ScreenCapture::instance(world).get();
    ShareSheet* sheet = ShareSheet::instance(world).get();
    if (!capture || !sheet) {
        world.log().Error("Nothing to share: no screen or no share sheet");
        co_return;
    }
    std::vector<unsigned char> png;
    std::string error;
    std::filesystem::path folder;
    // The chain stops at the first failure, so nothing is written without both a picture and a
    // folder.
    if (!capture->CapturePng(png, error) || !PrivateCacheFolder("share", folder, error) ||
        !WritePrivateFile(folder, kSharedImageName, png, error)) {
        world.log().Error("Share failed: " + error);
        co_return;
    }
    const std::string path = (folder / kSharedImageName).string();
    sheet->Share(path, "This is my score", "Share your scores with your friends");
    sheet->Share(path, "Quorvane", "Quorvane:" + storePage);
}

}  // namespace qv
